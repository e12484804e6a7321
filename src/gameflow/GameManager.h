#pragma once
// GameManager: the phases of a level and its single win-or-loss decision. A scene component reached
// through LazySingleton::Instance(); scene scripts and buttons call its operations.
//
// The three flags are class-level: they keep their values across scene loads until StartGameLoop or
// StarGamePlay runs again (both re-arm PlayerWon), and a new engine run starts with all three false.
// Main thread only.
#include "core/LazySingleton.h"
#include "platform/data/CallbackList.h"

namespace kitout {

class GameManager : public LazySingleton<GameManager> {
 public:
  // Invoked when the component is created, when it starts, and at the end of the frame it started in.
  CallbackList<> OnAwake;
  CallbackList<> OnStart;
  CallbackList<> OnAfterStart;
  CallbackList<> OnGameLoopStart;
  CallbackList<> OnGamePlayStart;
  CallbackList<> OnGamePlayEnd;
  // After the level counter has advanced.
  CallbackList<> OnPlayerWon;
  CallbackList<> OnPlayerLose;

  // The level's loop has started and gameplay has not.
  static bool GameLoopStarted();
  // The player is playing the level.
  static bool GamePlayStarted();
  // The level has been decided; guards PlayerWon against a second decision.
  static bool GamePlayEnded();

  // GamePlayStarted false, GameLoopStarted true, GamePlayEnded false; OnGameLoopStart; logs
  // "Starting game loop".
  void StartGameLoop();
  // GameLoopStarted false, GamePlayEnded false, GamePlayStarted true; OnGamePlayStart.
  void StarGamePlay();
  // OnGamePlayEnd; changes no flag.
  void EndGamePlay();
  // The first call since the run started or since the last StartGameLoop/StarGamePlay decides the
  // level: logs "Ending Game", then on a win advances the level counter (LevelsManager::IncreaseLevel,
  // which needs a LevelsManager in the scene) and runs OnPlayerWon, on a loss runs OnPlayerLose. Later
  // calls are ignored silently.
  void PlayerWon(bool won);
  // Both ask the scene catalogue for a new level of one scene (MiniGamesData::StartNewLevel(1)).
  void LoadNextLevel();
  void Restart();
  // Back to the scene catalogue's menu scene, behind the fade.
  void ReturnToMenu();

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Flags {
    bool gameLoopStarted = false;
    bool gamePlayStarted = false;
    bool gamePlayEnded = false;
  };
  // The flags of the current engine run (reset when a new run starts).
  static Flags& RunFlags();
  Routine InvokeAfterStart();
};

}  // namespace kitout
