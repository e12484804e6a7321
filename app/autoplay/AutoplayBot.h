#pragma once
// AutoplayBot: plays the game the way a player does, through scripted input only. After every frame
// it looks at the screen (the loaded scenes: which panels and buttons are up and reachable, where the
// runner and the pieces are, what the mini-game shows) and schedules the pointer presses, drags and
// keys of the next frames on the engine's ScriptedInput:
//   - the Menu: opens the Shop and buys the cheapest upgrade the money covers until none is left,
//     closes it and taps Play;
//   - the start of a level: when the money covers an upgrade (once per level played), taps the Menu
//     button to go shopping; otherwise taps one of the uniform cards, chosen at random;
//   - the run: holds the arrow keys to steer toward right pieces and away from wrong ones;
//   - the mini-game: plays it (MiniGamePlayer);
//   - the end panels: Retry after a loss, the 3X offer when a video is offered, else Next; the
//     simulated ad: watched;
//   - anything else that stays up (a pop-up or window it does not know): after a while it taps the
//     button that looks like a way out (close, no thanks, ok...), so new windows do not stop a run.
// Every decision that can go wrong (steer into a wrong piece, miss a right one, misplay a step of the
// mini-game) goes wrong with the error rate's chance from the bot's seeded source, so a seed gives
// the same run. The bot never writes game state: it reads the scene and acts through input.
//
// Level bookkeeping: a level begins when a "Level" scene is loaded (Retry loads one too) and ends
// when the next one is loaded; its record is then ready (TakeFinished).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "autoplay/AutoplayRecord.h"
#include "autoplay/BotDecider.h"
#include "autoplay/MiniGamePlayer.h"
#include "autoplay/SceneIndex.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"

namespace kitout {
class Button;
class Engine;
class ItemPickup;
class PlayerCharacterCustom;
class ScriptedInput;
class UpgradesData;
}  // namespace kitout

namespace kitout::autoplay {

class AutoplayBot {
 public:
  struct Settings {
    uint32_t seed = 1;
    double errorRate = 0.1;
    bool shop = true;  // goes to the Menu's shop between levels when an upgrade is affordable
  };

  AutoplayBot(Engine& engine, Settings settings);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Looks at the frame that just ran and schedules the input of the next ones.
  void Think();

  // Levels begun so far.
  int LevelsStarted() const { return m_levelsStarted; }
  // The oldest finished level not yet taken (index, level, uniform, mini-game, outcome, pieces and
  // money filled; timing is the caller's). False when there is none.
  bool TakeFinished(LevelRecord& record);
  // The moment of the level reached in the frame just looked at, for screenshots ("card", "run",
  // "minigame", "reward"), or nullptr; each is given once per level.
  const char* TakeShotMoment();

  // What is on the screen, for a report when the bot is stuck.
  std::string DescribeScreen() const;
  // The buttons the fallback tapped to get past screens it did not know, in order.
  const std::vector<std::string>& FallbackTaps() const { return m_fallbackTaps; }

 private:
  struct TrackedPiece {
    Ref<ItemPickup> pickup;
    int32_t id = 0;
    int32_t uuid = 0;
    bool right = false;
    bool wanted = false;  // right and collected, or wrong and run into by mistake
    glm::vec3 lastPosition{0.0f};
    bool done = false;
  };

  // A box on the road the runner cannot pass through: its centre and half sizes across and along.
  struct Block {
    float x, z, halfWidth, halfDepth;
  };

  void OnLevelLoaded();
  void FinishLevel();
  // Frames between two taps: a button that did not react is tapped again after this.
  static constexpr int64_t kTapSpacing = 20;
  // A tap on the button where a player sees it; true while a tap is on its way or was just sent,
  // false when the button is not there to tap. `spacing`: frames before the next tap.
  bool TapButton(Button* button, int64_t spacing = kTapSpacing);
  bool TapNamed(const char* name, int64_t spacing = kTapSpacing);
  bool HandleAd();
  bool HandleEndPanels();
  bool HandleMiniGame();
  bool HandleRun();
  bool HandleCards();
  bool HandleMenu();
  bool Shop();
  // The shop's buy button of the cheapest upgrade the money covers, reachable now; nullptr if none.
  Button* AffordableBuyButton() const;
  bool AnyUpgradeAffordable() const;
  // Sets off for the shop when the money covers an upgrade, once for each level played.
  void StartShoppingIfWorthIt();
  void Fallback();
  void AddNewPieces();
  void TrackPieces(const glm::vec3& hero);
  void Steer(const glm::vec3& hero);
  float SteerCost(const glm::vec3& hero, float target) const;
  void HoldKey(KeyCode key);
  void SetShot(const char* moment, int64_t atFrame);

  Engine& m_engine;
  ScriptedInput& m_input;
  BotDecider m_decide;
  SceneIndex m_index;
  MiniGamePlayer m_miniGame;
  ListenerId m_loadListener = 0;
  int m_loads = 0;       // scenes loaded (the listener counts)
  int m_seenLoads = 0;   // loads the bot has looked at
  bool m_levelLoaded = false;  // a "Level" scene load not yet looked at
  int64_t m_frame = 0;
  int64_t m_indexFrame = -1000;
  int64_t m_pointerFreeAt = 0;   // no new tap is scheduled before this frame
  int64_t m_lastProgress = 0;    // the last frame the bot saw a screen it knows how to play
  int64_t m_lastFallback = 0;
  KeyCode m_heldKey = KeyCode::None;

  // The level being played.
  int m_levelsStarted = 0;
  bool m_levelOpen = false;
  LevelRecord m_level;
  std::string m_uniform;
  bool m_runStarted = false;
  bool m_outcomeSeen = false;
  std::vector<TrackedPiece> m_pieces;
  std::vector<Block> m_blocks;
  float m_targetLane = 0.0f;     // the lane the runner is steered to
  float m_progressZ = 0.0f;      // how far along the road the runner was when it last moved on
  int64_t m_movedAt = 0;         // ... and in which frame
  int64_t m_unstickUntil = -1;   // steering out of a block up to this frame
  KeyCode m_unstickKey = KeyCode::None;
  int64_t m_panelSeen = -1;      // the frame the win panel first showed
  int64_t m_moneySeen = -1;      // the money shown then, and the frame it last changed
  int64_t m_moneyChanged = -1;
  std::deque<LevelRecord> m_finished;
  int64_t m_money = 0;
  const char* m_shot = nullptr;
  int64_t m_shotFrame = -1;
  // A moment reached while another still waits for its frame (a mini-game won within its wait):
  // the waiting one is taken at once and this one follows.
  const char* m_nextShot = nullptr;
  int64_t m_nextShotFrame = -1;
  unsigned m_shotsTaken = 0;  // bit per moment, this level
  std::vector<std::string> m_fallbackTaps;
  // Shopping: the upgrades read (never bought directly: the shop's buttons are tapped).
  bool m_shopEnabled = true;
  Ref<UpgradesData> m_upgrades;
  bool m_shopping = false;        // on the way to the shop or in it
  bool m_shopDone = false;        // bought what the money covers: closing the shop
  int m_shopTripAt = -1;          // levels finished when the bot last went shopping
  int m_levelsFinished = 0;
};

}  // namespace kitout::autoplay
