// Scripts as designers write them: global variables from their data asset, a trigger on start running
// an action list from a scene file, and broken designer data reported with its file and JSON pointer
// while the rest of the scene loads.
#include <gtest/gtest.h>

#include "platform/data/ContentWriter.h"
#include "platform/data/Instantiate.h"
#include "platform/data/ContentFixture.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalVariables.h"
#include "platform/PlatformModule.h"
#include "platform/script/Trigger.h"

namespace kitout::test {
namespace {

// Loads scenes from JSON text as a designer would write them, runs a few frames and compares
// variables, objects and log lines with what the data asks for. The fixture writes these globals
// to the content folder before a test loads its scene, and the scenes refer to them by name.
// Loading is deferred: LoadScene asks for it and FlushDeferred carries it out, so content errors
// show after the flush and errors of running actions after a step.
constexpr const char* kGlobals = R"({"type": "GlobalVariables", "fields": {"variables": [
  {"name": "level", "type": "Number", "number": 1},
  {"name": "title", "type": "String", "text": "rookie"},
  {"name": "tint", "type": "Color", "color": "#336699"}]}})";

// The list sets level to 4, multiplies it by the chest's factor 3 to get 12, waits 0.05 s, then
// takes the branch because 12 is greater than 10. That switches the door on, and the last action
// logs the title and the level. Refs work by id and may point forward: the trigger names the list,
// and the list names the chest and the door, all before they appear.
constexpr const char* kScene = R"({"objects": [
  {"id": "start", "name": "Start", "components": [
    {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterStart"}], "actions": [{"ref": "list"}]}}]},
  {"id": "script", "name": "Script", "components": [
    {"id": "list", "type": "ActionList", "fields": {"actions": [
      {"type": "ActionSetVariable", "fields": {"variable": {"name": "level"}, "value": {"value": 4}}},
      {"type": "ActionSetVariable", "fields": {"variable": {"name": "level"}, "operation": "Multiply",
                                                 "value": {"variable": {"scope": "Local", "name": "factor", "object": {"ref": "chest"}}}}},
      {"type": "ActionWait", "fields": {"waitTime": 0.05}},
      {"type": "ActionBranch", "fields": {
        "conditions": [{"type": "ConditionVariable", "fields": {"variable": {"name": "level"}, "comparison": "Greater", "value": {"value": 10}}}],
        "actions": [{"type": "ActionSetActive", "fields": {"object": {"value": {"ref": "door"}}, "active": {"value": true}}}],
        "elseActions": [{"type": "ActionLog", "fields": {"message": {"value": "too low"}}}]}},
      {"type": "ActionLog", "fields": {"message": {"variable": {"name": "title"}}, "value": {"variable": {"name": "level"}}}}]}}]},
  {"id": "chest", "name": "Chest", "components": [
    {"type": "LocalVariables", "fields": {"variables": [{"name": "factor", "type": "Number", "number": 3}]}}]},
  {"id": "door", "name": "Door", "active": false}]})";

class ScriptContentTest : public ContentFixture {
 protected:
  // The types have to be known before a scene is read, because its components, igniters, actions
  // and conditions are created by their type names.
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    Write("GlobalVariables.asset.json", kGlobals);
  }
  std::vector<std::string> Infos() const { return m_log->Messages(LogLevel::Info); }
};

TEST_F(ScriptContentTest, TriggerOnStartRunsTheSceneActionListWithItsVariables) {
  Write("Level.scene.json", kScene);
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  engine().FlushDeferred();
  // Stops the test here if the content is at fault, since everything below would then fail for a
  // reason that is harder to see.
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  // The hex text is read two digits to a channel: #336699 gives the bytes 0x33, 0x66 and 0x99.
  EXPECT_EQ(globals->Get("tint"), Value(Color::FromBytes(0x33, 0x66, 0x99)));
  // One frame fires the trigger and runs both variable actions, as they need no time; the list
  // then stops at the wait, so it is still running with level already at 12.
  Step(1);
  EXPECT_EQ(globals->Get("level"), Value(12.0f)) << "4 times the chest's local factor";
  auto* list = SceneObject::Find("Script")->GetComponent<ActionList>();
  EXPECT_TRUE(list->IsRunning()) << "waiting";
  // Five more frames outlast the 0.05 s wait, after which the rest of the list runs to its end.
  Step(5);
  EXPECT_FALSE(list->IsRunning());
  SceneObject* door = nullptr;
  engine().Scenes().ForEachObject([&](SceneObject* o) {
    if (o->Name() == "Door") door = o;
    return true;
  }, true);
  ASSERT_NE(door, nullptr);
  // The scene file has the door inactive, so finding it active shows that the branch ran its
  // actions.
  EXPECT_TRUE(door->ActiveSelf());
  // The single line also rules out the else branch, which would have logged "too low". Message and
  // value are joined by a space.
  EXPECT_EQ(Infos(), (std::vector<std::string>{"rookie 12"}));
}

