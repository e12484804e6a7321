// The per-uniform rotation of mini-games, persisted under "MiniGameIndex-" + the uniform type, and the
// caller-text announcement on the event bus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "minigames/ActionLoadNextMinigame.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/storage/StorageSystem.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

// Chooses mini-games through the shared data asset and checks what each choice leaves behind: the
// current mini-game, the position kept in storage and the text sent over the event bus. SetUp
// loads the game content and then makes a bus whose listener collects the announced texts for the
// tests to compare. The stored position names the entry to play next, so it outlives a run while
// the asset's current choice does not. A test that starts a new run makes the bus again before it
// chooses.
class MiniGameRotationTest : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    MakeBus();
  }
  // Kept apart from SetUp so that a test can call it again after NextRun. It replaces the bus
  // pointer but leaves the collected texts, which go on growing across runs.
  void MakeBus() {
    bus = SceneObject::Create("Events")->AddComponent<EventManager>();
    bus->RegisterForEvent<&MiniGameRotationTest::OnCallerText>("OnCallerText", this);
  }
  void OnCallerText(const BaseEvent& e) {
    // A different event type gives null here, and the assertion then leaves this handler before
    // the pointer is used, so nothing is collected. The text must also be found under the
    // "CallerText" key, because listeners may read either form.
    const auto* text = dynamic_cast<const StringEvent*>(&e);
    ASSERT_NE(text, nullptr);
    announced.push_back(text->argument);
    EXPECT_EQ(e.GenericParams().at("CallerText"), text->argument);
  }
  static int32_t Stored(const std::string& type) {
    // The default of -1 tells a type that was never stored from one whose next position is 0.
    return StorageSystem::Current()->Store().GetInt("MiniGameIndex-" + type, -1);
  }
  EventManager* bus = nullptr;
  std::vector<std::string> announced;
};

TEST_F(MiniGameRotationTest, ChoicesPlayTheListInTurnAndTheRotationContinuesAcrossLaunches) {
  MiniGamesDataAsset* asset = MiniGamesDataAsset::Instance();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->CurrentUniform(), nullptr);
  EXPECT_EQ(asset->CurrentMiniGameData(), nullptr);
  std::vector<std::string> played;
  std::vector<int32_t> stored;
  for (int i = 0; i < 4; ++i) {
    // With three entries the next position is (played + 1) modulo 3: nothing stored plays entry 0
    // and stores 1, then 1 stores 2, 2 wraps to 0, and the fourth choice plays entry 0 again.
    asset->SetCurrentMiniGame("Police");
    ASSERT_NE(asset->CurrentMiniGameData(), nullptr);
    played.push_back(asset->CurrentMiniGameData()->name);
    stored.push_back(Stored("Police"));
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Door Kick", "Bomb", "Chase", "Door Kick"}));
  EXPECT_EQ(stored, (std::vector<int32_t>{1, 2, 0, 1}));
  EXPECT_EQ(announced, (std::vector<std::string>{"Kick the door!", "Defuse the bomb!", "Catch the thief!", "Kick the door!"}));
  EXPECT_EQ(asset->CurrentUniform()->uniformType, "Police");
  EXPECT_EQ(asset->CurrentUniform()->Key(), "MiniGameIndex-Police");
  EXPECT_EQ(Stored("FireFighter"), -1);  // each type keeps its own position

  Step();  // committed at the end of the frame
  NextRun();
  MakeBus();
  asset = MiniGamesDataAsset::Instance();
  EXPECT_EQ(asset->CurrentMiniGameData(), nullptr);  // run-time state starts empty
  asset->SetCurrentMiniGame("Police");
  // The fourth choice of the earlier run stored 1, so this run opens with the second entry.
  EXPECT_EQ(asset->CurrentMiniGameData()->name, "Bomb");
  // A list of one plays its entry every time.
  asset->SetCurrentMiniGame("FireFighter");
  // With a single entry (0 + 1) modulo 1 is 0, so the position stays put.
  asset->SetCurrentMiniGame("FireFighter");
  EXPECT_EQ(asset->CurrentMiniGameData()->name, "Truck Fire");
  EXPECT_EQ(Stored("FireFighter"), 0);
}

TEST_F(MiniGameRotationTest, AStoredPositionBeyondTheListStartsTheRotationAgain) {
  // For a list of three, 3 is the first index past the end, 17 lies far beyond it and -2 lies
  // below it. Each restarts at entry 0 and stores 1.
  for (int32_t stale : {3, 17, -2}) {
    StorageSystem::Current()->Store().SetInt("MiniGameIndex-Police", stale);
    MiniGamesDataAsset::Instance()->SetCurrentMiniGame("Police");
    EXPECT_EQ(MiniGamesDataAsset::Instance()->CurrentMiniGameData()->name, "Door Kick") << stale;
    EXPECT_EQ(Stored("Police"), 1) << stale;
  }
}

TEST_F(MiniGameRotationTest, AnUnknownUniformTypeIsReportedAndChangesNothing) {
  MiniGamesDataAsset* asset = MiniGamesDataAsset::Instance();
  asset->SetCurrentMiniGame("Police");
  asset->SetCurrentMiniGame("Astronaut");
  EXPECT_EQ(asset->CurrentUniform()->uniformType, "Police");
  EXPECT_EQ(asset->CurrentMiniGameData()->name, "Door Kick");
  // One text, from the valid choice, shows that the refused one announced nothing.
  EXPECT_EQ(announced.size(), 1u);
  EXPECT_EQ(log().Messages(LogLevel::Error),
            std::vector<std::string>{"MiniGamesDataAsset: no mini-games for uniform type \"Astronaut\""});
}

TEST_F(MiniGameRotationTest, AMiniGameIsPlacedUnderItsParentOrAtTheSceneRoot) {
  MiniGamesDataAsset* asset = MiniGamesDataAsset::Instance();
  asset->SetCurrentMiniGame("Police");
  const MiniGamesDataAsset::MiniGameData* game = asset->CurrentMiniGameData();
  SceneObject* anchor = SceneObject::Create("Ahead");
  SceneObject* child = game->GetInstance(anchor->GetTransform());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetTransform()->Parent(), anchor->GetTransform());
  SceneObject* root = game->GetInstance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(root->Name(), "City Dressing");
  // A mini-game without a template places nothing.
  asset->SetCurrentMiniGame("Police");
  // The second choice has moved on from "Door Kick" to "Bomb", which has no template: the result
  // is null even with a parent given.
  EXPECT_EQ(asset->CurrentMiniGameData()->GetInstance(anchor->GetTransform()), nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{"Error: No prefab Exists to instantiate"});
}

TEST_F(MiniGameRotationTest, TheLoadNextMinigameActionFinishesAtOnce) {
  ActionLoadNextMinigame action;
  ActionContext context;
  EXPECT_TRUE(action.InstantExecute(context));
  EXPECT_NE(TypeRegistry::Default().Find("ActionLoadNextMinigame"), nullptr);
}

}  // namespace
}  // namespace kitout::test
