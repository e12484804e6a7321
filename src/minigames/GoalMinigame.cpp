/*
 * Counts hits towards a goal and latches the first outcome; m_decided is set before OnSuccess or
 * OnFailure runs, so AddHit or Fail called from those callbacks is ignored.
 */
#include "minigames/GoalMinigame.h"

#include <algorithm>

namespace kitout {

void GoalMinigame::AddHit() {
  if (m_decided) return;
  ++m_hits;
  // A hitsToWin of 0 or less counts as 1, which keeps the division off zero.
  const int32_t goal = std::max(hitsToWin, 1);
  OnProgress.Invoke(std::min(1.0f, static_cast<float>(m_hits) / static_cast<float>(goal)));
  if (m_hits >= goal) {
    m_decided = true;
    m_succeeded = true;
    OnSuccess.Invoke();
  }
}

void GoalMinigame::Fail() {
  if (m_decided) return;
  m_decided = true;
  OnFailure.Invoke();
}

void ZoneEnterCounter::OnTriggerEnter2D(Collider2D* /*other*/) {
  ++m_entries;
  onEnter.Invoke();
}

}  // namespace kitout
