// The scoreboard: ranking with the player's tie-break, the table filled by a controller, rows with
// cut names, opponents' name slices, and the periodic refresh that ends with the fight.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "minigames/BaseScoreBoardController.h"
#include "minigames/NameController.h"
#include "minigames/ScoreBoardManager.h"
#include "platform/engine/Random.h"
#include <set>
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kitout::test {
namespace {

// Checks the score table from ranking down to the text on the rows. Most tests fill the manager's
// table, either directly through Table or through a controller, change scores with Rank or by
// writing them, then read back the order or the row text. The manager is a single shared instance,
// so SetUp creates it before a test adds boards, controllers or name sources. Boards get their
// rows by hand, and timing is driven by Step, because adding competitors and refreshing can both
// wait for a later frame.
class ScoreBoardTest : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    manager = SceneObject::Create("ScoreBoardManager")->AddComponent<ScoreBoardManager>();
  }
  // A table of (name, score, player) in slot order; ids are the slot numbers.
  void Table(const std::vector<std::tuple<std::string, int32_t, bool>>& rows) {
    manager->Initialize(static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      manager->_competitors[i] = Competitor(static_cast<int32_t>(i), std::get<0>(rows[i]), Color{}, std::get<2>(rows[i]));
      manager->_competitors[i].score = std::get<1>(rows[i]);
    }
  }
  std::string Order() const {
    std::string out;
    for (const Competitor& c : manager->_competitors)
      out += (out.empty() ? "" : " ") + c.competitorName + std::to_string(c.score);
    return out;
  }
  // Returns -1 for an unknown name. Table numbers its ids from 0, so in the ranking test -1
  // matches no competitor and stands for an id that is not in the table.
  int32_t Id(const std::string& name) const {
    for (const Competitor& c : manager->_competitors)
      if (c.competitorName == name) return c.competitorId;
    return -1;
  }
  // Text and image sit on one new object per row, so a board can be filled without building any
  // layout.
  ScoreText Row(int32_t maxChars = 10) {
    SceneObject* o = SceneObject::Create("Row");
    return ScoreText{"row", o->AddComponent<Text>(), o->AddComponent<Image>(), maxChars};
  }

  ScoreBoardManager* manager = nullptr;
};

TEST_F(ScoreBoardTest, RankingMovesUpAndThePlayerWinsTies) {
  struct Case {
    std::string name;
    int32_t score;
    std::string expected;
  };
  // Every case starts from A10 B5 P5 C5 X3. With X at 8, X ends up directly below A, and the tied
  // 5s settle as P, B, C: the player leads his tie and B stays ahead of C.
  const Case cases[] = {
      {"X", 8, "A10 X8 P5 B5 C5"},  // X passes B, B climbs back past C but not past the player
      {"P", 10, "P10 A10 B5 C5 X3"},  // the player's equal score puts it above A, who stays above B
      {"C", 5, "A10 B5 P5 C5 X3"},    // an opponent equal to the player stays below
      {"B", 1, "A10 B1 P5 C5 X3"},    // a falling score moves nobody
      {"Q", 99, "A10 B5 P5 C5 X3"},   // not in the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is rebuilt for each case, since Rank changes both the scores and the slot order
    // that Id searches.
    Table({{"A", 10, false}, {"B", 5, false}, {"P", 5, true}, {"C", 5, false}, {"X", 3, false}});
    manager->Rank(Id(c.name), c.score);
    EXPECT_EQ(Order(), c.expected);
  }
}

