// Triggers: each kind of source fires its action lists on the right target, conditions gate the
// firing, and a disabled trigger stops listening.
#include <gtest/gtest.h>

#include "ScriptTestActions.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalVariables.h"
#include "platform/script/Trigger.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Fires triggers from scripted input, physics contacts, variable changes and direct calls, and
// checks when and on which object their lists run. MakeTrigger puts the recording list on an
// object of its own, so the name in a journal line is the target of the firing and not the holder
// of the list. Each line ends in "@" and the frame number, which lets a test check the timing by
// comparing text. The lists write through a pointer to the fixture's journal, so that one journal
// collects the lines of all triggers in a test.
class TriggerTest : public EngineFixture {
 protected:
  // A trigger on `object` (a new "Trigger" object when none) with one source and a recording list.
  template <class I>
  Trigger* MakeTrigger(I igniter, SceneObject* object = nullptr) {
    if (!object) object = SceneObject::Create("Trigger");
    auto* list = SceneObject::Create("Actions")->AddComponent<ActionList>();
    // A recording action with no frames finishes at once, so each firing leaves exactly one line.
    list->actions = Sequence({{&journal, "fired"}});
    Engine::ConstructionBatch batch(engine());  // every field set before OnEnable, as content does
    auto* trigger = object->AddComponent<Trigger>();
    // The igniter is moved in with its settings already made; changing the caller's copy
    // afterwards has no effect on the trigger.
    trigger->igniters.emplace_back(std::move(igniter));
    trigger->actions.push_back(list);
    return trigger;
  }
  Journal journal;
};

TEST_F(TriggerTest, OnStartFiresOnceOnTheTriggersObject) {
  MakeTrigger(IgniterStart{});
  EXPECT_TRUE(journal.lines.empty()) << "before the first frame";
  Step(3);
  // Three frames pass but there is one line: the start source fires in frame 1 and not again.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fired on Trigger@1"}));
}

