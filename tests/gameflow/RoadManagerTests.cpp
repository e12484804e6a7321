// The road of a level: chunks from the levels database laid along +z, the finish chunk, the random
// earlier level beyond the database, the retry, and the items on a chunk's spawn points.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gameflow/ChunkPlaceHolderController.h"
#include "gameflow/LevelsDatabase.h"
#include "gameflow/RoadManager.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

// Builds roads in the engine and checks what was laid by reading the road object's children back
// as name and z pairs. A test stores "level" first, then calls MakeRoad, then Step: the level is
// taken on creation and the chunks are laid in the next frame. Most expectations come from the
// database itself, with ChunkNames giving the names a level should produce and LaidLevelNames the
// names found under the road. Tests that build several roads destroy each one and step once before
// making the next.
struct Laid {
  std::string name;
  float z;
};

class RoadManagerTest : public GameContentFixture {
 protected:
  // A road manager created now (it reads "level" here) and started by the next frame.
  RoadManager* MakeRoad(bool debug = false, int32_t levelToPlay = 0) {
    SceneObject* object = SceneObject::Create("Road");
    // The batch stays open until the function returns, so the fields below are set before it
    // closes.
    Engine::ConstructionBatch batch(engine());
    auto* road = object->AddComponent<RoadManager>();
    road->finishChunk = TemplateOf<RoadChunk>::From(Resources::Current().LoadTemplate("Road/Finish"));
    road->DEBUG = debug;
    road->levelToPlay = levelToPlay;
    return road;
  }
  // Also checks each child as it is read: x must be 0 and the rotation identity, so every test
  // that reads the road covers this too.
  static std::vector<Laid> Children(const RoadManager* road) {
    std::vector<Laid> out;
    for (Transform* child : road->Owner()->GetTransform()->Children()) {
      out.push_back({child->Owner()->Name(), child->Position().z});
      EXPECT_EQ(child->Position().x, 0.0f);
      EXPECT_EQ(child->Rotation(), glm::quat(1, 0, 0, 0));
    }
    return out;
  }
  // The template names of database level `number`, as laid (names of the chunk roots).
  static std::vector<std::string> ChunkNames(int32_t number) {
    std::vector<std::string> names;
    // Level numbers start at 1 and the array at 0. A number below 1 would wrap to a huge index, so
    // callers pass 1 to 5.
    for (const auto& chunk : LevelsDatabase::Instance()->levels[static_cast<size_t>(number - 1)].chunks)
      names.push_back(chunk.RootField("length").ToFloat() == 10.0f ? "Short Chunk" : "Long Chunk");
    return names;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The emptiness
  // check then keeps back() and pop_back() off an empty vector.
  static std::vector<std::string> LaidLevelNames(const RoadManager* road) {
    std::vector<std::string> names;
    for (const Laid& l : Children(road)) names.push_back(l.name);
    EXPECT_FALSE(names.empty());
    if (!names.empty()) {
      EXPECT_EQ(names.back(), "Finish Chunk");
      names.pop_back();
    }
    return names;
  }
};

TEST_F(RoadManagerTest, LaysTheLevelsChunksOneAfterAnotherThenTheFinishChunk) {
  ASSERT_NE(LevelsDatabase::Instance(), nullptr);
  ASSERT_EQ(LevelsDatabase::Instance()->LevelCount(), 5);
  SetNumber("level", 3.0f);
  RoadManager* road = MakeRoad();
  EXPECT_EQ(road->level, 3);
  Step();
  EXPECT_EQ(RoadManager::instance.Get(), road);

  const std::vector<Laid> laid = Children(road);
  // Short chunks are 10 long and long ones 20, so each z is the sum of the lengths before it: 0,
  // 10, 30, 40, 60, and the end at 70.
  const std::vector<std::pair<std::string, float>> expected = {{"Short Chunk", 0},  {"Long Chunk", 10},
                                                               {"Short Chunk", 30}, {"Long Chunk", 40},
                                                               {"Short Chunk", 60}, {"Finish Chunk", 70}};
  ASSERT_EQ(laid.size(), expected.size());
  for (size_t i = 0; i < laid.size(); ++i) {
    EXPECT_EQ(laid[i].name, expected[i].first) << i;
    EXPECT_EQ(laid[i].z, expected[i].second) << i;
  }
  // The finish chunk starts where the level's chunks end; its own length is not added.
  EXPECT_EQ(road->finishPos, glm::vec3(0, 0, 70));
  EXPECT_EQ(road->spawnPos, glm::vec3(0, 0, 70));
  EXPECT_EQ(road->GetFinishLineZ(), 70.0f);
  EXPECT_EQ(road->GetFinishLinePosition(), glm::vec3(0, 0, 70));
  EXPECT_EQ(RoadManager::GetFinishPosition(), glm::vec3(0, 0, 70));
  // Five level chunks plus the finish chunk. previousChunk stays on the last level chunk, index 4,
  // not on the finish.
  ASSERT_EQ(road->levelChunks.size(), 6u);
  EXPECT_EQ(road->levelChunks.back(), road->finishChunk);
  EXPECT_EQ(road->previousChunk, road->levelChunks[4]);
  EXPECT_EQ(Number("level"), 3.0f);
}

TEST_F(RoadManagerTest, BeyondTheDatabaseARandomEarlierLevelIsLaidAndNeverTheLastEntry) {
  // Levels 5 and above of a database of five: one of levels 1 to 4, each of them over enough runs.
  std::set<std::vector<std::string>> seen;
  std::vector<std::vector<std::string>> earlier;
  for (int32_t n = 1; n <= 4; ++n) earlier.push_back(ChunkNames(n));
  const std::vector<std::string> last = ChunkNames(5);
  // Level 5 exists in the database, yet the road treats it like 6 and 40 and draws from levels 1
  // to 4.
  for (float level : {5.0f, 6.0f, 40.0f}) {
    SetNumber("level", level);
    RoadManager* road = MakeRoad();
    Step();
    // Each level value gives 30 reads, 90 in all. With even draws, the chance of missing one of
    // the four levels is about 4 * 0.75^90, far below one in a billion.
    for (int i = 0; i < 30; ++i) {
      const std::vector<std::string> names = LaidLevelNames(road);
      EXPECT_NE(names, last);
      EXPECT_NE(std::find(earlier.begin(), earlier.end(), names), earlier.end());
      seen.insert(names);
      // There is no Step before the next read, so the old chunks must leave the road's children
      // during this call; otherwise the names would match no single level.
      road->SpawnLevel();
    }
    Object::Destroy(road->Owner());
    Step();
  }
  // Counts distinct name lists, so it also relies on levels 1 to 4 differing in their chunk
  // sequence.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(RoadManagerTest, DebugPlaysLevelToPlayAndLowLevelsPlayTheFirst) {
  struct Case {
    float level;
    bool debug;
    int32_t levelToPlay;
    int32_t expected;
  };
  // levelToPlay counts only with debug on: {4, false, 2} plays 4. Anything below 1 plays level 1,
  // whether it comes from "level" or, as in {2, true, 0}, from levelToPlay.
  for (const Case c : {Case{1, true, 2, 2}, Case{4, true, 1, 1}, Case{0, false, 0, 1}, Case{-3, false, 0, 1},
                       Case{2, true, 0, 1}, Case{4, false, 2, 4}}) {
    SetNumber("level", c.level);
    RoadManager* road = MakeRoad(c.debug, c.levelToPlay);
    Step();
    EXPECT_EQ(LaidLevelNames(road), ChunkNames(c.expected)) << c.level << " " << c.levelToPlay;
    EXPECT_EQ(Number("level"), c.level);  // only a level beyond the database resets it
    Object::Destroy(road->Owner());
    Step();
  }
}

TEST_F(RoadManagerTest, TheLevelIsReadOnceWhenTheRoadManagerIsCreated) {
  SetNumber("level", 1.0f);
  RoadManager* road = MakeRoad();
  SetNumber("level", 4.0f);
  Step();
  EXPECT_EQ(road->level, 1);
  EXPECT_EQ(LaidLevelNames(road), ChunkNames(1));
}

TEST_F(RoadManagerTest, GetLevelBeyondTheDatabaseResetsTheRoadLevelToOne) {
  SetNumber("level", 6.0f);
  const LevelsDatabase::Level* level = LevelsDatabase::GetLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level, &LevelsDatabase::Instance()->levels[0]);
  EXPECT_EQ(Number("level"), 1.0f);
  // An explicit 5 returns the fifth entry itself, unlike a road at level 5, and leaves the stored
  // level alone.
  EXPECT_EQ(LevelsDatabase::GetLevel(5), &LevelsDatabase::Instance()->levels[4]);
  EXPECT_EQ(Number("level"), 1.0f);
}

