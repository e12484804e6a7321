// A level from the test content end to end: the road of the "Level" scene, the win that advances
// "CurrentLevel", and LoadNextLevel queueing and loading the next scene behind the fade, then the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameflow/GameManager.h"
#include "gameflow/LevelsManager.h"
#include "gameflow/RoadManager.h"
#include "minigames/MiniGamesData.h"
#include "platform/script/SceneTransition.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

class LevelFlowTest : public GameContentFixture {
 protected:
  void RunFade() { Step(80, 1.0f / 60.0f); }
  std::vector<std::string> loads;
  static size_t RoadLength() {
    RoadManager* road = RoadManager::instance.Get();
    return road ? road->Owner()->GetTransform()->ChildCount() : 0;
  }
};

TEST_F(LevelFlowTest, AWonLevelAdvancesTheCounterAndLoadsTheNextSceneBehindTheFadeThenTheMenu) {
  SetNumber("level", 3.0f);
  engine().Scenes().sceneLoaded.Add([this](Scene* s, LoadSceneMode) { loads.push_back(s->Name()); });
  LoadScene("Level");
  Step();
  ASSERT_NE(RoadManager::instance.Get(), nullptr);
  EXPECT_EQ(RoadLength(), 6u);  // five chunks of level 3, then the finish chunk
  EXPECT_EQ(RoadManager::GetFinishPosition().z, 70.0f);

  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  int won = 0;
  game->OnPlayerWon.AddListener([&] { ++won; });
  game->StartGameLoop();
  game->StarGamePlay();
  game->PlayerWon(true);
  game->PlayerWon(false);  // too late: the level is decided
  EXPECT_EQ(won, 1);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 1);

  Ref<GameManager> oldGame(game);
  game->LoadNextLevel();
  EXPECT_NE(FindObjectOfType<ColorFade>(), nullptr);
  EXPECT_EQ(SceneObject::Find("City Dressing"), nullptr);
  RunFade();
  EXPECT_EQ(loads, (std::vector<std::string>{"Level", "Level"}));
  EXPECT_NE(SceneObject::Find("City Dressing"), nullptr);  // the theme the catalogue chose
  EXPECT_EQ(RoadLength(), 6u);                             // a new road in the new scene
  EXPECT_FALSE(oldGame);  // the old scene's game manager is gone; a new one runs the new level
  ASSERT_NE(GameManager::Instance(), nullptr);
  // The decision outlives the scene load until the new level's loop starts.
  EXPECT_TRUE(GameManager::GamePlayEnded());
  GameManager::Instance()->StartGameLoop();
  EXPECT_FALSE(GameManager::GamePlayEnded());

  // The level's one scene was played: the next game is the menu.
  MiniGamesData::Instance()->LoadNextGame();
  RunFade();
  EXPECT_EQ(loads.back(), "Menu");
  EXPECT_NE(SceneObject::Find("Menu Root"), nullptr);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
}

TEST_F(LevelFlowTest, ALostLevelRestartsTheSameWayWithoutAdvancing) {
  LoadScene("Level");
  Step();
  GameManager* game = GameManager::Instance();
  int lost = 0;
  game->OnPlayerLose.AddListener([&] { ++lost; });
  game->StarGamePlay();
  game->PlayerWon(false);
  game->Restart();
  RunFade();
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 0);
  EXPECT_NE(SceneObject::Find("City Dressing"), nullptr);
}

}  // namespace
}  // namespace kitout::test
