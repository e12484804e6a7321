/*
 * Registers the score board types with the type registry, binding members to the string names they
 * are known by there. Plain data goes in as records, components as classes with their fields,
 * callable methods and static values. Members not listed here are not reachable through these
 * registrations.
 */
#include "minigames/BaseScoreBoardController.h"
#include "minigames/TapRaceController.h"
#include "minigames/MechanicsTypes.h"
#include "minigames/NameController.h"
#include "minigames/ScoreBoardManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kitout {

void RegisterScoreBoardTypes(TypeRegistry& r) {
  // All five parts of a table entry are listed, including the score that Rank updates.
  r.Record<Competitor>("Competitor")
      .Field("competitorId", &Competitor::competitorId)
      .Field("competitorName", &Competitor::competitorName)
      .Field("nameColor", &Competitor::nameColor)
      .Field("score", &Competitor::score)
      .Field("isThePlayer", &Competitor::isThePlayer);
  // Describes one board row; the _scoreTexts field of ScoreBoard below is a vector of these.
  r.Record<ScoreText>("ScoreText")
      .Field("name", &ScoreText::name)
      .Field("scoreTextUIElement", &ScoreText::scoreTextUIElement)
      .Field("backGroundImage", &ScoreText::backGroundImage)
      .Field("maxCharsForName", &ScoreText::maxCharsForName);
  // Board references and background colours are listed, while the table and its counters are not:
  // Initialize, Add and OneLessCompetitor maintain those at run time. AddCompetitor and Rank are
  // not listed either. The strings repeat the member spellings exactly, and renaming a member does
  // not change its string.
  r.Class<ScoreBoardManager>("ScoreBoardManager")
      .Field("_inGameSoreBoard", &ScoreBoardManager::_inGameSoreBoard)
      .Field("_inGameSoreBoardObject", &ScoreBoardManager::_inGameSoreBoardObject)
      .Field("_backgroundColorForPlayer", &ScoreBoardManager::_backgroundColorForPlayer)
      .Field("_backgroundColorForEnemy", &ScoreBoardManager::_backgroundColorForEnemy)
      .Method("Initialize", &ScoreBoardManager::Initialize)
      .Method("OneLessCompetitor", &ScoreBoardManager::OneLessCompetitor)
      .StaticValue("Instance", &ScoreBoardManager::Instance);
  // The refresh on enabling is set up through the two fields; UpdateScoreBoard is the call for a
  // refresh on demand.
  r.Class<ScoreBoard>("ScoreBoard")
      .Field("_scoreTexts", &ScoreBoard::_scoreTexts)
      .Field("_updateWhenEnabled", &ScoreBoard::_updateWhenEnabled)
      .Field("_updateFrecuency", &ScoreBoard::_updateFrecuency)
      .Method("UpdateScoreBoard", &ScoreBoard::UpdateScoreBoard);
  // A list given through enemyNames is replaced on waking when enemyNamesTextAsset is set, since
  // ReadNames clears it first.
  r.Class<NameController>("NameController")
      .Field("enemyNames", &NameController::enemyNames)
      .Field("enemyNamesTextAsset", &NameController::enemyNamesTextAsset)
      .Field("nameColors", &NameController::nameColors)
      .StaticValue("Instance", &NameController::Instance);
  r.Class<BaseScoreBoardController>("BaseScoreBoardController")
      .Field("playerName", &BaseScoreBoardController::playerName)
      .Field("playerNameColor", &BaseScoreBoardController::playerNameColor);
  // The second template argument names the base class, whose player name and colour are registered
  // just above and so are not repeated here.
  r.Class<TapRaceController, BaseScoreBoardController>("TapRaceController")
      .Field("opponentCount", &TapRaceController::opponentCount)
      .Field("finishScore", &TapRaceController::finishScore)
      .Field("opponentTapsPerSecond", &TapRaceController::opponentTapsPerSecond)
      .Field("trackLength", &TapRaceController::trackLength)
      .Field("runDirection", &TapRaceController::runDirection)
      .Field("runners", &TapRaceController::runners)
      .Field("OnSuccess", &TapRaceController::OnSuccess)
      .Field("OnFailure", &TapRaceController::OnFailure)
      .Method("StartRace", &TapRaceController::StartRace)
      .Method("Fail", &TapRaceController::Fail);
}

}  // namespace kitout
