// The pieces that bring a mini-game into the scene and frame its life: the spawner of the chosen
// mini-game, the spawner of templates in turn, taking control from the player, and the manager base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "minigames/BaseMiniGameController.h"
#include "minigames/DispatchNamedEvent.h"
#include "minigames/MiniGameSpawner.h"
#include "minigames/MiniGamesDataAsset.h"
#include "minigames/MinigameManager.h"
#include "minigames/MinigameSpawner.h"
#include "minigames/TruckOnFireMinigame.h"
#include "platform/physics/Collider.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/script/ActionList.h"
#include "platform/script/BuiltinActions.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterAnimator.h"
#include "platform/script/EventDispatcher.h"
#include "support/MinigameFixture.h"

namespace kitout::test {
namespace {

// Checks the parts that place mini-games and frame them, driven by two channels: the caller text
// on the EventManager and named events on the EventDispatcher. Most tests add a component to an
// inactive object, fill in its fields and only then activate it, so that it starts with its event
// names known. They then raise or dispatch an event and look at the scene, the player or the
// recorded calls without waiting for a frame. Destroying an object does need a step before its
// subscriptions are checked.
class MiniGameSessionTest : public MinigameFixture {
 protected:
  void SetUp() override {
    MinigameFixture::SetUp();
    SceneObject::Create("Events")->AddComponent<EventManager>();
  }
  std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    // An object being destroyed can still be listed until its removal completes, so it is left
    // out. The tests read the last name as the newest object, which relies on new roots being
    // listed at the end.
    for (SceneObject* o : engine().Scenes().ActiveScene()->RootObjects())
      if (!o->IsDestroying()) names.push_back(o->Name());
    return names;
  }
};

TEST_F(MiniGameSessionTest, TheChosenMiniGameIsPlacedAheadOfTheSpawnerWhenItsCallerTextIsAnnounced) {
  SceneObject* spawnerObject = Inactive("Spawner");
  auto* spawner = spawnerObject->AddComponent<MiniGameSpawner>();
  spawner->miniGameCallerTextSetEventName = "OnCallerText";
  EXPECT_EQ(spawner->positionOffset, glm::vec3(0, 0, 25));
  spawnerObject->GetTransform()->SetPosition({10, 0, 100});
  spawnerObject->GetTransform()->SetEulerAngles({0, 90, 0});
  spawnerObject->SetActive(true);

  // The event name is right but no mini-game has been chosen. The single warning shows that the
  // spawner did hear the event and declined to place anything.
  EventManager::Instance()->RaiseEvent("OnCallerText", std::string("ignored"), "CallerText");
  EXPECT_EQ(spawnerObject->GetTransform()->ChildCount(), 0u) << "nothing chosen yet: nothing placed";
  EXPECT_EQ(log().Messages(LogLevel::Warning).size(), 1u);

  // The choice itself raises the event, so the child is there as soon as this call returns.
  MiniGamesDataAsset::Instance()->SetCurrentMiniGame("Police");  // raises the caller text
  ASSERT_EQ(spawnerObject->GetTransform()->ChildCount(), 1u);
  Transform* placed = spawnerObject->GetTransform()->GetChild(0);
  EXPECT_EQ(placed->Owner()->Name(), "Spawned A");
  EXPECT_EQ(placed->LocalPosition(), glm::vec3(0, 0, 25)) << "the offset replaces the template's own position";
  // 25 units along the spawner's local depth axis, which the turn points along world +x.
  const glm::vec3 world = placed->Position();
  // The x position is 10 + 25 = 35 and z stays at 100. The turn is computed in floating point,
  // hence the tolerance.
  EXPECT_NEAR(world.x, 35.0f, 1e-4f);
  EXPECT_NEAR(world.z, 100.0f, 1e-4f);

  MiniGamesDataAsset::Instance()->SetCurrentMiniGame("Police");
  // The earlier mini-game stays in place: a new choice adds a child and does not replace the
  // first.
  ASSERT_EQ(spawnerObject->GetTransform()->ChildCount(), 2u);
  EXPECT_EQ(spawnerObject->GetTransform()->GetChild(1)->Owner()->Name(), "Spawned B");
}

TEST_F(MiniGameSessionTest, TemplatesArePlacedInTurnOnTheirEventAndAnEmptySlotStillTakesItsTurn) {
  SceneObject* o = Inactive("Spawner");
  auto* spawner = o->AddComponent<MinigameSpawner>();
  MinigameSpawner::MiniGameData entry;
  entry.spawnEventName = "spawn";
  // The third template has an empty name. It places nothing but still uses up one turn.
  entry.templates = {{"Session/A"}, {"Session/B"}, {""}, {"Session/C"}};
  MinigameSpawner::MiniGameData other;
  other.spawnEventName = "other";
  other.templates = {{"Session/C"}};
  // The list holds copies of the two entries, so their turns must be read through the spawner and
  // not through these locals.
  spawner->miniGames = {entry, other};
  o->SetActive(true);
  EventDispatcher* events = EventDispatcher::Instance();
  std::vector<std::string> placed;
  for (int i = 0; i < 6; ++i) {
    const size_t before = RootNames().size();
    events->Dispatch("spawn");
    const std::vector<std::string> now = RootNames();
    // The number of roots tells a placement from an empty turn. Without that check the empty slot
    // would report the name of the previous object again.
    placed.push_back(now.size() > before ? now.back() : "-");
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"Spawned A", "Spawned B", "-", "Spawned C", "Spawned A", "Spawned B"}));
  // Six dispatches over four slots use indices 0, 1, 2, 3, 0, 1, so slot 2 comes next.
  EXPECT_EQ(spawner->miniGames[0].CurrentMiniGameIndex(), 2);
  EXPECT_EQ(spawner->miniGames[1].CurrentMiniGameIndex(), 0) << "each entry keeps its own turn";
  EXPECT_EQ(RootNames().back(), "Spawned B");
  events->Dispatch("other");
  EXPECT_EQ(RootNames().back(), "Spawned C");
}

