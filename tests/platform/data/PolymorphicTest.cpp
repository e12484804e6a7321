// Polymorphic members: action-list-shaped lists of an abstract record base, in a component and in a
// data asset, loaded, written back, deep-copied and instantiated with every subtype kept.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/DeepCopy.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Polymorphic.h"
#include "platform/engine/Assert.h"

namespace kitout::test {
namespace {

// The shape of a visual-scripting action list: an abstract base with designer fields and subtypes.
struct TestAction : PolymorphicRecord {
  std::string note;
  // Being pure virtual, this keeps TestAction itself from being created, so content has to name a
  // subtype.
  virtual std::string Describe() const = 0;
};

struct TestActionWait : TestAction {
  float seconds = 1.0f;
  // ToText drops a zero fraction: 2.5f gives "wait 2.5" and the default 1.0f gives "wait 1".
  std::string Describe() const override { return "wait " + Value(seconds).ToText(); }
};

struct TestActionSay : TestAction {
  std::string text = "hello";
  Ref<SceneObject> target;
  // Every field shows in the text, the inherited note included, so comparing descriptions also
  // reveals a lost base field. Text hi, target Door and note first give "say hi to Door (first)";
  // a null target prints nobody and an empty note adds nothing.
  std::string Describe() const override {
    return "say " + text + " to " + (target ? target->Name() : std::string("nobody")) + (note.empty() ? "" : " (" + note + ")");
  }
};

// Nests a list of the same base, so lists of actions hold lists of actions.
struct TestActionRepeat : TestAction {
  int32_t count = 2;
  std::vector<Polymorphic<TestAction>> body;
  std::string Describe() const override {
    std::string out = "repeat " + std::to_string(count) + " [";
    // Entries describe themselves through the virtual call, so nested lists come out in full. A
    // null entry must be tested first and prints as none.
    for (size_t i = 0; i < body.size(); ++i) out += (i ? ", " : "") + (body[i] ? body[i]->Describe() : "none");
    return out + "]";
  }
};

// Another hierarchy: its records are not actions.
struct TestCondition : PolymorphicRecord {
  virtual bool Check() const = 0;
};
struct TestConditionTrue : TestCondition {
  bool Check() const override { return true; }
};

// A subtype that is never registered.
struct NotRegisteredAction : TestAction {
  std::string Describe() const override { return "?"; }
};

class ActionRunner : public Component {
 public:
  std::vector<Polymorphic<TestAction>> actions;
  Polymorphic<TestAction> onFail;
  // Has a different base from the actions, which lets the tests check that records of one
  // hierarchy are refused in the other.
  Polymorphic<TestCondition> condition;
};

class ActionListAsset : public DataAsset {
 public:
  std::vector<Polymorphic<TestAction>> actions;
};

// Each subtype names its base in the template arguments. That link lets a type name be found among
// the subtypes of TestAction, and lets content set the inherited note on a TestActionSay although
// note is registered on the base alone. NotRegisteredAction has to stay out, since a test relies
// on its absence.
void RegisterActionTypes() {
  TypeRegistry& r = TypeRegistry::Default();
  r.Record<TestAction>("TestAction", "Tests.TestAction").Field("note", &TestAction::note);
  r.Record<TestActionWait, TestAction>("TestActionWait", "Tests.TestActionWait").Field("seconds", &TestActionWait::seconds);
  r.Record<TestActionSay, TestAction>("TestActionSay", "Tests.TestActionSay")
      .Field("text", &TestActionSay::text)
      .Field("target", &TestActionSay::target);
  r.Record<TestActionRepeat, TestAction>("TestActionRepeat", "Tests.TestActionRepeat")
      .Field("count", &TestActionRepeat::count)
      .Field("body", &TestActionRepeat::body);
  // Needs an entry even without fields, as it is the base of TestConditionTrue and the element
  // type of the condition member.
  r.Record<TestCondition>("TestCondition", "Tests.TestCondition");
  r.Record<TestConditionTrue, TestCondition>("TestConditionTrue", "Tests.TestConditionTrue");
  r.Class<ActionRunner>("ActionRunner", "Tests.ActionRunner")
      .Field("actions", &ActionRunner::actions)
      .Field("onFail", &ActionRunner::onFail)
      .Field("condition", &ActionRunner::condition);
  r.Class<ActionListAsset, DataAsset>("ActionListAsset", "Tests.ActionListAsset").Field("actions", &ActionListAsset::actions);
}

// Turns a null entry into "none" instead of skipping it, so a comparison also checks the length
// and the position of gaps.
std::vector<std::string> Describe(const std::vector<Polymorphic<TestAction>>& list) {
  std::vector<std::string> out;
  for (const auto& a : list) out.push_back(a ? a->Describe() : "none");
  return out;
}

// What kRunnerObjects has to load as. "say hello to nobody" comes from an action given without
// fields, which keeps its defaults, and the last "none" from the JSON null.
const std::vector<std::string> kExpected = {"wait 2.5", "say hi to Door (first)", "repeat 3 [wait 0.5, say hello to nobody]",
                                            "none"};

// A scene object carrying the list, with a child that an action refers to by id.
constexpr const char* kRunnerObjects = R"([
  {"id": "runner", "name": "Runner", "components": [{"type": "ActionRunner", "fields": {
    "actions": [
      {"type": "TestActionWait", "fields": {"seconds": 2.5}},
      {"type": "TestActionSay", "fields": {"text": "hi", "target": {"ref": "door"}, "note": "first"}},
      {"type": "Tests.TestActionRepeat", "fields": {"count": 3, "body": [
        {"type": "TestActionWait", "fields": {"seconds": 0.5}}, {"type": "TestActionSay"}]}},
      null],
    "onFail": {"type": "TestActionWait"},
    "condition": {"type": "TestConditionTrue"}}}]},
  {"id": "door", "name": "Door", "parent": "runner"}])";

class PolymorphicTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterActionTypes();
  }

  // The runner's list as loaded, with the Say action's target checked to be the runner's own Door.
  static void ExpectRunner(SceneObject* runner) {
    // A failed ASSERT leaves just this helper, not the test that called it, so the caller goes on
    // with its next line.
    ASSERT_NE(runner, nullptr);
    auto* r = runner->GetComponent<ActionRunner>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Describe(r->actions), kExpected);
    // The size is asserted before indexing, because actions[1] on a shorter list would be
    // undefined behaviour.
    ASSERT_EQ(r->actions.size(), 4u);
    ASSERT_NE(r->actions[1].As<TestActionSay>(), nullptr);
    // Looks up Door below the given runner, so for a copy this fails if the reference still points
    // into the tree it was copied from.
    EXPECT_EQ(r->actions[1].As<TestActionSay>()->target.Get(), runner->GetTransform()->Find("Door")->Owner());
    ASSERT_TRUE(r->onFail);
    EXPECT_EQ(r->onFail->Describe(), "wait 1") << "an omitted 'fields' keeps the subtype's defaults";
    ASSERT_TRUE(r->condition);
    EXPECT_TRUE(r->condition->Check());
  }
};

TEST(PolymorphicValueTest, CopiesCloneTheActualSubtype) {
  auto wait = Polymorphic<TestAction>::Make<TestActionWait>();
  wait.As<TestActionWait>()->seconds = 4.0f;
  TestActionRepeat repeat;
  repeat.body.push_back(wait);
  repeat.body.push_back(nullptr);
  Polymorphic<TestAction> original = repeat;  // held by its static type, as a value
  Polymorphic<TestAction> copy = original;
  ASSERT_NE(copy.As<TestActionRepeat>(), nullptr);
  EXPECT_NE(copy.Get(), original.Get());
  // Changes a record two levels down. The original still says "wait 4" below only if copying also
  // cloned the records inside body, not just the outer one.
  copy.As<TestActionRepeat>()->body[0].As<TestActionWait>()->seconds = 9.0f;
  EXPECT_EQ(original->Describe(), "repeat 2 [wait 4, none]");
  EXPECT_EQ(copy->Describe(), "repeat 2 [wait 9, none]");
  // Asking for the wrong subtype gives null, so As can serve as a type test.
  EXPECT_EQ(copy.As<TestActionSay>(), nullptr);

  Polymorphic<TestAction> moved = std::move(copy);
  EXPECT_EQ(moved->Describe(), "repeat 2 [wait 9, none]");
  // Assigning over a held value replaces it: the "wait 4" that original had gives way to "wait 9".
  original = moved;
  EXPECT_EQ(original->Describe(), "repeat 2 [wait 9, none]");
  original.Reset();
  EXPECT_FALSE(original);
  Polymorphic<TestAction> empty;
  Polymorphic<TestAction> emptyCopy = empty;
  EXPECT_FALSE(emptyCopy.HasValue());
}

