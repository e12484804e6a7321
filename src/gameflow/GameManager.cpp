/*
 * Drives a level through its loop, play and decided phases and announces them to listeners. The
 * phase lives in one set of flags shared by the whole class; StartGameLoop, StarGamePlay and
 * PlayerWon change it before they invoke their callbacks, so listeners already see the new phase.
 * A win goes through LevelsManager for the counter, and scene changes go through MiniGamesData;
 * where either is absent, an error is logged.
 */
#include "gameflow/GameManager.h"

#include "gameflow/LevelsManager.h"
#include "minigames/MiniGamesData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kitout {

GameManager::Flags& GameManager::RunFlags() {
  // Class-level: kept across scene loads, fresh in every engine run.
  static Flags flags;
  static uint64_t run = 0;
  // Statics can outlive an engine run within one process, so the stored id tells a new run from a
  // mere scene load and clears the flags on the first access of that run.
  if (run != Engine::RunId()) {
    flags = Flags{};
    run = Engine::RunId();
  }
  return flags;
}

bool GameManager::GameLoopStarted() { return RunFlags().gameLoopStarted; }
bool GameManager::GamePlayStarted() { return RunFlags().gamePlayStarted; }
bool GameManager::GamePlayEnded() { return RunFlags().gamePlayEnded; }

void GameManager::Awake() { OnAwake.Invoke(); }

void GameManager::Start() {
  OnStart.Invoke();
  StartRoutine(InvokeAfterStart());
}

Routine GameManager::InvokeAfterStart() {
  co_await EndOfFrame();
  OnAfterStart.Invoke();
}

void GameManager::StartGameLoop() {
  Flags& flags = RunFlags();
  flags.gamePlayStarted = false;
  flags.gameLoopStarted = true;
  flags.gamePlayEnded = false;
  OnGameLoopStart.Invoke();
  Log::Info("Starting game loop");
}

void GameManager::StarGamePlay() {
  Flags& flags = RunFlags();
  flags.gameLoopStarted = false;
  flags.gamePlayEnded = false;
  flags.gamePlayStarted = true;
  OnGamePlayStart.Invoke();
}

void GameManager::EndGamePlay() { OnGamePlayEnd.Invoke(); }

void GameManager::PlayerWon(bool won) {
  Flags& flags = RunFlags();
  if (flags.gamePlayEnded) return;
  // Set before the callbacks run, so a listener that calls PlayerWon again returns at the check
  // above.
  flags.gamePlayEnded = true;
  Log::Info("Ending Game");
  if (!won) {
    OnPlayerLose.Invoke();
    return;
  }
  if (LevelsManager* levels = LevelsManager::Instance()) {
    levels->IncreaseLevel();
  } else {
    // A scene set-up fault: the win still counts for the scene's own callbacks.
    Log::Error("GameManager: no LevelsManager in the scene; the level counter is not advanced", this);
  }
  OnPlayerWon.Invoke();
}

void GameManager::LoadNextLevel() {
  if (MiniGamesData* catalogue = MiniGamesData::Instance()) {
    catalogue->StartNewLevel(1);
  } else {
    Log::Error(std::string("GameManager: no scene catalogue at '") + MiniGamesData::kResourcePath + "'", this);
  }
}

void GameManager::Restart() { LoadNextLevel(); }

void GameManager::ReturnToMenu() {
  if (MiniGamesData* catalogue = MiniGamesData::Instance()) {
    catalogue->LoadMenu();
  } else {
    Log::Error(std::string("GameManager: no scene catalogue at '") + MiniGamesData::kResourcePath + "'", this);
  }
}

}  // namespace kitout
