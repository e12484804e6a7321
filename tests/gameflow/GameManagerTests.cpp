// The game loop: the phase flags, the single win-or-loss decision and the callbacks of each phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameflow/GameManager.h"
#include "gameflow/LevelsManager.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

// Drives the game loop by calling its phase methods directly and notes each callback in `calls`,
// so order and number can be checked together. The first PlayerWon call after a start decides the
// game, and later ones are ignored until StartGameLoop or StarGamePlay arms it again. A win also
// goes through the LevelsManager, which raises the level counter before the win callbacks run. The
// phase flags are static, so they can be read without a manager and stay set when a scene is
// replaced.
class GameManagerTest : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    levels = SceneObject::Create("Levels")->AddComponent<LevelsManager>();
    game = SceneObject::Create("Game")->AddComponent<GameManager>();
    Record(game->OnGameLoopStart, "loop");
    Record(game->OnGamePlayStart, "play");
    Record(game->OnGamePlayEnd, "end");
    Record(game->OnPlayerLose, "lose");
    // Writes down the level at the moment of the call, which shows whether the counter was raised
    // before or after the win callbacks.
    game->OnPlayerWon.AddListener([this] { calls.push_back("won at " + std::to_string(LevelsManager::CurrentLevel())); });
  }
  void Record(CallbackList<>& list, std::string name) {
    // The name is captured by value, because the listener runs long after this parameter is gone.
    list.AddListener([this, name] { calls.push_back(name); });
  }
  static std::vector<bool> Flags() {
    return {GameManager::GameLoopStarted(), GameManager::GamePlayStarted(), GameManager::GamePlayEnded()};
  }
  size_t EndingLines() {
    size_t n = 0;
    // Each comparison adds 0 or 1. The line is logged once for each decision, so the count shows
    // how many calls were accepted.
    for (const std::string& m : log().Messages()) n += m == "Ending Game";
    return n;
  }
  LevelsManager* levels = nullptr;
  GameManager* game = nullptr;
  std::vector<std::string> calls;
};

TEST_F(GameManagerTest, PhasesSetTheFlagsAsTheyAreEntered) {
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false}));
  game->StartGameLoop();
  EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
  game->StarGamePlay();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, false}));
  game->EndGamePlay();
  // EndGamePlay runs its callbacks but leaves the flags as they were; the third flag is set only
  // by the decision that follows.
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, false}));
  game->PlayerWon(false);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true}));
  game->StartGameLoop();  // re-arms from the decided state
  EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(calls, (std::vector<std::string>{"loop", "play", "end", "lose", "loop"}));
  // The log line comes after the callbacks of the loop start.
  std::vector<std::string> info = log().Messages(LogLevel::Info);
  EXPECT_EQ(std::count(info.begin(), info.end(), "Starting game loop"), 2);
}

TEST_F(GameManagerTest, TheFirstDecisionStandsUntilTheLoopOrGameplayStartsAgain) {
  struct Case {
    const char* name;
    bool first;
    std::vector<std::string> calls;
    float level;
  };
  const Case cases[] = {
      {"a loss then a win", false, {"play", "lose"}, 0.0f},
      {"a win then a loss", true, {"play", "won at 1"}, 1.0f},
  };
  for (const Case& c : cases) {
    // The counter and the logs are cleared for each case, while the decision of the case before is
    // lifted by StarGamePlay.
    SetNumber("CurrentLevel", 0.0f);
    calls.clear();
    log().Clear();
    game->StarGamePlay();
    game->PlayerWon(c.first);
    game->PlayerWon(!c.first);
    // Repeated, so the test also covers a third call. For a loss first, the level stays at 0
    // although two wins follow; for a win first, it stops at 1.
    game->PlayerWon(!c.first);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(Number("CurrentLevel"), c.level) << c.name;
    EXPECT_EQ(EndingLines(), 1u) << c.name;
  }
}

TEST_F(GameManagerTest, AWinAdvancesTheCounterByOneBeforeTheWinCallbacksRun) {
  SetNumber("CurrentLevel", 4.0f);
  int changed = 0;
  levels->onLevelChanged.AddListener([&] { ++changed; });
  game->StarGamePlay();
  game->PlayerWon(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"play", "won at 5"}));
  EXPECT_EQ(changed, 1);
  // EndGamePlay does not decide anything: after a new start a win still counts.
  game->StartGameLoop();
  // Gameplay is never started here: StartGameLoop alone arms the decision, so the win takes the
  // counter from 5 to 6.
  game->EndGamePlay();
  game->PlayerWon(true);
  EXPECT_EQ(Number("CurrentLevel"), 6.0f);
  EXPECT_EQ(EndingLines(), 2u);
}

