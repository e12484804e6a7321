// The rule of a run end to end, on the test content under tests/data/uniforms: a road of five chunks
// with three lanes of spawn points, four uniform cards, and the player's runner steered by scripted
// input. Choosing a uniform fills the road; the runner collects pieces through the inventory; the
// third wrong piece loses the level once; in a second run the runner avoids wrong pieces, wins at the
// finish line, "CurrentLevel" advances, and LoadNextLevel loads the next scene behind the fade, then
// the menu when nothing is queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameflow/ChunkPlaceHolderController.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelsManager.h"
#include "minigames/MiniGamesData.h"
#include "platform/engine/Find.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/ItemPickup.h"
#include "support/GameContentFixture.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"
#include "uniforms/UniformsData.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 0.02f;

class RunTest : public GameContentFixture {
 protected:
  RunTest() { m_contentRoot = std::filesystem::path(KITOUT_TEST_DATA_DIR) / "uniforms"; }

  // Takes the level's scene as loaded (the first load, or the catalogue's behind the fade).
  void StartLevel() {
    Step(1, kFrame);
    game = GameManager::Instance();
    hero = FindObjectOfType<PlayerCharacterCustom>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(hero, nullptr);
    equipment = hero->GetComponent<CharacterEquipment>();
    game->OnPlayerLose.AddListener([this] { ++losses; });
    game->OnPlayerWon.AddListener([this] { ++wins; });
    game->StartGameLoop();
  }

  // Taps the card of `type` (the card's button calls DispatchSetUniformEvent).
  void Choose(const std::string& type) {
    for (UniformSelector* s : FindObjectsOfType<UniformSelector>())
      if (s->UniformType() == type) return s->DispatchSetUniformEvent();
    FAIL() << "no card for " << type;
  }

  // Each chunk's pieces in lane order (left, middle, right) as uuids.
  std::vector<std::vector<int32_t>> Road() const {
    std::vector<std::vector<int32_t>> road;
    for (ChunkPlaceHolderController* chunk : FindObjectsOfType<ChunkPlaceHolderController>()) {
      std::vector<int32_t> lanes;
      for (const Ref<Transform>& point : chunk->PlaceHolderSpawnPoints())
        for (Transform* piece : point->Children())
          if (auto* pickup = piece->Owner()->GetComponent<ItemPickup>()) lanes.push_back(pickup->item.uuid);
      road.push_back(lanes);
    }
    return road;
  }