TEST_F(ScoreBoardTest, ControllerFillsTheTableAndTheCompleteTableIsShown) {
  SceneObject* boardObject = SceneObject::Create("Board");
  auto* board = boardObject->AddComponent<ScoreBoard>();
  board->_scoreTexts = {Row(), Row(), Row()};
  manager->_inGameSoreBoard = board;
  manager->_inGameSoreBoardObject = boardObject;
  manager->_backgroundColorForPlayer = Color{0, 1, 0, 1};
  manager->_backgroundColorForEnemy = Color{1, 0, 0, 1};
  auto* names = SceneObject::Create("Names")->AddComponent<NameController>();
  names->enemyNames = {"Ana", "Bo", "Cy", "Dee", "Eve", "Fay"};
  // With a single colour to draw from, the random colour of an opponent is known in advance.
  names->nameColors = {Color{0, 0, 1, 1}};
  auto* controller = SceneObject::Create("Race")->AddComponent<BaseScoreBoardController>();
  controller->playerName = "You";
  // Id 7 in a table for three: the player takes slot 0 and two slots stay open, so the board is
  // not written until AddEnemies fills them.
  controller->AddPlayerToScoreBoard(7, 3);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "") << "not complete yet";
  controller->AddEnemies({20, 30});
  EXPECT_EQ(manager->_competitors[1].competitorId, 20);
  EXPECT_EQ(manager->_competitors[2].competitorId, 30);
  EXPECT_EQ(manager->_competitors[1].nameColor, (Color{0, 0, 1, 1}));
  // Six names shared by two opponents give slices of three: the first opponent draws from Ana, Bo
  // and Cy, the second from Dee, Eve and Fay. The slices cannot overlap, so the names always
  // differ.
  const std::string first = manager->_competitors[1].competitorName, second = manager->_competitors[2].competitorName;
  EXPECT_TRUE(first == "Ana" || first == "Bo" || first == "Cy") << first;
  EXPECT_TRUE(second == "Dee" || second == "Eve" || second == "Fay") << second;
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "You - 0 PTS");
  EXPECT_EQ(board->_scoreTexts[1].backGroundImage->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(board->_scoreTexts[0].backGroundImage->GetColor(), (Color{0, 1, 0, 1}));
  // Competitor 30 is last with 0 points; 4 points carry it past both others to the top row.
  manager->Rank(30, 4);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), second + " - 4 PTS") << "ranking refreshes the board";
  boardObject->SetActive(false);
  // Nine points would put the player back on top, so the unchanged first row proves that the text
  // was not rewritten while the board object is inactive.
  manager->Rank(7, 9);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), second + " - 4 PTS") << "not while it is hidden";
}

TEST_F(ScoreBoardTest, RowsCutLongNames) {
  // A name is cut only when it is longer than maxChars: 12 letters with a limit of 10 keep ten and
  // gain three dots, while exactly 10 stay whole. The accented case counts characters, not bytes,
  // so the two-byte Ñ uses up one of the three places.
  const struct {
    std::string name;
    int32_t maxChars;
    std::string text;
  } cases[] = {{"Abcdefghijkl", 10, "Abcdefghij... - 3 PTS"}, {"Abcdefghij", 10, "Abcdefghij - 3 PTS"},
               {"Ñandú Ñandú", 3, "Ñan... - 3 PTS"}, {"", 4, " - 3 PTS"}};
  for (const auto& c : cases) EXPECT_EQ(ScoreBoardManager::RowText(c.name, 3, c.maxChars), c.text);
}

TEST_F(ScoreBoardTest, AddingBeforeTheTableWaitsOneFrameThenReportsTheError) {
  // There is no table yet, so the request is held for a frame instead of failing at once. This
  // lets components start in any order within one frame.
  manager->AddCompetitor(1, "Late", Color{}, true);
  manager->Initialize(1);  // later in the same frame, as another component's Start would
  EXPECT_EQ(manager->CompetitorPosition(1), -1);
  Step(1);
  EXPECT_EQ(manager->CompetitorPosition(1), 0) << "a table made within the frame of grace takes it";
  SceneObject* second = SceneObject::Create("Second");
  second->AddComponent<ScoreBoardManager>();
  // The Ref turns false once its object is destroyed, whereas the raw pointer would be left
  // dangling.
  Ref<SceneObject> secondRef = second;
  Step(1);
  EXPECT_EQ(ScoreBoardManager::Instance(), manager) << "a second manager removes itself";
  EXPECT_FALSE(secondRef);
  // The first manager has to be gone, one step included, before the third is created; otherwise
  // the third would remove itself as a duplicate.
  Object::Destroy(manager->Owner());
  Step(1);
  manager = SceneObject::Create("Third")->AddComponent<ScoreBoardManager>();
  manager->AddCompetitor(2, "Lost", Color{}, false);
  // Nobody calls Initialize this time, so the frame of grace runs out, one error is logged and the
  // competitor is dropped.
  Step(2);
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{ScoreBoardManager::kNotInitializedError});
  EXPECT_EQ(manager->CompetitorPosition(2), -1);
}

