// The package's own actions and conditions: branch, wait, variables, method calls, activation and
// running another list.
#include <gtest/gtest.h>

#include "ScriptTestActions.h"
#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"
#include "platform/script/BuiltinActions.h"
#include "platform/script/GlobalVariablesManager.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Its methods are called by name through the type registry; count tells how often, and on which
// object, a call arrived.
class Counter : public Component {
 public:
  int32_t count = 0;
  void Bump() { ++count; }
  void Add(int32_t n) { count += n; }
};

// Tests build a sequence, hand it to MakeList, start it with Execute and move the frames on with
// Step. The journal then holds what ran, on which object and in which frame, as in "after on
// List@2".
class BuiltinActionTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // ActionCallMethod finds the component by this name and the methods by theirs; one that is not
    // registered, like "Explode" below, ends in an error.
    TypeRegistry::Default().Class<Counter>("ScriptTestCounter").Method("Bump", &Counter::Bump).Method("Add", &Counter::Add);
  }
  ActionList* MakeList(ActionSequence actions, const char* name = "List") {
    auto* list = SceneObject::Create(name)->AddComponent<ActionList>();
    list->actions = std::move(actions);
    return list;
  }
  static Variable Number(const char* name, float v) {
    Variable var;
    var.name = name;
    var.type = VariableType::Number;
    var.number = v;
    return var;
  }
  // Leaves source empty, so an error about this reference starts without a location.
  static VariableReference Ref(const char* name) {
    VariableReference r;
    r.name = name;
    return r;
  }
  GlobalVariablesManager& globals() { return *GlobalVariablesManager::Instance(); }
  Journal journal;
};