  // Runs until the runner passes `untilZ` or the scene stops it, steering with the "Horizontal" axis toward the
  // lane of the next row of pieces that `wanted` accepts (a uuid), as a player would.
  template <class Wanted>
  void RunSteering(Wanted wanted, float untilZ, int maxFrames = 2000) {
    ScriptedInput& input = ScriptedInput::Of(engine());
    for (int frame = 0; frame < maxFrames; ++frame) {
      const glm::vec3 at = hero->GetTransform()->Position();
      if (at.z > untilZ || !hero->IsControllable()) return;
      // The nearest row of pieces still ahead; keep the lane when none wanted is there.
      float rowZ = 1e9f, targetX = at.x, bestDistance = 1e9f;
      for (ItemPickup* p : FindObjectsOfType<ItemPickup>()) {
        const glm::vec3 pos = p->GetTransform()->Position();
        if (pos.z > at.z - 0.2f && pos.z < rowZ - 0.5f) rowZ = pos.z, bestDistance = 1e9f;
        if (std::abs(pos.z - rowZ) < 0.5f && wanted(p->item.uuid) && std::abs(pos.x - at.x) < bestDistance) {
          bestDistance = std::abs(pos.x - at.x);
          targetX = pos.x;
        }
      }
      const float steer = std::clamp((targetX - at.x) * 2.0f, -1.0f, 1.0f);
      input.Axis("Horizontal", steer, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
      Step(1, kFrame);
    }
    FAIL() << "the runner did not reach z = " << untilZ;
  }

  int32_t Wrong(const std::string& chosen) const {
    return UniformsData::Instance()->CountOfWrongItems(chosen, equipment->Slots());
  }

  GameManager* game = nullptr;
  PlayerCharacterCustom* hero = nullptr;
  CharacterEquipment* equipment = nullptr;
  int losses = 0;
  int wins = 0;
};

TEST_F(RunTest, WrongPiecesLoseOnceThenACleanRunWinsAndGoesOn) {
  std::vector<std::string> loads;
  engine().Scenes().sceneLoaded.Add([&](Scene* s, LoadSceneMode) { loads.push_back(s->Name()); });
  LoadScene("Run");
  StartLevel();
  ASSERT_EQ(Road().size(), 5u);
  for (const auto& lanes : Road()) EXPECT_TRUE(lanes.empty()) << "nothing on the road before the choice";

  // Choosing Police fills each chunk's three lanes: two Police pieces and one of another uniform,
  // the same piece (head, torso, legs, feet, head) across a chunk.
  Choose("Police");
  const std::vector<std::vector<int32_t>> road = Road();
  ASSERT_EQ(road.size(), 5u);
  for (size_t c = 0; c < road.size(); ++c) {
    SCOPED_TRACE("chunk " + std::to_string(c));
    ASSERT_EQ(road[c].size(), 3u);
    const auto police = std::count_if(road[c].begin(), road[c].end(), [](int32_t id) { return id / 100 == 4; });
    EXPECT_EQ(police, 2);
    for (int32_t id : road[c]) EXPECT_EQ(id % 100, static_cast<int32_t>(c % 4) + 1);
  }

  // First run: the player runs into every wrong piece; the third loses the level, once.
  game->StarGamePlay();
  EXPECT_TRUE(hero->IsControllable());
  RunSteering([](int32_t id) { return id / 100 != 4; }, 35.0f);  // past the first two rows
  EXPECT_EQ(Wrong("Police"), 2);
  EXPECT_EQ(losses, 0);
  RunSteering([](int32_t id) { return id / 100 != 4; }, 55.0f);
  EXPECT_EQ(Wrong("Police"), 3);
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(GameManager::GamePlayEnded());
  EXPECT_FALSE(hero->IsControllable()) << "the scene stops the runner on a loss";
  const std::vector<std::string> info = log().Messages(LogLevel::Info);
  EXPECT_EQ(std::count(info.begin(), info.end(), "wrong piece"), 3);
  EXPECT_EQ(std::count(info.begin(), info.end(), "Ending Game"), 1);
  // A fourth wrong piece (picked up by hand) does not lose again.
  equipment->Equip(104);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 0);

  // Second run, after the restart behind the fade: the player keeps to right pieces and wins at the
  // finish line.
  game->Restart();
  Step(80, 1.0f / 60.0f);
  EXPECT_EQ(loads, (std::vector<std::string>{"Run", "Run"}));
  log().Clear();
  losses = wins = 0;
  StartLevel();
  Choose("Militar");
  game->StarGamePlay();
  RunSteering([](int32_t id) { return id / 100 == 2; }, 120.0f);
  EXPECT_GT(hero->GetTransform()->Position().z, 99.0f) << "stopped at the finish line";
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(Wrong("Militar"), 0);
  const std::vector<std::string> info2 = log().Messages(LogLevel::Info);
  EXPECT_EQ(std::count(info2.begin(), info2.end(), "right piece"), 5) << "one piece of each of the five rows";
  EXPECT_EQ(std::count(info2.begin(), info2.end(), "wrong piece"), 0);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
  EXPECT_FALSE(hero->IsControllable());

  // The next level: the catalogue queues the one scene and loads it behind the fade; after it,
  // nothing is queued and the menu loads.
  game->LoadNextLevel();
  Step(80, 1.0f / 60.0f);
  EXPECT_EQ(loads, (std::vector<std::string>{"Run", "Run", "Run"}));
  EXPECT_EQ(Road().size(), 5u) << "a new road";
  EXPECT_TRUE(Road()[0].empty()) << "not filled before the next choice";
  MiniGamesData::Instance()->LoadNextGame();
  Step(80, 1.0f / 60.0f);
  EXPECT_EQ(loads.back(), "Menu");
  EXPECT_NE(SceneObject::Find("Menu Root"), nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace kitout::test
