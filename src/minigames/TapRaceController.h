#pragma once
// TapRaceController: the paramedics' tap race against computer opponents on the scoreboard. When the
// race starts the player (id 0) and `opponentCount` opponents (ids 1…) are put on the table; each tap
// (TapBar::TappedThisFrame) moves the player one point on, each opponent runs at its own pace, drawn
// from `opponentTapsPerSecond` (x..y) at the start. Every change is ranked on the board, and every
// runner's transform stands `trackLength` × score ÷ `finishScore` along `runDirection` (world space)
// from where it started.
// The first competitor at `finishScore` ends the race: the table decides who is first (ties go to
// the player), giving OnSuccess when it is the player, else OnFailure. Fail ends a running race lost
// (the countdown ran out). Each outcome fires once. Main thread only.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "minigames/BaseScoreBoardController.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Transform;

class TapRaceController : public BaseScoreBoardController {
 public:
  int32_t opponentCount = 3;
  int32_t finishScore = 30;
  glm::vec2 opponentTapsPerSecond{2.0f, 2.6f};
  float trackLength = 8.0f;
  glm::vec3 runDirection{0.0f, 0.0f, 1.0f};
  // The player's runner first, then one per opponent (missing ones are simply not moved).
  std::vector<Ref<Transform>> runners;
  CallbackList<> OnSuccess;
  CallbackList<> OnFailure;

  void StartRace();
  void Fail();

  bool Running() const { return m_running; }
  bool Decided() const { return m_decided; }
  int32_t Score(int32_t competitorId) const;

 protected:
  void Update() override;

 private:
  void Advance(int32_t id, int32_t score);
  void Finish();
  void PlaceRunner(size_t index, int32_t score);

  std::vector<float> m_paces;       // points per second of each opponent
  std::vector<float> m_progress;    // opponents' points, with fractions
  std::vector<int32_t> m_scores;    // by id
  std::vector<glm::vec3> m_starts;  // runners' start positions
  bool m_running = false;
  bool m_decided = false;
};

}  // namespace kitout
