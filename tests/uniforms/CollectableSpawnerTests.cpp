// The collectable fill: about two thirds of each chunk's points get the chosen uniform's piece at
// shuffled points, the rest the same piece of a randomly picked other uniform; successive chunks go
// through the chosen uniform's pieces; the step that limits the chunks; and broken scene data reported
// before anything is placed.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "UniformsFixture.h"
#include "core/EventManager.h"
#include "gameflow/ChunkPlaceHolderController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/script/ItemPickup.h"
#include "uniforms/CollectableSpawner.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

constexpr const char* kEvent = "UniformSelected";

class CollectableSpawnerTest : public UniformsFixture {
 protected:
  void SetUp() override {
    UniformsFixture::SetUp();
    Random::InitState(7);
    // FireFighter and Police with 4 pieces, Militar with 4, Paramedic with 3.
    WriteItems({{1, 4}, {2, 4}, {3, 3}, {4, 4}});
    WriteDefaultUniforms();
  }
  void WriteDefaultUniforms() {
    WriteUniforms({{"FireFighter", {101, 102, 103, 104}},
                   {"Militar", {201, 202, 203, 204}},
                   {"Paramedic", {301, 302, 303}},
                   {"Police", {401, 402, 403, 404}}});
  }
  // A fresh run (assets are read again) with an empty scene.
  void Restart() {
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    m_resources = &Resources::Install(engine(), m_root);
    chunks.clear();
    log().Clear();
  }

  // The bus, one selector per type, one chunk per entry of `points` (its spawn point count), then the
  // spawner.
  void Build(const std::vector<std::string>& offered, const std::vector<int>& points) {
    Engine::ConstructionBatch batch(engine());
    SceneObject::Create("Events")->AddComponent<EventManager>();
    for (const std::string& type : offered) {
      auto* s = SceneObject::Create("Card " + type)->AddComponent<UniformSelector>();
      s->uniformType = type;
      s->eventName = kEvent;
    }
    for (size_t c = 0; c < points.size(); ++c) {
      auto* chunk = SceneObject::Create("Chunk " + std::to_string(c))->AddComponent<ChunkPlaceHolderController>();
      for (int i = 0; i < points[c]; ++i) {
        SceneObject* point = SceneObject::Create("Point " + std::to_string(i));
        point->GetTransform()->SetParent(chunk->GetTransform());
        chunk->placeHolderSpawnPoints.push_back(point->GetTransform());
      }
      chunks.push_back(chunk);
    }
    spawner = SceneObject::Create("Spawner")->AddComponent<CollectableSpawner>();
    spawner->onUniformSelectedEventName = kEvent;
  }

  void Choose(const std::string& type) {
    EventManager::Instance()->RaiseEvent(kEvent, type, UniformSelector::kArgumentName);
  }

  // The item uuid on each spawn point of chunk c (0: nothing, -1: more than one copy).
  std::vector<int32_t> Placed(size_t c) const {
    std::vector<int32_t> out;
    for (const Ref<Transform>& point : chunks[c]->PlaceHolderSpawnPoints()) {
      const auto& children = point->Children();
      if (children.empty()) out.push_back(0);
      else if (children.size() > 1) out.push_back(-1);
      else out.push_back(children[0]->Owner()->GetComponent<ItemPickup>()->item.uuid);
    }
    return out;
  }
  size_t PlacedCount() const {
    size_t n = 0;
    for (size_t c = 0; c < chunks.size(); ++c)
      for (int32_t id : Placed(c)) n += id != 0;
    return n;
  }

  std::vector<ChunkPlaceHolderController*> chunks;
  CollectableSpawner* spawner = nullptr;
};

