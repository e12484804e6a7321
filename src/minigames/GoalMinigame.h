#pragma once
// GoalMinigame: a mini-game won by reaching a number of hits before its countdown runs out (the
// fires put out by water balls, the tank's targets brought down, the stretcher brought to the
// ambulance). Scene callbacks report each hit (AddHit) and the end of the countdown (Fail); the
// first of success or failure decides the game and fires its callback once, after which hits and
// failures are ignored. Success and failure are what the level listens to.
//
// It is a BaseMiniGameController, so its start event takes control from the player. Main thread only.
#include <cstdint>

#include "minigames/BaseMiniGameController.h"
#include "platform/data/CallbackList.h"

namespace kitout {

class Collider2D;

class GoalMinigame : public BaseMiniGameController {
 public:
  int32_t hitsToWin = 1;
  // Fired after every counted hit with the hits so far over hitsToWin (1 at the goal).
  CallbackList<float> OnProgress;
  CallbackList<> OnSuccess;
  CallbackList<> OnFailure;

  void AddHit();
  void Fail();

  int32_t Hits() const { return m_hits; }
  bool Decided() const { return m_decided; }
  bool Succeeded() const { return m_succeeded; }

 private:
  int32_t m_hits = 0;
  bool m_decided = false;
  bool m_succeeded = false;
};

// ZoneEnterCounter: a trigger zone that reports every 2D collider entering it (wired to
// GoalMinigame::AddHit for a fire that counts the water balls thrown into it).
class ZoneEnterCounter : public Component {
 public:
  CallbackList<> onEnter;

  void OnTriggerEnter2D(Collider2D* other) override;
  int32_t Entries() const { return m_entries; }

 private:
  int32_t m_entries = 0;
};

}  // namespace kitout
