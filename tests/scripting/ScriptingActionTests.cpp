// The game's timing actions and named-event pieces, run in action lists and triggers on a fresh engine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/script/ActionList.h"
#include "platform/script/BuiltinActions.h"
#include "platform/script/EventDispatcher.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/Trigger.h"
#include "scripting/EventActions.h"
#include "scripting/TimingActions.h"
#include "support/GameFixture.h"

namespace kitout::test {
namespace {

class ScriptingTest : public GameFixture {
 protected:
  ActionList* MakeList(ActionSequence actions, const char* name = "List") {
    SceneObject* o = SceneObject::Create(name);
    auto* list = o->AddComponent<ActionList>();
    list->actions = std::move(actions);
    return list;
  }
  void DefineNumber(const char* name, float value) {
    Variable v;
    v.name = name;
    v.type = VariableType::Number;
    v.number = value;
    GlobalVariablesManager::Instance()->Define(v);
  }
  static VariableReference Global(const char* name) {
    VariableReference r;
    r.name = name;
    return r;
  }
  // Frames of 0.1 s stepped until the list stops running (at most `limit`); the count.
  int FramesUntilDone(ActionList* list, int limit = 200, float dt = 0.1f) {
    int frames = 0;
    while (list->IsRunning() && frames < limit) {
      Step(1, dt);
      ++frames;
    }
    return frames;
  }
};

// Each timed wait: its duration in seconds, with frames of 0.1 s, ends on the first frame whose game
// time is strictly past the stop time, plus one frame.
TEST_F(ScriptingTest, TimedWaitsEndOneFrameAfterTheGameTimePassesTheirStop) {
  DefineNumber("delay", 0.45f);
  DefineNumber("scale", 1.8f);
  DefineNumber("zero", 0.0f);
  struct Case {
    const char* what;
    Polymorphic<IAction> action;
    int frames;
  };
  ActionWaitForVariable byVariable;
  byVariable.variable = Global("delay");
  ActionWaitScalable scaled;
  scaled.variable = Global("scale");
  scaled.waitTime = 0.25f;
  ActionWaitScalable scaledByZero;
  scaledByZero.variable = Global("zero");
  scaledByZero.waitTime = 100.0f;
  ActionWaitForVariable emptyVariable;  // no variable: counts as 0
  ActionRandomWait fixedRandom;
  fixedRandom.waitTimeMin = 0.25f;
  fixedRandom.waitTimeMax = 0.25f;
  std::vector<Case> cases;
  // Stop times sit between frames, away from float rounding of the summed frame lengths.
  cases.push_back({"variable 0.45 s", byVariable, 6});  // 0.5 > 0.45 at frame 5, then one more
  cases.push_back({"0.25 x 1.8", scaled, 6});
  cases.push_back({"scaled by 0", scaledByZero, 2});           // a later frame, then one more
  cases.push_back({"empty variable", emptyVariable, 2});
  cases.push_back({"random in [0.25, 0.25]", fixedRandom, 4});  // 0.3 > 0.25
  for (Case& c : cases) {
    ActionSequence actions;
    actions.push_back(c.action);
    ActionList* list = MakeList(std::move(actions));
    ASSERT_TRUE(list->Execute());
    EXPECT_EQ(FramesUntilDone(list), c.frames) << c.what;
  }
}

TEST_F(ScriptingTest, TheVariableIsReadOnceAtTheStart) {
  DefineNumber("delay", 0.25f);
  ActionWaitForVariable wait;
  wait.variable = Global("delay");
  ActionList* list = MakeList({wait});
  list->Execute();
  Step(1, 0.1f);
  GlobalVariablesManager::Instance()->Set("delay", Value(100.0f));
  EXPECT_EQ(FramesUntilDone(list), 3);  // 0.3 s > 0.25 s at the third frame counted from the start, +1
}

TEST_F(ScriptingTest, ATimedWaitStandsStillAtTimeScaleZero) {
  ActionRandomWait wait;
  wait.waitTimeMin = 0.1f;
  wait.waitTimeMax = 0.1f;
  ActionList* list = MakeList({wait});
  list->Execute();
  Time::SetTimeScale(0.0f);
  Step(50, 0.1f);
  EXPECT_TRUE(list->IsRunning());
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(FramesUntilDone(list), 3);
}

TEST_F(ScriptingTest, RandomWaitsStayWithinTheirRange) {
  for (int i = 0; i < 20; ++i) {
    ActionRandomWait wait;  // defaults: [0.1, 1.5]
    ActionList* list = MakeList({wait});
    list->Execute();
    const int frames = FramesUntilDone(list, 100, 0.05f);
    EXPECT_GE(frames, 3);   // > 0.1 s: at least 0.15 s, + 1
    EXPECT_LE(frames, 32);  // > 1.5 s: at most 1.55 s, + 1
  }
}

TEST_F(ScriptingTest, WaitForNextFrameEndsAtTheEndOfTheFollowingFrame) {
  ActionLog log;  // a plain action after the wait, to see when the list goes on
  log.message.value = "after";
  ActionList* list = MakeList({ActionWaitForNextFrame{}, log});
  auto loggedAfter = [&] {
    for (const std::string& m : m_log->Messages())
      if (m.find("after") != std::string::npos) return true;
    return false;
  };
  list->Execute();
  EXPECT_TRUE(list->IsRunning());
  Step(1);
  EXPECT_TRUE(list->IsRunning());
  EXPECT_FALSE(loggedAfter());
  Step(1);
  EXPECT_FALSE(list->IsRunning());
  EXPECT_TRUE(loggedAfter());
}

class NamedEventTest : public ScriptingTest {
 protected:
  // A trigger on its own object with one receiver; its list records each target it ran on.
  Trigger* MakeReceiver(const char* name, const std::string& eventName, VariableReference store = {}) {
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    auto* list = o->AddComponent<ActionList>();
    struct Record : IAction {
      std::vector<SceneObject*>* seen = nullptr;
      bool InstantExecute(ActionContext& context) override {
        seen->push_back(context.Target());
        return true;
      }
    };
    Record record;
    record.seen = &targets[name];
    list->actions.push_back(record);
    auto* trigger = o->AddComponent<Trigger>();
    IgniterEventReceive receiver;
    receiver.eventName = eventName;
    receiver.storeInvoker = std::move(store);
    trigger->igniters.push_back(receiver);
    trigger->actions.push_back(Ref<ActionList>(list));
    o->SetActive(true);
    Step(1);  // Start subscribes
    return trigger;
  }
  std::map<std::string, std::vector<SceneObject*>> targets;
};

TEST_F(NamedEventTest, ReceiversFireWithTheInvokerAndStoreIt) {
  Variable v;
  v.name = "invoker";
  v.type = VariableType::Object;
  GlobalVariablesManager::Instance()->Define(v);
  MakeReceiver("A", "door", Global("invoker"));
  MakeReceiver("B", "door");  // no store: still fires
  MakeReceiver("C", "other");
  SceneObject* invoker = SceneObject::Create("Invoker");
  ActionDispatchEvent dispatch;
  dispatch.eventName = "door";
  ActionList* list = MakeList({dispatch});
  list->Execute(invoker);
  EXPECT_EQ(targets["A"], std::vector<SceneObject*>{invoker});
  EXPECT_EQ(targets["B"], std::vector<SceneObject*>{invoker});
  EXPECT_TRUE(targets["C"].empty());
  EXPECT_EQ(GlobalVariablesManager::Instance()->Get("invoker"), Value(static_cast<const Object*>(invoker)));
  // Nobody listens: nothing happens.
  EventDispatcher::Instance()->Dispatch("nobody", invoker);
  EXPECT_EQ(targets["A"].size(), 1u);
}

TEST_F(NamedEventTest, TheNameIsReadWhenSubscribingAndADestroyedTriggerNoLongerFires) {
  Trigger* a = MakeReceiver("A", "first");
  static_cast<IgniterEventReceive*>(a->igniters[0].Get())->eventName = "second";
  EventDispatcher::Instance()->Dispatch("second", nullptr);
  EXPECT_TRUE(targets["A"].empty());
  EventDispatcher::Instance()->Dispatch("first", nullptr);
  EXPECT_EQ(targets["A"].size(), 1u);
  Object::Destroy(a->Owner());
  Step(1);
  EventDispatcher::Instance()->Dispatch("first", nullptr);
  EXPECT_EQ(EventDispatcher::Instance()->SubscriberCount("first"), 0u);
}

TEST_F(NamedEventTest, DispatchFromAVariableAndCallMethods) {
  Variable v;
  v.name = "eventToRaise";
  v.type = VariableType::String;
  v.text = "bell";
  GlobalVariablesManager::Instance()->Define(v);
  MakeReceiver("A", "bell");
  ActionDispatchEventGlobalVariable dispatch;
  dispatch.eventName = Global("eventToRaise");
  std::vector<int> order;
  ActionCallMethodOnMainThread call;
  call.callMethods.AddListener([&] { order.push_back(1); });
  call.callMethods.AddListener([&] { order.push_back(2); });
  ActionList* list = MakeList({dispatch, call});
  SceneObject* target = list->Owner();
  list->Execute();
  EXPECT_EQ(targets["A"], std::vector<SceneObject*>{target});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace kitout::test