TEST_F(ScoreBoardTest, PeriodicRefreshEndsWhenOneCompetitorIsLeft) {
  SceneObject* boardObject = SceneObject::Create("Board");
  // The board stays inactive while its fields are set, because enabling it is what starts the
  // periodic refresh.
  boardObject->SetActive(false);
  auto* board = boardObject->AddComponent<ScoreBoard>();
  board->_scoreTexts = {Row(), Row()};
  board->_updateWhenEnabled = true;
  board->_updateFrecuency = 0.5f;
  boardObject->SetActive(true);  // before Initialize: the count is 0, so that refresh ends at once
  Table({{"P", 0, true}, {"A", 0, false}, {"B", 0, false}});
  // 40 frames of 0.05 s make 2 s, four refresh periods, and still nothing is written: a refresh
  // that ended does not start again just because a table appears later.
  Step(40, 0.05f);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "");
  boardObject->SetActive(false);
  boardObject->SetActive(true);  // now it refreshes every 0.5 s
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "P - 0 PTS");
  // The score is written straight into the slot, since Rank could refresh the board itself and
  // hide what the timer does.
  manager->_competitors[0].score = 4;
  // 11 frames are 0.55 s, just past one period of 0.5 s.
  Step(11, 0.05f);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "P - 4 PTS");
  // Two calls take the count from 3 to 1, the point at which the refresh stops.
  manager->OneLessCompetitor();
  manager->OneLessCompetitor();
  Step(11, 0.05f);  // the write after this wait ends the routine instead
  manager->_competitors[0].score = 9;
  Step(22, 0.05f);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "P - 4 PTS");
  // A direct call still works after the periodic refresh has ended; passing true puts the write
  // off by one frame.
  board->UpdateScoreBoard(true);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "P - 4 PTS");
  Step(1);
  EXPECT_EQ(board->_scoreTexts[0].scoreTextUIElement->GetText(), "P - 9 PTS") << "one frame later";
}

TEST_F(ScoreBoardTest, OpponentsDrawFromTheirOwnSliceOfTheNames) {
  auto* names = SceneObject::Create("Names")->AddComponent<NameController>();
  names->enemyNamesTextAsset = std::make_shared<TextAsset>("Names", "n0;n1;n2;n3;n4;n5;n6;n7;n8;n9");
  // Ten names for three opponents give slices of 10 / 3 = 3, which leaves the tenth over. The
  // fixed seed makes the draws repeatable, and 300 per opponent are ample to meet all three names
  // of a slice.
  Random::InitState(5);
  std::set<std::string> seen[3];
  for (int i = 0; i < 300; ++i)
    for (int k = 0; k < 3; ++k) seen[k].insert(names->GetRandomName(k, 3));
  EXPECT_EQ(seen[0], (std::set<std::string>{"n0", "n1", "n2"}));
  EXPECT_EQ(seen[1], (std::set<std::string>{"n3", "n4", "n5"}));
  EXPECT_EQ(seen[2], (std::set<std::string>{"n6", "n7", "n8"})) << "n9 is never used";
  names->enemyNamesTextAsset = std::make_shared<TextAsset>("Names", "a;;b");
  names->ReadNames();
  EXPECT_EQ(names->enemyNames, (std::vector<std::string>{"a", "", "b"})) << "empty pieces stay";
  // Three names for five opponents would make slices of 3 / 5 = 0, so there is no range to draw
  // from and the first name is used.
  EXPECT_EQ(names->GetRandomName(0, 5), "a") << "fewer names than opponents: the first";
  EXPECT_EQ(names->GetRandomName(0, 0), "");
  // No colours were given to this controller, and white is the fallback.
  EXPECT_EQ(names->GetRandomColor(), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kitout::test