TEST_F(RoadManagerTest, RetryRebuildsTheSameRoadAndKeepsTheFinishPosition) {
  SetNumber("level", 2.0f);
  RoadManager* road = MakeRoad();
  Step();
  const std::vector<Laid> before = Children(road);
  // These references are taken before the retry, while the old chunks are still children; each
  // tests false once its object is destroyed.
  std::vector<Ref<SceneObject>> old;
  for (Transform* child : road->Owner()->GetTransform()->Children()) old.emplace_back(child->Owner());
  const glm::vec3 finish = road->finishPos;

  road->RetryLevel();
  // The level ends at 50 and the finish chunk is 5 long, so spawnPos moves on to 55 while
  // finishPos stays at 50.
  EXPECT_EQ(road->finishPos, finish);
  EXPECT_EQ(road->spawnPos.z, 55.0f);  // the finish chunk's length is added on a retry
  Step();
  for (const Ref<SceneObject>& o : old) EXPECT_FALSE(o) << "the old road is destroyed";
  const std::vector<Laid> after = Children(road);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].z, before[i].z);
  }
  EXPECT_EQ(before.back().z, 50.0f);
}

TEST_F(RoadManagerTest, WithoutAFinishChunkTheLevelIsStillLaidAndTheFaultIsReported) {
  SetNumber("level", 1.0f);
  RoadManager* road = MakeRoad();
  // Clearing the field after creation works because the chunk is first needed when the road
  // starts, in the Step below.
  road->finishChunk = nullptr;
  Step();
  EXPECT_EQ(Children(road).size(), 2u);
  EXPECT_EQ(road->finishPos.z, 20.0f);
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{"RoadManager: finishChunk is not set"});
}