TEST_F(PolymorphicTest, ThroughTheRegistryRecordsKeepTheirSubtypeAndUnknownOnesAreRefused) {
  TypeRegistry& reg = TypeRegistry::Default();
  const TypeInfo* list = reg.TypeOf<std::vector<Polymorphic<TestAction>>>();
  ASSERT_EQ(list->Element()->Kind(), TypeKind::Polymorphic);
  // Two steps are needed: the list's element is the Polymorphic wrapper, and the wrapper's element
  // is the registered base record.
  const TypeInfo* base = list->Element()->Element();
  EXPECT_EQ(base, reg.Find("TestAction"));
  EXPECT_FALSE(base->CanCreateRecord()) << "abstract";
  // Short and full names lead to the same entry. The search stays within the base's own subtypes,
  // so TestConditionTrue gives null on the next line although it is registered.
  EXPECT_EQ(base->FindSubtype("TestActionRepeat"), reg.Find("Tests.TestActionRepeat"));
  EXPECT_EQ(base->FindSubtype("TestConditionTrue"), nullptr);
  EXPECT_TRUE(reg.Find("TestActionWait")->IsA(base));

  ActionRunner runner;
  runner.actions.push_back(Polymorphic<TestAction>::Make<TestActionWait>());
  runner.actions.push_back(nullptr);
  const FieldInfo* actions = reg.Find("ActionRunner")->FindField("actions");
  // Reading the member builds a list Value in which an entry becomes a record of its actual
  // subtype, and a null entry becomes None.
  Value v = actions->get(static_cast<const Object*>(&runner));
  ASSERT_EQ(v.AsList()->size(), 2u);
  ASSERT_NE(v.AsList()->at(0).AsRecord(), nullptr);
  EXPECT_EQ(v.AsList()->at(0).AsRecord()->Type(), reg.Find("TestActionWait"));
  EXPECT_TRUE(v.AsList()->at(1).IsNone());

  // A subtype that was never registered has no Value form: a programmer error, not a silent drop.
  runner.actions.push_back(Polymorphic<TestAction>::Make<NotRegisteredAction>());
  // Throwing from the handler turns the assertion into something EXPECT_THROW can catch. The
  // handler is global, so it is reset right after, before other code can run into it.
  SetAssertHandler([](std::string_view, std::string_view message, const char*, int) {
    throw std::logic_error(std::string(message));
  });
  EXPECT_THROW(actions->get(static_cast<const Object*>(&runner)), std::logic_error);
  SetAssertHandler(nullptr);
  // Takes the unregistered action out again, which leaves the two entries that the refused write
  // below must not change.
  runner.actions.pop_back();

  // Setting checks each record against the base: a condition is not an action.
  Value conditions = Value::NewList({Value(reg.Find("TestConditionTrue")->NewRecord())});
  EXPECT_FALSE(actions->set(static_cast<Object*>(&runner), conditions));
  EXPECT_EQ(runner.actions.size(), 2u) << "a refused value leaves the member as it was";
  // None is accepted as an entry and becomes a null action, while NewRecord starts with the
  // subtype's defaults, hence "wait 1".
  Value waits = Value::NewList({Value(reg.Find("TestActionWait")->NewRecord()), Value()});
  ASSERT_TRUE(actions->set(static_cast<Object*>(&runner), waits));
  EXPECT_EQ(Describe(runner.actions), (std::vector<std::string>{"wait 1", "none"}));
}

