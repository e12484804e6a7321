#pragma once
// ScoreBoardManager: the table of competitors of a mini-game against computer opponents, best first,
// and the ranking that moves a competitor up when its score rises (the player wins ties). One per
// scene: a second one destroys its own object when it wakes.
//
// Use: Initialize(count), AddCompetitor for the player (slot 0) and then each opponent (slots 1, 2, …
// in call order), Rank whenever a score changes, OneLessCompetitor when an opponent drops out.
//   absent → created (empty slots) → filled → complete (first refresh) → ranked as scores change
// Nothing is persisted. Rows read "name - score PTS", names cut to their row's length with "...".
#include <cstdint>
#include <string>
#include <vector>

#include "minigames/Competitor.h"
#include "minigames/ScoreBoard.h"
#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class ScoreBoardManager : public Component {
 public:
  static constexpr const char* kNotInitializedError =
      "The Array \"competitors\" for the scoreboard is null. \nMake sure you initilized the ScoreBoardManager by "
      "calling ScoreBoardManager.Instance.Initialize(numberOfCompetitors);";

  // The registered manager, or nullptr.
  static ScoreBoardManager* Instance();

  std::vector<Competitor> _competitors;
  Ref<ScoreBoard> _inGameSoreBoard;
  Ref<SceneObject> _inGameSoreBoardObject;
  Color _backgroundColorForPlayer{1.0f, 1.0f, 1.0f, 1.0f};
  Color _backgroundColorForEnemy{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t _lastOcupiedPosition = 0;
  int32_t _numberOfCompetitors = 0;

  // A new empty table of that many slots (the opponents' slot counter is kept).
  void Initialize(int32_t numberOfCompetitors);
  // Adds now when the table exists, else one frame later (and then, without a table, logs the error
  // above and drops the competitor).
  void AddCompetitor(int32_t id, std::string name, Color nameColor, bool isThePlayer);
  void Rank(int32_t competitorId, int32_t score);
  // The first slot holding that id, or −1.
  int32_t CompetitorPosition(int32_t id) const;
  void SortScoreBoard(const std::vector<ScoreText>& scoreTexts);
  void OneLessCompetitor() { --_numberOfCompetitors; }
  // Writes the rows every `updateFrecuency` seconds of game time until at most one competitor is left
  // in play (at once when that is already so).
  void UpdateScoresWhileThereIsFight(std::vector<ScoreText> scoreTexts, float updateFrecuency);

  bool TableExists() const { return m_tableExists; }
  // Row text: the name (cut to maxChars characters and marked "..."), " - ", the score, " PTS".
  static std::string RowText(const std::string& name, int32_t score, int32_t maxChars);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Add(const Competitor& competitor);
  void SortCompetitorFirstAmongEquals(const Competitor& competitor, int32_t competitorIndex);
  void RefreshBoard();
  Routine AddNextFrame(Competitor competitor);
  Routine RefreshWhileFighting(std::vector<ScoreText> scoreTexts, float updateFrecuency);

  bool m_tableExists = false;
};

}  // namespace kitout
