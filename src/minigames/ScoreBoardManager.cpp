/*
 * Keeps the competitors in one vector whose order is the ranking, and writes that order to the
 * boards. Initialize makes the slots, Add fills them, and Rank then swaps entries upwards as
 * scores arrive, so displaying needs no sorting of its own. Once ranking starts a slot number no
 * longer identifies anyone, and competitors are found by id. Additions made before the table
 * exists and repeated refreshes run as routines on this component.
 */
#include "minigames/ScoreBoardManager.h"

#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kitout {

namespace {

// A weak reference: serials are never reused, so a manager of an earlier run reads as none.
Ref<ScoreBoardManager> s_instance;

// Byte length of the first `chars` characters of UTF-8 text (a cut never splits a character).
size_t Utf8Prefix(const std::string& text, int32_t chars) {
  size_t i = 0;
  for (int32_t n = 0; i < text.size() && n < chars; ++n) {
    // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
    // byte: a two-byte "é" counts as one.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

ScoreBoardManager* ScoreBoardManager::Instance() { return s_instance.Get(); }

void ScoreBoardManager::Awake() {
  if (ScoreBoardManager* live = s_instance.Get(); live && live != this) {
    Object::Destroy(Owner());
    return;
  }
  s_instance = this;
}

void ScoreBoardManager::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here and must not unregister the live
  // manager.
  if (s_instance.Get() == this) s_instance.Reset();
}

void ScoreBoardManager::Initialize(int32_t numberOfCompetitors) {
  _numberOfCompetitors = numberOfCompetitors;
  // Replaces all earlier entries; a zero or negative count leaves a table without slots, which
  // still counts as existing.
  _competitors.assign(numberOfCompetitors > 0 ? static_cast<size_t>(numberOfCompetitors) : 0, Competitor());
  m_tableExists = true;
}

void ScoreBoardManager::AddCompetitor(int32_t id, std::string name, Color nameColor, bool isThePlayer) {
  Competitor competitor(id, std::move(name), nameColor, isThePlayer);
  if (m_tableExists) {
    Add(competitor);
    return;
  }
  // Waiting a frame lets a competitor be added before Initialize, as long as that call follows in
  // time.
  StartRoutine(AddNextFrame(std::move(competitor)));
}

Routine ScoreBoardManager::AddNextFrame(Competitor competitor) {
  co_await NextFrame();
  if (!m_tableExists) {
    Log::Error(kNotInitializedError, this);
    co_return;
  }
  Add(competitor);
}

void ScoreBoardManager::Add(const Competitor& competitor) {
  int32_t slot = 0;
  // Raised before use, so with the counter at 0 the first opponent gets slot 1 and slot 0 stays
  // for the player.
  if (!competitor.isThePlayer) slot = ++_lastOcupiedPosition;
  if (slot < 0 || slot >= static_cast<int32_t>(_competitors.size())) {
    // Callers size the table for everyone; an extra opponent has no slot to go to.
    Log::Error("ScoreBoardManager: no free slot for " + competitor.competitorName, this);
    return;
  }
  _competitors[static_cast<size_t>(slot)] = competitor;
  // Complete means the last slot is taken and slot 0 no longer has id -1: with 4 slots, the
  // counter is at 3 and the player is in. The player and the opponents may therefore arrive in
  // either order.
  if (_lastOcupiedPosition + 1 == static_cast<int32_t>(_competitors.size()) && _competitors[0].competitorId != -1)
    if (ScoreBoard* board = _inGameSoreBoard.Get()) SortScoreBoard(board->_scoreTexts);
}

int32_t ScoreBoardManager::CompetitorPosition(int32_t id) const {
  for (size_t i = 0; i < _competitors.size(); ++i)
    if (_competitors[i].competitorId == id) return static_cast<int32_t>(i);
  return -1;
}

// Walks from the top and swaps the competitor with the first one it overtakes. With scores 50, 40,
// 35, 10 and the last raised to 45, the swap gives 50, 45, 35, 40, and
// SortCompetitorFirstAmongEquals then lifts the 40 over the 35. Only slots above are compared, so
// a lowered score does not move anyone down.
void ScoreBoardManager::Rank(int32_t competitorId, int32_t score) {
  const int32_t p = CompetitorPosition(competitorId);
  if (p == -1) return;
  const auto P = static_cast<size_t>(p);
  _competitors[P].score = score;
  for (size_t i = 0; i < P; ++i) {
    // A copy, because slot i is overwritten before c is put into slot P.
    const Competitor c = _competitors[i];
    if (c.competitorId == competitorId) continue;
    // After a swap slot p holds whoever was pushed down, not the competitor being ranked.
    const Competitor& x = _competitors[P];
    // At 20 points each the player passes an opponent, while an opponent needs 21 to pass the
    // player.
    const bool overtakes = x.score > c.score || (x.isThePlayer && x.score >= c.score);
    if (!overtakes) continue;
    _competitors[i] = x;
    _competitors[P] = c;
    SortCompetitorFirstAmongEquals(c, p);
  }
  if (SceneObject* o = _inGameSoreBoardObject.Get(); o && o->ActiveInHierarchy()) RefreshBoard();
}

// Moves a pushed-down competitor back up from its new slot. It passes opponents with an equal
// score, so it stays ahead of those it was level with, but must beat the player outright.
void ScoreBoardManager::SortCompetitorFirstAmongEquals(const Competitor& competitor, int32_t competitorIndex) {
  const Competitor moving = competitor;  // `competitor` may be a slot that is overwritten below
  for (int32_t j = competitorIndex - 1; j >= 0; --j) {
    const Competitor d = _competitors[static_cast<size_t>(j)];
    const bool passes = d.isThePlayer ? moving.score > d.score : moving.score >= d.score;
    if (!passes) continue;
    _competitors[static_cast<size_t>(j)] = moving;
    _competitors[static_cast<size_t>(competitorIndex)] = d;
    // The next swap must start from the slot the competitor has just moved to.
    competitorIndex = j;
  }
}

void ScoreBoardManager::RefreshBoard() {
  if (ScoreBoard* board = _inGameSoreBoard.Get()) SortScoreBoard(board->_scoreTexts);
}

std::string ScoreBoardManager::RowText(const std::string& name, int32_t score, int32_t maxChars) {
  std::string shown = name;
  // A limit of 10 turns "Thunderbolt" into "Thunderbol..."; a negative limit counts as 0, so a
  // non-empty name becomes just the dots.
  const size_t cut = Utf8Prefix(name, maxChars < 0 ? 0 : maxChars);
  if (cut < name.size()) shown = name.substr(0, cut) + "...";
  return shown + " - " + std::to_string(score) + " PTS";
}

// Writes the table in its present order, row i from slot i; the ordering itself is done in Rank.
void ScoreBoardManager::SortScoreBoard(const std::vector<ScoreText>& scoreTexts) {
  // Rows beyond the table are left as they are: callers give at most as many rows as competitors.
  const size_t rows = scoreTexts.size() < _competitors.size() ? scoreTexts.size() : _competitors.size();
  for (size_t i = 0; i < rows; ++i) {
    const ScoreText& row = scoreTexts[i];
    const Competitor& c = _competitors[i];
    if (Text* text = row.scoreTextUIElement.Get()) {
      text->SetText(RowText(c.competitorName, c.score, row.maxCharsForName));
      text->SetColor(c.nameColor);
    }
    if (Image* image = row.backGroundImage.Get())
      image->SetColor(c.isThePlayer ? _backgroundColorForPlayer : _backgroundColorForEnemy);
  }
}

void ScoreBoardManager::UpdateScoresWhileThereIsFight(std::vector<ScoreText> scoreTexts, float updateFrecuency) {
  StartRoutine(RefreshWhileFighting(std::move(scoreTexts), updateFrecuency));
}

Routine ScoreBoardManager::RefreshWhileFighting(std::vector<ScoreText> scoreTexts, float updateFrecuency) {
  // Tested again after each wait, so OneLessCompetitor ends the loop by bringing the count down to
  // 1. The rows are the routine's own copy and do not depend on the board's vector staying alive.
  while (_numberOfCompetitors > 1) {
    SortScoreBoard(scoreTexts);
    co_await WaitSeconds(updateFrecuency);
  }
}

}  // namespace kitout