TEST_F(GameManagerTest, AWinWithoutALevelsManagerIsReportedAndTheWinCallbacksStillRun) {
  Object::Destroy(levels->Owner());
  // Lets the destruction take effect, so that the game manager really finds no levels manager.
  Step();
  game->StarGamePlay();
  game->PlayerWon(true);
  // Without a levels manager the current level reads as 0, and the win is still announced.
  EXPECT_EQ(calls, (std::vector<std::string>{"play", "won at 0"}));
  EXPECT_EQ(log().Messages(LogLevel::Error),
            std::vector<std::string>{"GameManager: no LevelsManager in the scene; the level counter is not advanced"});
}

TEST_F(GameManagerTest, TheFlagsOutliveTheSceneButNotTheRun) {
  game->StarGamePlay();
  game->PlayerWon(false);
  // The next scene has no game manager, so flags that are still set there can only come from the
  // earlier one.
  engine().Scenes().RegisterSceneBuilder("Next", [](Scene& s) { SceneObject::CreateInScene("Thing", &s); });
  ASSERT_TRUE(engine().Scenes().LoadScene("Next"));
  // The scene change is deferred, so it has to be flushed before the checks. After it, `game` must
  // not be used.
  engine().FlushDeferred();
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true}));  // still decided in the next scene

  NextRun();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false}));
  auto* fresh = SceneObject::Create("Game")->AddComponent<GameManager>();
  int lost = 0;
  fresh->OnPlayerLose.AddListener([&] { ++lost; });
  fresh->PlayerWon(false);  // armed in the new run without a start
  EXPECT_EQ(lost, 1);
}

// Records whether it has started, for the end-of-frame callback to look at.
class StartProbe final : public Component {
 public:
  bool started = false;

 protected:
  void Start() override { started = true; }
};

TEST_F(GameManagerTest, CreationStartAndEndOfTheStartFrameRunTheirCallbacksOnce) {
  std::vector<std::string> order;
  SceneObject* object = SceneObject::Create("Level Game");
  // Declared outside the block and captured by reference, because the listener is written before
  // the probe exists and reads it only when called.
  StartProbe* probe = nullptr;
  {
    // While the batch is open, the manager's awake step waits. Without it, that step would run
    // inside AddComponent, before the OnAwake listener could be added.
    Engine::ConstructionBatch batch(engine());
    auto* manager = object->AddComponent<GameManager>();
    manager->OnAwake.AddListener([&] { order.push_back("awake"); });
    manager->OnStart.AddListener([&] { order.push_back("start"); });
    // Runs after the start steps of the whole frame. The probe is added later than the manager, so
    // finding it started shows that the callback waited for it.
    manager->OnAfterStart.AddListener([&] { order.push_back(probe->started ? "after start, probe started" : "too early"); });
    // Added after the game manager: it starts after it, in the same frame.
    probe = SceneObject::Create("Probe")->AddComponent<StartProbe>();
  }
  EXPECT_EQ(order, std::vector<std::string>{"awake"});
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"awake", "start", "after start, probe started"}));
  Step(3);
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(GameManagerTest, DesignersWireThePhasesInContent) {
  // Scene data calls the operations through the registry, as buttons and action lists do.
  const TypeInfo* type = TypeRegistry::Default().Find("GameManager");
  ASSERT_NE(type, nullptr);
  PersistentCall call;
  // The target is the scene object, not the component; the type name picks the component on it,
  // and the method is then found by name.
  call.target = Ref<Object>(game->Owner());
  call.componentType = "GameManager";
  call.method = "PlayerWon";
  call.argument = Value(true);
  CallbackList<> button;
  button.AddPersistentCall(call);
  game->StarGamePlay();
  button.Invoke();
  // The stored argument `true` arrives as a win, which moves the counter from 0 to 1.
  EXPECT_EQ(Number("CurrentLevel"), 1.0f);
}

}  // namespace
}  // namespace kitout::test