TEST_F(BuiltinActionTest, BranchRunsTheChosenActionsStepwiseThenGoesOn) {
  struct Case {
    bool first, second;
    std::vector<std::string> expected;
  };
  // Both conditions must hold for the first sequence; one false is enough for the other. "then"
  // lasts two frames, so "then2" and "after" follow in frame 2, the same frame in which it ends.
  // The else path has nothing that takes time and is through within Execute, in frame 0.
  const Case cases[] = {
      {true, true, {"then begins on List@0", "then ends@2", "then2 on List@2", "after on List@2"}},
      {true, false, {"else on List@0", "after on List@0"}},
      {false, true, {"else on List@0", "after on List@0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second));
    journal.lines.clear();
    ActionBranch branch;
    branch.conditions.emplace_back(FixedCondition(c.first));
    branch.conditions.emplace_back(FixedCondition(c.second));
    branch.actions = Sequence({{&journal, "then", 2}, {&journal, "then2"}});
    branch.elseActions = Sequence({{&journal, "else"}});
    ActionSequence outer;
    outer.emplace_back(std::move(branch));
    outer.emplace_back(RecordAction(&journal, "after"));
    ActionList* list = MakeList(std::move(outer));
    list->Execute();
    Step(4);
    EXPECT_EQ(journal.lines, c.expected);
    EXPECT_FALSE(list->IsRunning());
    // The old engine goes before the new one is made, so two do not exist side by side. Frames
    // then count from 0 again, which the @ numbers of the next case rely on.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
  }
}

TEST_F(BuiltinActionTest, WaitCountsGameSecondsAndStandsStillAtTimeScaleZero) {
  ActionSequence actions = Sequence({{&journal, "a"}});
  ActionWait wait;
  wait.waitTime = 0.1f;
  actions.emplace_back(wait);
  actions.emplace_back(RecordAction(&journal, "b"));
  ActionList* list = MakeList(std::move(actions));
  Time::SetTimeScale(0.0f);
  list->Execute();
  // 20 steps of 0.02 s are four times the wait. Counted without the time scale, "b" would have
  // come in frame 5.
  Step(20, 0.02f);
  EXPECT_EQ(journal.lines.size(), 1u);
  Time::SetTimeScale(1.0f);
  Step(10, 0.02f);
  // Twenty frozen frames plus 0.1 / 0.02 = 5 running ones give frame 25.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a on List@0", "b on List@25"}));
}

TEST_F(BuiltinActionTest, SetVariableFromAConstantAnotherVariableOrArithmetic) {
  globals().Define(Number("score", 10));
  globals().Define(Number("bonus", 4));
  Variable tint;
  tint.name = "tint";
  tint.type = VariableType::Color;
  globals().Define(tint);
  struct Case {
    const char* variable;
    VariableOperation operation;
    // Either a constant with an empty reference, or an empty constant and the variable to take the
    // operand from.
    AnyProperty value;
    Value expected;
  };
  // The rows build on each other, so their order matters: score starts at 10, is set to 3, then 3
  // + 2.5 = 5.5, 5.5 * 2 = 11, 11 + bonus 4 = 15, and last it takes the 4 of bonus. The final two
  // digits of the colour text are its alpha, hex 80 = 128.
  const Case cases[] = {
      {"score", VariableOperation::Set, {Value(3), {}}, Value(3.0f)},
      {"score", VariableOperation::Add, {Value(2.5), {}}, Value(5.5f)},
      {"score", VariableOperation::Multiply, {Value(2), {}}, Value(11.0f)},
      {"score", VariableOperation::Add, {Value(), Ref("bonus")}, Value(15.0f)},
      {"score", VariableOperation::Set, {Value(), Ref("bonus")}, Value(4.0f)},
      {"tint", VariableOperation::Set, {Value("#ff000080"), {}}, Value(Color::FromBytes(255, 0, 0, 128))},
  };
  ActionSequence actions;
  for (const Case& c : cases) {
    ActionSetVariable set;
    set.variable = Ref(c.variable);
    set.operation = c.operation;
    set.value = c.value;
    actions.clear();
    actions.emplace_back(set);
    MakeList(std::move(actions))->Execute();
    EXPECT_EQ(globals().Get(c.variable), c.expected) << c.variable << " op " << static_cast<int>(c.operation);
  }
  // Checked here so that the exact error list below can hold just the three that follow.
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
  // A wrong type or a missing variable is reported and changes nothing.
  ActionSetVariable text;
  text.variable = Ref("score");
  // This text becomes the prefix of the error message; the other two actions have no source, so
  // theirs come without one.
  text.variable.source = "Level.scene.json#/objects/0/components/0/fields/actions/0/fields/variable";
  text.value.value = Value("many");
  ActionSetVariable missing;
  missing.variable = Ref("lives");
  ActionSetVariable addToColour;
  addToColour.variable = Ref("tint");
  addToColour.operation = VariableOperation::Add;
  addToColour.value.value = Value(1);
  actions.clear();
  actions.emplace_back(text);
  actions.emplace_back(missing);
  actions.emplace_back(addToColour);
  // Three failing actions in one list: each is reported, so a failure does not stop the ones after
  // it.
  MakeList(std::move(actions))->Execute();
  EXPECT_EQ(globals().Get("score"), Value(4.0f));
  EXPECT_EQ(log().Messages(LogLevel::Error),
            (std::vector<std::string>{
                "Level.scene.json#/objects/0/components/0/fields/actions/0/fields/variable: global variable 'score' is Number, "
                "it cannot hold a String",
                "no global variable 'lives'",
                "global variable 'tint' is Color and the operand a Number: only numbers add and multiply"}));
}

TEST_F(BuiltinActionTest, CompareVariable) {
  globals().Define(Number("level", 3));
  Variable title;
  title.name = "title";
  title.type = VariableType::String;
  title.text = "chief";
  globals().Define(title);
  struct Case {
    const char* variable;
    VariableComparison comparison;
    Value value;
    bool expected;
  };
  // Numbers are not cut to integers: 3 differs from 3.5 and is greater than 2.9. A text against a
  // number is unequal rather than converted, and an undefined variable does not even equal an
  // empty value.
  const Case cases[] = {
      {"level", VariableComparison::Equal, Value(3), true},      {"level", VariableComparison::Equal, Value(3.5), false},
      {"level", VariableComparison::NotEqual, Value(2), true},   {"level", VariableComparison::Less, Value(3), false},
      {"level", VariableComparison::LessOrEqual, Value(3), true}, {"level", VariableComparison::Greater, Value(2.9), true},
      {"level", VariableComparison::GreaterOrEqual, Value(4), false}, {"title", VariableComparison::Equal, Value("chief"), true},
      {"title", VariableComparison::NotEqual, Value("chief"), false}, {"title", VariableComparison::Equal, Value(1), false},
      {"missing", VariableComparison::Equal, Value(), false},
  };
  for (const Case& c : cases) {
    ConditionVariable cond;
    cond.variable = Ref(c.variable);
    cond.comparison = c.comparison;
    cond.value.value = c.value;
    EXPECT_EQ(cond.Check(nullptr), c.expected) << c.variable << " " << static_cast<int>(c.comparison) << " " << c.value.ToText();
  }
}

TEST_F(BuiltinActionTest, CallMethodOnTheTargetOrAGivenObjectThroughTheRegistry) {
  SceneObject* target = SceneObject::Create("Target");
  auto* onTarget = target->AddComponent<Counter>();
  auto* other = SceneObject::Create("Other")->AddComponent<Counter>();
  ActionCallMethod bump;
  bump.component = "ScriptTestCounter";
  bump.method = "Bump";
  // The copy keeps the component name. bump and unknown leave target unset, which sends their
  // calls to the object given to Execute.
  ActionCallMethod add = bump;
  add.method = "Add";
  add.argument = Value(5);
  add.target = other->Owner();
  ActionCallMethod unknown = bump;
  unknown.method = "Explode";
  ActionList* list = MakeList({});
  list->actions.reserve(3);
  list->actions.emplace_back(bump);
  list->actions.emplace_back(add);
  list->actions.emplace_back(unknown);
  // No action here takes a frame, so the first run is over before the second starts: 2 bumps on
  // the target, 2 * 5 = 10 on the given object, and one error per run.
  list->Execute(target);
  list->Execute(target);
  EXPECT_EQ(onTarget->count, 2);
  EXPECT_EQ(other->count, 10);
  EXPECT_EQ(log().Messages(LogLevel::Error),
            (std::vector<std::string>{"Callback method 'Explode' not found on ScriptTestCounter",
                                      "Callback method 'Explode' not found on ScriptTestCounter"}));
}

TEST_F(BuiltinActionTest, SetActiveOnTheTargetOrAGivenObjectButNeverOnAVanishedOne) {
  SceneObject* target = SceneObject::Create("Target");
  SceneObject* door = SceneObject::Create("Door");
  SceneObject* gone = SceneObject::Create("Gone");
  ActionSetActive hideTarget;
  hideTarget.active.value = false;
  ActionSetActive hideDoor = hideTarget;
  hideDoor.object.value = door;
  ActionSetActive hideGone = hideTarget;
  // Set while the object still lives, so after the destroy this is a reference to something gone,
  // not one that was left empty.
  hideGone.object.value = gone;
  Object::Destroy(gone);
  // Destroyed objects are freed at the end of the frame, so one has to pass.
  Step();
  ActionSequence actions;
  actions.emplace_back(hideGone);
  ActionList* list = MakeList(std::move(actions));
  list->Execute(target);
  EXPECT_TRUE(target->ActiveSelf()) << "a set object that is gone does not fall back to the target";
  list->actions.clear();
  list->actions.emplace_back(hideTarget);
  list->actions.emplace_back(hideDoor);
  list->Execute(target);
  EXPECT_FALSE(target->ActiveSelf());
  EXPECT_FALSE(door->ActiveSelf());
}

TEST_F(BuiltinActionTest, RunActionListWaitsForTheOtherListOrNot) {
  for (bool wait : {true, false}) {
    SCOPED_TRACE(wait);
    journal.lines.clear();
    ActionList* inner = MakeList(Sequence({{&journal, "inner", 2}}), "Inner");
    ActionRunActionList run;
    run.actionList = inner;
    run.waitToFinish = wait;
    ActionSequence actions;
    actions.emplace_back(run);
    actions.emplace_back(RecordAction(&journal, "after"));
    SceneObject* target = SceneObject::Create("Target");
    // The outer list hands its target on, so the inner line reads "on Target" although the inner
    // list sits on an object called Inner.
    MakeList(std::move(actions))->Execute(target);
    // Just enough for the waiting case, whose last line comes in frame 3; without waiting the last
    // one comes in frame 2.
    Step(3);
    if (wait) {
      // The waiting list checks before the inner one resumes in frame 2, so it goes on in frame 3.
      EXPECT_EQ(journal.lines, (std::vector<std::string>{"inner begins on Target@0", "inner ends@2", "after on Target@3"}));
    } else {
      EXPECT_EQ(journal.lines, (std::vector<std::string>{"inner begins on Target@0", "after on Target@0", "inner ends@2"}));
    }
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
  }
}

}  // namespace
}  // namespace kitout::test

namespace kitout::test {
namespace {

TEST_F(BuiltinActionTest, AListThatRunsItselfSkipsTheActionInsteadOfWaitingForever) {
  // The list must exist before an action can point to it, so it is made empty and filled
  // afterwards.
  ActionList* list = MakeList({});
  ActionRunActionList self;
  self.actionList = list;
  list->actions.emplace_back(self);
  list->actions.emplace_back(RecordAction(&journal, "after"));
  // A list that waited for itself would keep itself running. The action is skipped with a warning
  // and "after" still runs in the same call, so the list is finished when Execute returns.
  list->Execute();
  EXPECT_FALSE(list->IsRunning());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"after on List@0"}));
  EXPECT_EQ(log().Messages(LogLevel::Warning), (std::vector<std::string>{"An action list cannot run itself: the action is skipped."}));
}

}  // namespace
}  // namespace kitout::test