TEST_F(TriggerTest, KeyAndButtonSourcesFireInTheFramesOfTheirState) {
  struct Case {
    IgniterInputState state;
    std::vector<std::string> expected;
  };
  // E is held from frame 2 for two frames, so it goes down in 2, counts as held in 2 and 3, and is
  // up in 4.
  const Case cases[] = {
      {IgniterInputState::Down, {"fired on Trigger@2"}},
      {IgniterInputState::Up, {"fired on Trigger@4"}},
      {IgniterInputState::Held, {"fired on Trigger@2", "fired on Trigger@3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    journal.lines.clear();
    IgniterKey key;
    key.key = KeyCode::E;
    key.state = c.state;
    MakeTrigger(key);
    // Q is pressed in frame 6 as a distractor: a source that reacted to any key would add a line
    // there.
    ScriptedInput::Of(engine()).Hold(KeyCode::E, At::Frame(2), At::Frame(2)).Hold(KeyCode::Q, At::Frame(6), At::Frame(1));
    Step(8);
    EXPECT_EQ(journal.lines, c.expected);
    m_engine.reset();
    // A new engine starts its frames from 0 again and has none of the earlier triggers, so the
    // frame numbers in the table hold for each case.
    m_engine = std::make_unique<Engine>();
  }
  journal.lines.clear();
  IgniterMouseButton button;
  // The button source is used with its default settings, which fire in the frame where the click
  // goes down.
  MakeTrigger(button);
  ScriptedInput::Of(engine()).Click({10, 10}, At::Frame(3));
  Step(5);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fired on Trigger@3"}));
}

TEST_F(TriggerTest, ADisabledTriggerIsNotPolled) {
  IgniterKey key;
  Trigger* trigger = MakeTrigger(key);
  // The key source is left at its defaults, which listen for Space going down. The first tap falls
  // in the enabled time, the second in frame 4, after the trigger is switched off.
  ScriptedInput::Of(engine()).Tap(KeyCode::Space, At::Frame(2)).Tap(KeyCode::Space, At::Frame(4));
  Step(2);
  trigger->SetEnabled(false);
  Step(3);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fired on Trigger@2"}));
}

TEST_F(TriggerTest, ColliderEnteringFiresOnTheEnteringObjectWithItsTag) {
  auto* ground = SceneObject::Create("ground")->AddComponent<BoxCollider>();
  ground->SetSize({6, 1, 40});
  ground->GetTransform()->SetPosition({0, -0.5f, 10});
  auto add = [&](const char* name, float z, const char* tag) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition({0, 1, z});
    o->AddComponent<SphereCollider>()->SetIsTrigger(true);
    IgniterTriggerEnter enter;
    enter.tag = tag;
    MakeTrigger(enter, o);
  };
  add("AnyPickup", 3, "");
  add("PlayerOnly", 6, "Player");
  add("EnemyOnly", 9, "Enemy");
  auto* runner = SceneObject::Create("Runner")->AddComponent<CharacterController>();
  runner->Owner()->SetTag("Player");
  runner->GetTransform()->SetPosition({0, 1.01f, 0});
  for (int i = 0; i < 70; ++i) {
    // Each step moves 0.2 m ahead, up to 14 m in 70 steps and so past all three spheres; the small
    // downward part keeps the runner on the ground.
    runner->Move({0, -0.05f, 0.2f});
    Step(1, 0.02f);
  }
  // Being beyond z 10 means the sphere at 9 was crossed, so its silence comes from the tag and not
  // from the distance.
  ASSERT_GT(runner->GetTransform()->Position().z, 10.0f);
  // An empty tag accepts any object and "Player" matches the runner; "Enemy" does not, which
  // leaves two lines.
  ASSERT_EQ(journal.lines.size(), 2u);
  // The frame is cut off because the exact frame of contact depends on the physics. The target is
  // the runner that entered, not the object with the trigger.
  EXPECT_EQ(journal.lines[0].substr(0, journal.lines[0].find('@')), "fired on Runner");
  EXPECT_EQ(journal.lines[1].substr(0, journal.lines[1].find('@')), "fired on Runner");
}

TEST_F(TriggerTest, VariableChangeFiresForGlobalAndLocalVariablesUntilDisabled) {
  Variable level;
  level.name = "level";
  level.type = VariableType::Number;
  GlobalVariablesManager::Instance()->Define(level);
  IgniterVariableChange onGlobal;
  onGlobal.variable.name = "level";
  Trigger* global = MakeTrigger(onGlobal);

  SceneObject* chest = SceneObject::Create("Chest");
  auto* locals = chest->AddComponent<LocalVariables>();
  Variable open;
  open.name = "open";
  open.type = VariableType::Bool;
  locals->variables.push_back(open);
  IgniterVariableChange onLocal;
  onLocal.variable.scope = VariableScope::Local;
  onLocal.variable.name = "open";
  MakeTrigger(onLocal, chest);  // no object: the trigger's own

  GlobalVariablesManager::Instance()->Set("level", Value(2));
  locals->Set("open", Value(true));
  locals->Set("open", Value(true));  // unchanged: nothing
  global->SetEnabled(false);
  GlobalVariablesManager::Instance()->Set("level", Value(3));
  // Both lines carry frame 0: no step was made, so the lists ran inside the calls to Set. The
  // unchanged value and the change after disabling add nothing.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fired on Trigger@0", "fired on Chest@0"}));
}

TEST_F(TriggerTest, ConditionsGateTheFiring) {
  Trigger* trigger = MakeTrigger(IgniterStart{});
  // The condition is added after the trigger exists but before the first frame, in time for the
  // start source to be held back by it.
  trigger->conditions.emplace_back(FixedCondition(false));
  Step(2);
  EXPECT_TRUE(journal.lines.empty());
  trigger->conditions[0] = FixedCondition(true);
  // A direct call goes through the same conditions and returns true now that they pass. With a
  // null target the list runs on the trigger's own object.
  EXPECT_TRUE(trigger->Fire(nullptr));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"fired on Trigger@2"}));
}

}  // namespace
}  // namespace kitout::test