TEST_F(RoadManagerTest, ItemsSitExactlyOnTheirSpawnPointsAndBadIndexesPlaceNothing) {
  SetNumber("level", 1.0f);
  RoadManager* road = MakeRoad();
  Step();
  // Child 1 is the second chunk, at z 10, so a copy placed relative to the world origin would fail
  // the position check.
  auto* chunk = road->Owner()->GetTransform()->GetChild(1)->Owner()->GetComponent<ChunkPlaceHolderController>();
  ASSERT_NE(chunk, nullptr);
  ASSERT_EQ(chunk->PlaceHolderSpawnPoints().size(), 3u);
  const Template* cap = Resources::Current().LoadTemplate("Pieces/Cap");
  ASSERT_NE(cap, nullptr);

  SceneObject* copy = chunk->InstantiateItem(1, cap);
  ASSERT_NE(copy, nullptr);
  Transform* point = chunk->PlaceHolderSpawnPoints()[1].Get();
  EXPECT_EQ(copy->GetTransform()->Parent(), point);
  EXPECT_EQ(copy->GetTransform()->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(copy->GetTransform()->LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy->GetTransform()->Position(), glm::vec3(0, 0, 15));  // chunk at z 10, point at (0, 0, 5)

  const size_t objects = engine().SceneObjectCount();
  // Three spawn points make 0 to 2 the valid indexes; 3 is the first one past the end. The object
  // count taken before shows that no stray copy is left behind.
  for (int32_t index : {3, 4, -1}) EXPECT_EQ(chunk->InstantiateItem(index, cap), nullptr) << index;
  EXPECT_EQ(chunk->InstantiateItem(0, nullptr), nullptr);
  EXPECT_EQ(engine().SceneObjectCount(), objects);
}

}  // namespace
}  // namespace kitout::test
