/*
 * Hands its rows to the ScoreBoardManager, which does the writing. Without a manager each request
 * does nothing.
 */
#include "minigames/ScoreBoard.h"

#include "minigames/ScoreBoardManager.h"

namespace kitout {

void ScoreBoard::OnEnable() {
  if (!_updateWhenEnabled) return;
  if (ScoreBoardManager* manager = ScoreBoardManager::Instance())
    manager->UpdateScoresWhileThereIsFight(_scoreTexts, _updateFrecuency);
}

void ScoreBoard::UpdateScoreBoard(bool updateInNextFrame) {
  if (updateInNextFrame) {
    StartRoutine(WriteNextFrame());
    return;
  }
  if (ScoreBoardManager* manager = ScoreBoardManager::Instance()) manager->SortScoreBoard(_scoreTexts);
}

Routine ScoreBoard::WriteNextFrame() {
  co_await NextFrame();
  // The manager is looked up after the wait, since it may have appeared or gone during that frame.
  if (ScoreBoardManager* manager = ScoreBoardManager::Instance()) manager->SortScoreBoard(_scoreTexts);
}

}  // namespace kitout