TEST(CollectableSpawnerRounding, TwoThirdsOfThePointsRoundToTheNearestHalvesToEven) {
  const struct {
    int32_t p;
    int32_t k;
  } cases[] = {
      {0, 0},  {1, 1},   {2, 1},   {3, 2},    // 1.98
      {4, 3},  {5, 3},   {10, 7},             // 6.6
      {25, 16},                              // exactly 16.5: to the even 16
      {75, 50},                              // exactly 49.5: to the even 50
      {100, 66}, {325, 214},                 // exactly 214.5, where a single-precision product is not
      {-3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CollectableSpawner::ChosenCount(c.p), c.k) << "p = " << c.p;
}

TEST_F(CollectableSpawnerTest, EachChunkShowsOnePieceMostlyInTheChosenUniform) {
  // The other uniforms' 4 pieces are fewer than the 5 chunks, so all five are filled.
  Build({"FireFighter", "Militar", "Paramedic", "Police"}, {3, 3, 3, 3, 3});
  Choose("Paramedic");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  const int expectedPiece[] = {1, 2, 3, 1, 2};  // item indices 0, 1, 2, 0, 1
  for (size_t c = 0; c < chunks.size(); ++c) {
    SCOPED_TRACE("chunk " + std::to_string(c));
    int chosen = 0, other = 0;
    for (int32_t id : Placed(c)) {
      ASSERT_GT(id, 0);
      EXPECT_EQ(id % 100, expectedPiece[c]) << id;
      (id / 100 == 3 ? chosen : other) += 1;
    }
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(other, 1);
  }
}

TEST_F(CollectableSpawnerTest, PointsAreShuffledAndOtherUniformsPickedAnewForEachPoint) {
  // 40 chunks of 10 points: 7 chosen and 3 others in each; the others' uniforms have fewer pieces
  // than chunks, so every chunk is filled.
  Build({"FireFighter", "Militar", "Paramedic", "Police"}, std::vector<int>(40, 10));
  Choose("Paramedic");
  std::set<size_t> otherPoints;
  std::map<int, int> otherUniforms;
  for (size_t c = 0; c < chunks.size(); ++c) {
    const std::vector<int32_t> placed = Placed(c);
    int chosen = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
      ASSERT_GT(placed[i], 0);
      EXPECT_EQ(placed[i] % 100, static_cast<int>(c % 3) + 1);
      if (placed[i] / 100 == 3) {
        ++chosen;
      } else {
        otherPoints.insert(i);
        ++otherUniforms[placed[i] / 100];
      }
    }
    EXPECT_EQ(chosen, 7);
  }
  EXPECT_EQ(otherPoints.size(), 10u) << "every point is sometimes an other uniform's";
  EXPECT_EQ(otherUniforms.size(), 3u) << "each other uniform is picked";
  for (auto [u, n] : otherUniforms) EXPECT_GT(n, 20) << "uniform " << u << " of 120 points";
}

TEST_F(CollectableSpawnerTest, ManyPiecesPerOtherUniformLimitTheChunksToTheOtherUniforms) {
  const struct {
    const char* name;
    std::vector<std::string> offered;
    std::string chosen;
    int chunkCount;
    int filledChunks;
    bool short_ = false;  // FireFighter 2 pieces, Militar 3, Police 4
  } cases[] = {
      // Militar (the first other) has 4 pieces, at least the 3 chunks: only as many chunks as the two others.
      {"first other has enough pieces", {"FireFighter", "Militar", "Police"}, "FireFighter", 3, 2},
      {"equal counts", {"FireFighter", "Militar", "Police"}, "FireFighter", 4, 2},
      // 5 chunks: Militar's 4 pieces are fewer, so every chunk is filled.
      {"first other has fewer pieces", {"FireFighter", "Militar", "Police"}, "FireFighter", 5, 5},
      // Decided by the first other alone: Militar's 3 pieces are fewer than 4 chunks although Police has 4.
      {"first other short, second long", {"FireFighter", "Militar", "Police"}, "FireFighter", 4, 4, true},
      {"first other long, second short", {"FireFighter", "Police", "Militar"}, "FireFighter", 4, 2, true},
      {"more others than chunks", {"FireFighter", "Militar", "Police", "Paramedic"}, "Paramedic", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.short_) WriteUniforms({{"FireFighter", {101, 102}}, {"Militar", {201, 202, 203}}, {"Police", {401, 402, 403, 404}}});
    else WriteDefaultUniforms();
    Restart();
    Build(c.offered, std::vector<int>(static_cast<size_t>(c.chunkCount), 3));
    Choose(c.chosen);
    for (size_t i = 0; i < chunks.size(); ++i) {
      const std::vector<int32_t> placed = Placed(i);
      const bool filled = placed[0] != 0;
      EXPECT_EQ(filled, static_cast<int>(i) < c.filledChunks) << "chunk " << i;
      for (int32_t id : placed) EXPECT_EQ(id != 0, filled);
    }
  }
}

TEST_F(CollectableSpawnerTest, TheChosenUniformOfferedTwiceStaysAmongTheOthers) {
  Build({"Police", "Militar", "Police"}, std::vector<int>(30, 10));
  Choose("Police");
  std::map<int, int> otherPoints;  // uniform -> points beyond the chosen 7 of each chunk
  for (size_t c = 0; c < chunks.size(); ++c) {
    int police = 0;
    for (int32_t id : Placed(c)) {
      ASSERT_GT(id, 0);
      police += id / 100 == 4;
      if (id / 100 != 4) ++otherPoints[id / 100];
    }
    EXPECT_GE(police, 7);
  }
  EXPECT_EQ(otherPoints.size(), 1u) << "only Militar beside Police";
  EXPECT_LT(otherPoints[2], 90) << "some of the 90 remaining points got the Police piece again";
  // The second Police entry is still kept among the others, with Militar.
  ASSERT_EQ(spawner->Uniforms().size(), 2u);
  EXPECT_EQ(spawner->Uniforms()[0].type, "Militar");
  EXPECT_EQ(spawner->Uniforms()[1].type, "Police");
}