// Adds a player on a ground that is long in z, the direction it runs, so that the tests can
// compare its movement before and after control is taken. The ten frames at the end of SetUp run
// before any test acts. The pointers are not owned and dangle once the player is destroyed.
class TakeControlTest : public MiniGameSessionTest {
 protected:
  void SetUp() override {
    MiniGameSessionTest::SetUp();
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->GetTransform()->SetLocalScale({20, 1, 200});
    ground->AddComponent<BoxCollider>();
    SceneObject* p = SceneObject::Create("Player");
    p->GetTransform()->SetPosition({0, 1, 0});
    controller = p->AddComponent<CharacterController>();
    player = p->AddComponent<PlayerCharacter>();
    animator = p->AddComponent<CharacterAnimator>();
    Step(10);
  }
  // The player is steered forward by its input, as the runner is.
  void Run() {
    ScriptedInput::Of(engine()).Axis("Vertical", 1.0f, At::Time(0.0));
    Step(10);
  }
  CharacterController* controller = nullptr;
  PlayerCharacter* player = nullptr;
  CharacterAnimator* animator = nullptr;
};

TEST_F(TakeControlTest, TheStartEventTakesControlAndThePlayerStaysWhereItIs) {
  SceneObject* o = Inactive("Mini Game");
  auto* game = o->AddComponent<BaseMiniGameController>();
  game->miniGameInitEventName = "MiniGameStart";
  o->SetActive(true);
  Run();
  const float before = player->GetTransform()->Position().z;
  // Without proof of movement here, standing still later would say nothing about the mini-game.
  EXPECT_GT(before, 0.5f) << "the runner moves before the mini-game";

  // The checks follow with no frame between, so control has to be taken inside the dispatch.
  EventDispatcher::Instance()->Dispatch("MiniGameStart");
  EXPECT_FALSE(player->Enabled());
  EXPECT_FALSE(player->IsControllable());
  EXPECT_FALSE(animator->Enabled());
  EXPECT_FALSE(controller->Enabled());
  const glm::vec3 at = player->GetTransform()->Position();
  // The forward input is still applied, and 60 more frames leave time for a fall. An unchanged
  // position therefore rules out both steering and gravity.
  Run();
  Step(60);
  EXPECT_EQ(player->GetTransform()->Position(), at) << "no longer steered, no longer falling";
  EXPECT_FALSE(player->Enabled()) << "nothing gives control back";

  Object::Destroy(o);
  // Destruction completes during the step, and only after it is the subscription expected to be
  // gone.
  Step();
  EXPECT_EQ(EventDispatcher::Instance()->SubscriberCount("MiniGameStart"), 0u);
}

TEST_F(TakeControlTest, TheTruckFireDoesNotListenToTheStartEvent) {
  SceneObject* o = Inactive("Truck");
  auto* truck = o->AddComponent<TruckOnFireMinigame>();
  truck->miniGameInitEventName = "MiniGameStart";
  o->SetActive(true);  // disables itself: no animator (logged)
  EXPECT_EQ(EventDispatcher::Instance()->SubscriberCount("MiniGameStart"), 0u);
  EventDispatcher::Instance()->Dispatch("MiniGameStart");
  // The event reached no subscriber, so the player keeps its control although the truck has the
  // same event name set.
  EXPECT_TRUE(player->Enabled());
  EXPECT_TRUE(controller->Enabled());
  Object::Destroy(o);
  Step();
}