TEST_F(ScriptContentTest, WrittenScenesLeaveTheSourcePlacesOutAndReadBack) {
  Write("Level.scene.json", kScene);
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  engine().FlushDeferred();
  const std::string written = WriteSceneJson(*SceneObject::Find("Script")->GetScene());
  // Reading stamps each variable reference with its place for error messages. The writer must
  // leave that out, because the reader refuses a "source" in a file and the written scene could
  // not be read back whole.
  EXPECT_EQ(written.find("\"source\""), std::string::npos) << written;
  std::string error;
  EXPECT_NE(resources().ReadDocumentText(written, "Again.scene.json", ContentKind::Scene, error), nullptr) << error;
  // Designers cannot write the place themselves.
  const char* stamped = R"({"objects": [{"name": "S", "components": [{"type": "ActionList", "fields": {"actions": [
    {"type": "ActionSetVariable", "fields": {"variable": {"name": "level", "source": "x"}}}]}}]}]})";
  auto doc = resources().ReadDocumentText(stamped, "Stamped.scene.json", ContentKind::Scene, error);
  // A document comes back although an error was logged: the mistake costs the one entry in the
  // list, not the scene.
  ASSERT_NE(doc, nullptr) << "only the action is left out";
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Stamped.scene.json#/objects/0/components/0/fields/actions/0/fields/variable/source: "
                                                "'source' of VariableReference is read-only (the entry is left out)"}));
}

TEST_F(ScriptContentTest, BrokenScriptDataIsReportedWithItsPlaceAndTheRestLoads) {
  // Mixes mistakes found on reading (actions 1 and 5, the second igniter, the condition) with
  // mistakes that need the live variables (actions 2, 3 and 4). The first and last actions are
  // sound and mark that the list runs from end to end. The trigger refers to the object's id, not
  // to a component's, and still reaches its ActionList.
  Write("Broken.scene.json", R"({"objects": [
    {"id": "script", "name": "Script", "components": [{"type": "ActionList", "fields": {"actions": [
      {"type": "ActionLog", "fields": {"message": {"value": "first"}}},
      {"type": "ActionExplode", "fields": {"power": 9}},
      {"type": "ActionSetVariable", "fields": {"variable": {"name": "title"}, "value": {"value": 3}}},
      {"type": "ActionSetVariable", "fields": {"variable": {"name": "lives"}, "value": {"value": 3}}},
      {"type": "ActionLog", "fields": {"message": {"variable": {"name": "level"}}}},
      {"type": "ActionWait", "fields": {"waitTime": "long"}},
      {"type": "ActionLog", "fields": {"message": {"value": "last"}}}]}},
      {"type": "Trigger", "fields": {"igniters": [{"type": "IgniterStart"}, {"type": "IgniterNever"}], "actions": [{"ref": "script"}],
        "conditions": [{"type": "ConditionVariable", "fields": {"variable": {"name": "level"}, "comparison": "Sideways"}}]}}]},
    {"name": "Scenery"}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Broken"));
  engine().FlushDeferred();
  EXPECT_NE(SceneObject::Find("Scenery"), nullptr);
  const std::string at = "Broken.scene.json#/objects/0/components/";
  // Pointers count entries as they stand in the file, so the bad wait is reported at 5 even though
  // entry 1 was already left out.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          at + "0/fields/actions/1/type: unknown type 'ActionExplode', expected a IAction (the entry is left out)",
                          at + "0/fields/actions/5/fields/waitTime: expected a number, found a string (the entry is left out)",
                          at + "1/fields/conditions/0/fields/comparison: unknown member 'Sideways' of VariableComparison "
                               "(the entry is left out)",
                          at + "1/fields/igniters/1/type: unknown type 'IgniterNever', expected a IIgniter (the entry is left out)"}));
  // Drops the loading errors so that the next comparison holds just those of running the list.
  m_log->Clear();
  Step(2);
  // The trigger still fires, because its sound igniter stays and its broken condition is gone. A
  // message that cannot be read becomes empty text, and the list goes on to "last".
  EXPECT_EQ(Infos(), (std::vector<std::string>{"first", "", "last"}));
  // Types and names of variables are checked against the live globals when an action runs. The
  // reports still carry the file's own indexes 2, 3 and 4, because each reference keeps its place
  // from reading.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          at + "0/fields/actions/2/fields/variable: global variable 'title' is String, it cannot hold a Number",
                          at + "0/fields/actions/3/fields/variable: no global variable 'lives'",
                          at + "0/fields/actions/4/fields/message/variable: global variable 'level' holds a Number, not a String"}));
}

}  // namespace
}  // namespace kitout::test