TEST_F(PolymorphicTest, ComponentListLoadsWritesBackAndCopiesWithSubtypes) {
  Write("Actions.scene.json", std::string(R"({"objects": )") + kRunnerObjects + "}");
  ASSERT_TRUE(engine().Scenes().LoadScene("Actions"));
  engine().FlushDeferred();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  SceneObject* runner = SceneObject::Find("Runner");
  ExpectRunner(runner);

  // The written file names each record's subtype and reads back to the same list.
  std::string written = WriteSceneJson(*runner->GetScene());
  // The source gives this type as Tests.TestActionRepeat, so finding the short name shows that the
  // writer uses the registered name and does not repeat the input text.
  EXPECT_NE(written.find(R"("type": "TestActionRepeat")"), std::string::npos) << written;
  std::string error;
  // The scene's text is read as a template here, which lets the same objects be instantiated a
  // second time beside the loaded ones.
  auto doc = resources().ReadDocumentText(written, "Again.template.json", ContentKind::Template, error);
  ASSERT_NE(doc, nullptr) << error;
  Template again("Again", doc);
  SceneObject* reread = Instantiate(again);
  ExpectRunner(reread);
  // Comparing the written text of both trees also catches differences in fields that ExpectRunner
  // does not look at.
  EXPECT_EQ(WriteTemplateJson(reread), WriteTemplateJson(runner));

  // A live copy gets its own records, and references into the copied tree point into the copy.
  SceneObject* copy = Instantiate(runner);
  ExpectRunner(copy);
  auto* original = runner->GetComponent<ActionRunner>();
  auto* copied = copy->GetComponent<ActionRunner>();
  EXPECT_NE(copied->actions[0].Get(), original->actions[0].Get());
  // Different addresses at the top level do not prove a deep copy, so this changes a record nested
  // in the repeat's body, which the original must not notice.
  copied->actions[2].As<TestActionRepeat>()->body[0].As<TestActionWait>()->seconds = 7.0f;
  EXPECT_EQ(original->actions[2]->Describe(), "repeat 3 [wait 0.5, say hello to nobody]");
}

TEST_F(PolymorphicTest, TemplateCopiesEachGetTheirOwnActionsPointingIntoThemselves) {
  Write("Runner.template.json", std::string(R"({"objects": )") + kRunnerObjects + "}");
  Template* t = resources().Load<Template>("Runner");
  ASSERT_NE(t, nullptr) << ::testing::PrintToString(Errors());
  SceneObject* a = Instantiate(*t);
  SceneObject* b = Instantiate(*t);
  ExpectRunner(a);
  ExpectRunner(b);
  // Changed in one copy alone: b, made before the change, and a third copy, made after it, both
  // have to show the 2.5 from the file.
  a->GetComponent<ActionRunner>()->actions[0].As<TestActionWait>()->seconds = 8.0f;
  EXPECT_EQ(b->GetComponent<ActionRunner>()->actions[0]->Describe(), "wait 2.5");
  EXPECT_EQ(Instantiate(*t)->GetComponent<ActionRunner>()->actions[0]->Describe(), "wait 2.5")
      << "the template's document is never changed through a copy";
}