TEST_F(TakeControlTest, WithoutAPlayerTheStartEventDoesNothing) {
  Object::Destroy(player->Owner());
  // The player has to be really gone before the dispatch, otherwise the mini-game could still find
  // it.
  Step();
  SceneObject* o = Inactive("Mini Game");
  o->AddComponent<BaseMiniGameController>()->miniGameInitEventName = "go";
  o->SetActive(true);
  EventDispatcher::Instance()->Dispatch("go");
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// A manager that records its hooks.
class RecordingManager : public MinigameManager {
 public:
  // Not owned. It must be set before the object is activated, because Initialize already writes
  // through it, and the vector must outlive the manager's hooks.
  std::vector<std::string>* calls = nullptr;
  void ProgressChanged(SceneObject* invoker) override {
    calls->push_back(std::string("progress:") + (invoker ? invoker->Name() : "none"));
  }
  void GameStarted() override { calls->push_back("started"); }
  // Records whether the flag was already up when the hook ran, so the expected text "ended(flag)"
  // fixes that order: flag first, hook second.
  void GameEnded() override { calls->push_back(GameEndedFlag() ? "ended(flag)" : "ended"); }
  void Initialize() override { calls->push_back("init"); }
};

TEST_F(MiniGameSessionTest, TheManagerTurnsNamedEventsIntoHooksAndAnnouncesStartAndEnd) {
  std::vector<std::string> calls;
  EventDispatcher* events = EventDispatcher::Instance();
  SceneObject* o = Inactive("Manager");
  auto* m = o->AddComponent<RecordingManager>();
  m->calls = &calls;
  m->startMiniGameEventName = "start";
  m->endMiniGameEventName = "end";
  m->progressChangedEventName = "progress";
  m->onCompleteOrRewardWindowClosed = "closed";
  m->onGameStartedEventName = {"started-1", "started-2"};
  m->onGameEndedEventName = {"ended-1"};
  auto* endList = SceneObject::Create("End Actions")->AddComponent<ActionList>();
  // Both lists write to the same vector as the hooks, so their place in the sequence can be
  // checked. They hold no actions and finish within the dispatch that runs them.
  endList->onFinish.AddListener([&] { calls.push_back("end actions"); });
  auto* closedList = SceneObject::Create("Closed Actions")->AddComponent<ActionList>();
  closedList->onFinish.AddListener([&] { calls.push_back("closed actions"); });
  m->gameEndedActions = endList;
  m->onCompletedOrRewardWindowClosedActions = closedList;
  for (const char* name : {"started-1", "started-2", "ended-1"})
    events->Subscribe(name, nullptr, [&calls, name](SceneObject* invoker) {
      // The name is captured by value because the loop variable changes, while the vector is
      // shared by reference.
      calls.push_back(std::string(name) + ":" + (invoker ? invoker->Name() : "none"));
    });
  o->SetActive(true);
  // Activation calls Initialize and nothing else: no start is announced until the start event
  // comes.
  EXPECT_EQ(calls, std::vector<std::string>{"init"});

  SceneObject* caller = SceneObject::Create("Caller");
  events->Dispatch("start", caller);
  EXPECT_FALSE(m->GameEndedFlag());
  events->Dispatch("progress", caller);
  events->Dispatch("end", caller);
  EXPECT_TRUE(m->GameEndedFlag());
  events->Dispatch("closed", caller);
  events->Dispatch("start", caller);  // starts may repeat
  // A new start lowers the flag again, so the flag describes the current round and not whether a
  // round ever ended.
  EXPECT_FALSE(m->GameEndedFlag());
  // A start runs its hook and then its announcements in list order; an end adds its action list
  // after them. Announcements carry the manager's own object, while progress passes on the caller.
  // The closed event runs its list without a hook.
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "started", "started-1:Manager", "started-2:Manager",
                                             "progress:Caller", "ended(flag)", "ended-1:Manager", "end actions",
                                             "closed actions", "started", "started-1:Manager",
                                             "started-2:Manager"}));

  Object::Destroy(o);
  Step();
  // The four names the manager listened to are checked, not the announcements, to which this test
  // itself is still subscribed.
  for (const char* name : {"start", "end", "progress", "closed"})
    EXPECT_EQ(events->SubscriberCount(name), 0u) << name;
}

TEST_F(MiniGameSessionTest, TheEventSenderRaisesItsNameWithItsObject) {
  SceneObject* o = SceneObject::Create("Sender");
  auto* sender = o->AddComponent<DispatchNamedEvent>();
  sender->eventName = "go";
  SceneObject* got = nullptr;
  EventDispatcher::Instance()->Subscribe("go", nullptr, [&](SceneObject* invoker) { got = invoker; });
  sender->Dispatch();
  // The receiver gets the object that holds the component, so it can tell which sender raised the
  // event.
  EXPECT_EQ(got, o);
}

}  // namespace
}  // namespace kitout::test