TEST_F(CollectableSpawnerTest, TheGatheredUniformsAreKeptAcrossChoices) {
  Build({"FireFighter", "Militar", "Police"}, {3});
  Choose("FireFighter");
  ASSERT_EQ(spawner->Uniforms().size(), 2u);
  Choose("Militar");
  // The first Militar entry is now the one kept from the first choice; FireFighter, Police, and the
  // three of the second gathering minus one Militar stay.
  std::vector<std::string> types;
  for (const auto& u : spawner->Uniforms()) types.push_back(u.type);
  EXPECT_EQ(types, (std::vector<std::string>{"Police", "FireFighter", "Militar", "Police"}));
}

TEST_F(CollectableSpawnerTest, BrokenSceneDataIsReportedBeforeAnythingIsPlaced) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::vector<int>>> uniforms;  // none: the fixture's catalogue
    std::vector<std::string> offered;
    std::string chosen;
    std::string error;
  } cases[] = {
      {"one type offered", {}, {"Police", "Police"}, "Police",
       "CollectableSpawner 'Spawner': the scene's selectors offer 1 uniform type(s); at least two are needed; "
       "nothing is placed"},
      {"no selector", {}, {}, "Police",
       "CollectableSpawner 'Spawner': the scene's selectors offer 0 uniform type(s); at least two are needed; "
       "nothing is placed"},
      {"chosen not offered", {}, {"Police", "Militar"}, "FireFighter",
       "CollectableSpawner 'Spawner': the chosen uniform 'FireFighter' is not offered by any selector; nothing is "
       "placed"},
      {"selector type not in the catalogue", {}, {"Police", "Nurse"}, "Police",
       "CollectableSpawner 'Spawner': selector 'Card Nurse' offers 'Nurse', which the uniforms catalogue does not "
       "list; nothing is placed"},
      {"an other uniform with fewer pieces", {}, {"Police", "Paramedic"}, "Police",
       "CollectableSpawner 'Spawner': uniform 'Paramedic' has 3 items, fewer than the 4 of the chosen uniform "
       "'Police'; nothing is placed"},
      {"chosen uniform without pieces", {{"Police", {}}, {"Militar", {201}}}, {"Police", "Militar"}, "Police",
       "CollectableSpawner 'Spawner': the chosen uniform 'Police' has no items; nothing is placed"},
      {"a piece unknown to the inventory", {{"Police", {401, 402}}, {"Militar", {201, 299}}}, {"Police", "Militar"},
       "Police",
       "CollectableSpawner 'Spawner': item 1 of uniform 'Militar' (uuid 299) is not in the inventory catalogue; "
       "nothing is placed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.uniforms.empty()) WriteDefaultUniforms();
    else WriteUniforms(c.uniforms);
    Restart();
    Build(c.offered, {3, 3});
    Choose(c.chosen);
    // Only the spawner's own report (the catalogue reports its unknown uuid when it loads, too).
    std::vector<std::string> reports;
    for (const std::string& e : Errors())
      if (e.starts_with("CollectableSpawner")) reports.push_back(e);
    EXPECT_EQ(reports, std::vector<std::string>{c.error});
    EXPECT_EQ(PlacedCount(), 0u);
    EXPECT_TRUE(spawner->Uniforms().empty()) << "nothing gathered either";
  }
}

TEST_F(CollectableSpawnerTest, PiecesWithoutATemplateOrACatalogueAreReported) {
  WriteItems({{1, 4}, {2, 4}, {3, 3}, {4, 4}}, /*withTemplate=*/false);
  Build({"Police", "Militar"}, {3});
  Choose("Police");
  EXPECT_EQ(Errors(), std::vector<std::string>{"CollectableSpawner 'Spawner': item 0 of uniform 'Police' (uuid 401) "
                                               "has no template; nothing is placed"});
  EXPECT_EQ(PlacedCount(), 0u);

  std::filesystem::remove(m_root / "Uniforms Data.asset.json");
  Restart();
  Build({"Police", "Militar"}, {3});
  Choose("Police");
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"CollectableSpawner 'Spawner': there is no UniformsData asset; nothing is placed"});
}

TEST_F(CollectableSpawnerTest, AnEventWithoutAUniformTypeIsReportedAndIgnored) {
  Build({"Police", "Militar"}, {3});
  EventManager::Instance()->RaiseEvent(kEvent, int32_t{4}, "UniformType");
  EXPECT_EQ(Errors(), std::vector<std::string>{"CollectableSpawner 'Spawner': event 'UniformSelected' does not carry "
                                               "a uniform type (a StringEvent)"});
  EXPECT_EQ(PlacedCount(), 0u);
}

}  // namespace
}  // namespace kitout::test