TEST_F(PolymorphicTest, DataAssetListLoadsWritesBackAndDeepCopies) {
  Write("Scripts/Intro.asset.json", R"({"type": "ActionListAsset", "fields": {"actions": [
    {"type": "TestActionWait", "fields": {"seconds": 2.5}},
    {"type": "TestActionSay", "fields": {"text": "hi", "note": "first"}},
    {"type": "TestActionRepeat", "fields": {"count": 3, "body": [{"type": "TestActionWait", "fields": {"seconds": 0.5}}]}}]}})");
  auto* asset = resources().Load<ActionListAsset>("Scripts/Intro");
  ASSERT_NE(asset, nullptr) << ::testing::PrintToString(Errors());
  // The Say action has no target in this file, so it reads "nobody" where the scene version names
  // Door.
  const std::vector<std::string> expected = {"wait 2.5", "say hi to nobody (first)", "repeat 3 [wait 0.5]"};
  EXPECT_EQ(Describe(asset->actions), expected);

  std::string written = WriteAssetJson(*asset);
  Write("Scripts/Again.asset.json", written);
  auto* again = resources().Load<ActionListAsset>("Scripts/Again");
  ASSERT_NE(again, nullptr) << written;
  EXPECT_EQ(Describe(again->actions), expected);
  // Writing the reloaded asset must give the very same text, so nothing is lost or reordered
  // between a write and the next load.
  EXPECT_EQ(WriteAssetJson(*again), written);

  // A deep copy of the member's value is equal, shares no record, and keeps the subtypes.
  const FieldInfo* field = TypeRegistry::Default().Find("ActionListAsset")->FindField("actions");
  Value original = field->get(static_cast<const Object*>(asset));
  Value copy = DeepCopy(original);
  EXPECT_EQ(copy, original);
  ASSERT_EQ(copy.AsList()->size(), 3u);
  // The values are equal by content, so only the addresses can show that the copy is separate.
  // Index 2 is the repeat, a record that holds further records.
  EXPECT_NE(copy.AsList(), original.AsList());
  EXPECT_NE(copy.AsList()->at(2).AsRecord()->Data(), original.AsList()->at(2).AsRecord()->Data());
  ActionListAsset target;
  // Storing the copy in a second asset checks that its records still pass the base type check and
  // keep their subtypes.
  ASSERT_TRUE(field->set(static_cast<Object*>(&target), copy));
  EXPECT_EQ(Describe(target.actions), expected);

  auto cloned = CloneObject(*asset);
  ASSERT_NE(cloned, nullptr);
  // The clone is held by a more general type, so the cast is needed to reach actions; it is valid
  // because the source is an ActionListAsset.
  EXPECT_EQ(Describe(static_cast<ActionListAsset*>(cloned.get())->actions), expected);
}

TEST_F(PolymorphicTest, BrokenRecordsAreReportedWithTheirPointer) {
  struct Case {
    const char* entry;
    const char* error;
  };
  // The error texts continue the pointer /fields/actions, so /0 is the single entry. The pointer
  // ends at the faulty part: a wrong type at /0/type, a missing one at /0 itself, and a nested one
  // at /0/fields/body/0/type. A name registered for something else, such as Probe, is told apart
  // from an unknown name.
  const Case cases[] = {
      {R"({"type": "TestActionJump"})", "/0/type: unknown type 'TestActionJump', expected a TestAction"},
      {R"({"type": "TestConditionTrue"})", "/0/type: 'TestConditionTrue' is not a TestAction"},
      {R"({"type": "Probe"})", "/0/type: 'Probe' is not a TestAction"},
      {R"({"type": "TestAction"})", "/0/type: 'TestAction' cannot be created"},
      {R"({"fields": {"seconds": 1}})", "/0: missing 'type'"},
      {R"({"type": 5})", "/0/type: expected a type name, found an integer"},
      {R"({"type": "TestActionWait", "seconds": 1})", "/0/seconds: unknown key 'seconds'"},
      {R"({"type": "TestActionWait", "fields": [1]})", "/0/fields: expected an object, found a list"},
      {R"({"type": "TestActionWait", "fields": {"seconds": "long"}})", "/0/fields/seconds: expected a number, found a string"},
      {R"({"type": "TestActionWait", "fields": {"text": "x"}})", "/0/fields/text: unknown field 'text' on TestActionWait"},
      {R"({"type": "TestActionRepeat", "fields": {"body": [{"type": "TestConditionTrue"}]}})",
       "/0/fields/body/0/type: 'TestConditionTrue' is not a TestAction"},
      {R"("TestActionWait")", "/0: expected an object {\"type\": name, \"fields\": {...}} or null, found a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // All cases reuse the name Bad, so a failed load must not be remembered: the next one has to
    // read the new text and report its own error.
    Write("Bad.asset.json", std::string(R"({"type": "ActionListAsset", "fields": {"actions": [)") + c.entry + "]}}");
    log().Clear();
    EXPECT_EQ(resources().Load<ActionListAsset>("Bad"), nullptr);
    // Exactly one error is expected, so the levels above a faulty record must pass the failure on
    // without reporting it again.
    EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Bad.asset.json#/fields/actions") + c.error});
  }
}

}  // namespace
}  // namespace kitout::test
