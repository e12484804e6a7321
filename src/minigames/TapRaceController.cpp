/*
 * Turns player taps and the opponents' steady paces into scores, each of which goes to the
 * scoreboard and moves a runner. StartRace sizes the arrays, Update calls Advance for whoever
 * gained points, and Finish reads the winner off the board. Opponent i in m_paces and m_progress
 * has id i + 1 in m_scores and runners, because id 0 is the player. Nothing here clears m_decided,
 * so one component decides one race at most.
 */
#include "minigames/TapRaceController.h"

#include <algorithm>

#include "minigames/ScoreBoardManager.h"
#include "minigames/TapBar.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kitout {

void TapRaceController::StartRace() {
  if (m_running || m_decided) return;
  if (!ScoreBoardManager::Instance()) {
    Log::Warning("Tap race: no scoreboard manager in the scene; the race does not start", Owner());
    return;
  }
  const int32_t opponents = std::max(opponentCount, 0);
  AddPlayerToScoreBoard(0, opponents + 1);
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= opponents; ++i) ids.push_back(i);
  AddEnemies(ids);
  m_paces.clear();
  m_progress.assign(static_cast<size_t>(opponents), 0.0f);
  m_scores.assign(static_cast<size_t>(opponents) + 1, 0);
  for (int32_t i = 0; i < opponents; ++i)
    m_paces.push_back(Random::Range(opponentTapsPerSecond.x, opponentTapsPerSecond.y));
  m_starts.clear();
  // A missing runner still gets an entry, so that m_starts and runners keep the same indices.
  for (const Ref<Transform>& runner : runners)
    m_starts.push_back(runner ? runner->Position() : glm::vec3(0.0f));
  m_running = true;
}

void TapRaceController::Fail() {
  if (m_decided) return;
  m_running = false;
  m_decided = true;
  OnFailure.Invoke();
}

int32_t TapRaceController::Score(int32_t competitorId) const {
  // Before a race has started m_scores is empty, so any id reads as 0.
  if (competitorId < 0 || static_cast<size_t>(competitorId) >= m_scores.size()) return 0;
  return m_scores[static_cast<size_t>(competitorId)];
}

void TapRaceController::Update() {
  if (!m_running) return;
  if (TapBar::TappedThisFrame()) Advance(0, m_scores[0] + 1);
  const float dt = Time::DeltaTime();
  for (size_t i = 0; i < m_paces.size() && m_running; ++i) {
    m_progress[i] += m_paces[i] * dt;
    // Whole points only: at 2.5 points per second, half a second gives 1.25, which counts as 1,
    // and a full second gives 2.5, which counts as 2. One long frame can add several points at
    // once.
    const auto score = static_cast<int32_t>(m_progress[i]);
    if (score > m_scores[i + 1]) Advance(static_cast<int32_t>(i) + 1, score);
  }
  // Checked after everyone has moved, so competitors who arrive in the same frame are all ranked
  // before the table decides.
  if (m_running && std::any_of(m_scores.begin(), m_scores.end(), [&](int32_t s) { return s >= finishScore; }))
    Finish();
}

void TapRaceController::Advance(int32_t id, int32_t score) {
  score = std::min(score, finishScore);
  m_scores[static_cast<size_t>(id)] = score;
  if (ScoreBoardManager* board = ScoreBoardManager::Instance()) board->Rank(id, score);
  PlaceRunner(static_cast<size_t>(id), score);
}

void TapRaceController::Finish() {
  // Both flags change before the callbacks run, so a handler that calls Fail or StartRace returns
  // at once.
  m_running = false;
  m_decided = true;
  // The table decides: ranking puts the player ahead of an opponent on the same score.
  const ScoreBoardManager* board = ScoreBoardManager::Instance();
  const bool playerFirst = board && !board->_competitors.empty() && board->_competitors.front().isThePlayer;
  if (playerFirst)
    OnSuccess.Invoke();
  else
    OnFailure.Invoke();
}

void TapRaceController::PlaceRunner(size_t index, int32_t score) {
  if (index >= runners.size() || index >= m_starts.size()) return;
  Transform* runner = runners[index].Get();
  if (!runner || finishScore <= 0) return;
  // With the default values a score of 15 gives 15 / 30 = 0.5, which puts the runner 4 units from
  // its start.
  const float k = static_cast<float>(score) / static_cast<float>(finishScore);
  runner->SetPosition(m_starts[index] + runDirection * (trackLength * k));
}

}  // namespace kitout
