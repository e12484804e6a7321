// The game's own road content: the levels database, the chunk templates, the scene catalogue and the
// mini-game rotation load without errors and hold what the game's design asks for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameflow/ChunkPlaceHolderController.h"
#include "gameflow/LevelsDatabase.h"
#include "gameflow/PushAside.h"
#include "gameflow/RoadChunk.h"
#include "minigames/MiniGamesData.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/script/Character.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

// Loads the content folder of the source tree itself, so a mistake in the shipped data fails here.
// The first tests read the levels database, the chunk templates, the theme catalogue and the
// mini-game rotation, and follow the template names in them to see that each one loads. Problems
// met while loading go to the log, so several tests end by expecting it to hold no errors. The
// last test goes further: it puts a real chunk and a runner in the scene and lets them move.
class GameContentTest : public GameContentFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so that the fixture starts with this folder.
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
  }
};

TEST_F(GameContentTest, TheLevelsDatabaseHoldsElevenRoadsGrowingFromSixToFifteenChunksOfTwentyUnits) {
  const LevelsDatabase* database = LevelsDatabase::Instance();
  ASSERT_NE(database, nullptr);
  ASSERT_EQ(database->LevelCount(), 11);
  std::set<std::string> kinds;
  for (int32_t n = 0; n < 10; ++n) {
    const auto& chunks = database->levels[static_cast<size_t>(n)].chunks;
    // Index n stands for level n + 1: n = 0 expects 6 chunks, a road of 120 units, and n = 9
    // expects 15 chunks, or 300 units.
    EXPECT_EQ(chunks.size(), static_cast<size_t>(6 + n)) << "level " << n + 1;
    for (const auto& chunk : chunks) {
      ASSERT_TRUE(chunk) << "level " << n + 1;
      // Read from the template's stored field, so no chunk has to be created just to learn its
      // length.
      EXPECT_EQ(chunk.RootField("length").ToFloat(), 20.0f);
      kinds.insert(chunk->ResourcePath());
    }
  }
  // Comparing whole sets works both ways: each of these kinds is used at least once, and no other
  // kind, such as the finish chunk, appears among these levels.
  EXPECT_EQ(kinds, (std::set<std::string>{"Road/Gate", "Road/Narrow", "Road/Obstacle", "Road/Straight"}));
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

TEST_F(GameContentTest, ChunksOfferSpawnPointsOnTheirLanesAndTheFinishChunkNone) {
  struct Case {
    const char* path;
    size_t points;
    std::set<float> lanes;
  };
  for (const Case& c : {Case{"Road/Straight", 6, {-2, 0, 2}}, Case{"Road/Narrow", 6, {-2, 0}},
                        Case{"Road/Gate", 6, {-2, 0, 2}}, Case{"Road/Obstacle", 8, {-2, 0, 2}},
                        Case{"Road/Finish", 0, {}}}) {
    Template* t = Resources::Current().LoadTemplate(c.path);
    ASSERT_NE(t, nullptr) << c.path;
    // The spawn points are references inside the chunk's own hierarchy, so they are read from a
    // created copy, with positions relative to their parent.
    auto* chunk = TemplateOf<RoadChunk>::From(t).Instantiate();
    ASSERT_NE(chunk, nullptr) << c.path;
    EXPECT_EQ(chunk->length, 20.0f) << c.path;
    auto* holder = chunk->GetComponent<ChunkPlaceHolderController>();
    ASSERT_NE(holder, nullptr) << c.path;
    // A set keeps each lane once, so the six points of a straight chunk come down to the three x
    // values -2, 0 and 2. The number of points is therefore checked separately below.
    std::set<float> lanes;
    for (const Ref<Transform>& p : holder->PlaceHolderSpawnPoints()) {
      ASSERT_TRUE(p) << c.path;
      lanes.insert(p->LocalPosition().x);
      EXPECT_GE(p->LocalPosition().z, 0.0f);
      // A point beyond the chunk's 20 units would lie on the next chunk of the road.
      EXPECT_LE(p->LocalPosition().z, 20.0f);
    }
    EXPECT_EQ(holder->PlaceHolderSpawnPoints().size(), c.points) << c.path;
    EXPECT_EQ(lanes, c.lanes) << c.path;
  }
}

TEST_F(GameContentTest, TheCatalogueListsTheFourThemesAndEachUniformHasItsRotation) {
  MiniGamesData* catalogue = MiniGamesData::Instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_TRUE(catalogue->randomLevels);
  EXPECT_EQ(catalogue->menuScene, "Menu");
  ASSERT_NE(catalogue->dataList(), nullptr);
  std::vector<std::pair<std::string, int32_t>> themes;
  for (const MiniGamesData::Data& d : *catalogue->dataList()) {
    themes.emplace_back(d.name, d.unlockLevel);
    EXPECT_EQ(d.sceneName, "Level");
    EXPECT_NE(d.sprite, nullptr);
    EXPECT_NE(Resources::Current().LoadTemplate(d.templateName), nullptr) << d.templateName;
  }
  // Names and unlock levels are compared in list order, so moving a theme in the catalogue fails
  // here. The uniform types below are gathered in a set, and their order does not matter.
  EXPECT_EQ(themes, (std::vector<std::pair<std::string, int32_t>>{
                        {"City", 0}, {"Fire Station", 2}, {"Army Base", 5}, {"Hospital", 9}}));

  const MiniGamesDataAsset* rotation = MiniGamesDataAsset::Instance();
  ASSERT_NE(rotation, nullptr);
  std::set<std::string> types;
  for (const auto& u : rotation->uniformTypeDataList) {
    types.insert(u.uniformType);
    EXPECT_EQ(u.miniGameData.size(), 2u) << u.uniformType;
    for (const auto& g : u.miniGameData) {
      EXPECT_FALSE(g.callerText.empty());
      EXPECT_NE(Resources::Current().LoadTemplate(g.template_.templateName), nullptr) << g.template_.templateName;
    }
  }
  EXPECT_EQ(types, (std::set<std::string>{"FireFighter", "Militar", "Paramedic", "Police"}));
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
  EXPECT_TRUE(log().Messages(LogLevel::Warning).empty());
}

// A runner that is not steered meets the obstacle chunk's middle obstacle head on: the obstacle's push
// zone moves it out of the lane (away from the centre; right when dead centre) and it runs past. With
// the push switched off it stands against the obstacle's face.
TEST_F(GameContentTest, TheObstaclePushesAnUnsteeredRunnerAsideSoItRunsPast) {
  struct Case {
    float startX;
    bool pushOn;
    float side;  // where it ends up: +1 right of the obstacle, -1 left, 0 stopped in its lane
  };
  // The last case is the control: same start, but with the push off. The runner stays in front of
  // the obstacle, which shows that the obstacle really blocks the lane and that the push is what
  // frees the other runners.
  const Case cases[] = {{0.0f, true, 1.0f}, {0.3f, true, 1.0f}, {-0.3f, true, -1.0f}, {0.0f, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start x " << c.startX << (c.pushOn ? "" : ", no push"));
    Template* t = Resources::Current().LoadTemplate("Road/Obstacle");
    ASSERT_NE(t, nullptr);
    RoadChunk* chunk = TemplateOf<RoadChunk>::From(t).Instantiate();
    ASSERT_NE(chunk, nullptr);
    PushAside* push = chunk->GetComponentInChildren<PushAside>();
    ASSERT_NE(push, nullptr);
    push->SetEnabled(c.pushOn);
    SceneObject* runnerObject = SceneObject::Create("Runner");
    runnerObject->GetTransform()->SetPosition({c.startX, 1.0f, 1.0f});
    auto* controller = runnerObject->AddComponent<CharacterController>();
    controller->SetRadius(0.4f);
    controller->SetHeight(1.8f);
    auto* runner = runnerObject->AddComponent<Character>();
    runner->speed = 8.0f;
    runner->SetDirectionalMovement({0.0f, 0.0f, 1.0f});
    // Starting at z = 1, an unhindered runner would reach z = 21. Requiring more than 19 leaves up
    // to two units for what the sidestep costs.
    Step(150, 1.0f / 60.0f);  // 2.5 s: 20 units of running
    const glm::vec3 at = runnerObject->GetTransform()->Position();
    if (c.side == 0.0f) {
      EXPECT_LT(at.z, 9.2f) << "stopped in front of the obstacle";
      EXPECT_NEAR(at.x, c.startX, 0.01f);
    } else {
      EXPECT_GT(at.z, 19.0f) << "ran past the obstacle";
      // Multiplying by the side lets one range serve both directions: an x of -1.8 with side -1
      // gives 1.8, while a runner pushed the wrong way gives a negative number and fails.
      EXPECT_GT(at.x * c.side, 1.2f) << "out of the obstacle's way";
      EXPECT_LT(at.x * c.side, 2.5f) << "on the next lane, not off the road";
    }
    Object::Destroy(chunk->Owner());
    Object::Destroy(runnerObject);
    // Carries out both destructions before the next case, which would otherwise place its chunk on
    // top of the old obstacle and runner.
    Step(1, 1.0f / 60.0f);
  }
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kitout::test
