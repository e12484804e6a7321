// Variables: global ones by name with types, change notification and persistence across runs (real
// SQLite store), local and list variables, references and value properties with their reports.
#include <gtest/gtest.h>

#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalVariables.h"
#include "platform/script/VariableReference.h"
#include "platform/storage/StorageSystem.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Checks variables at each level: globals by name, local and list variables on objects, and the
// references and properties through which scripts read them. Small builders make the definitions
// and references. The plain tests use one engine, while the persistence tests start a second
// engine on the same data folder to see what a run leaves behind. Pointers to managers and
// components belong to one run and must be fetched again after the next has started.
Variable Var(std::string name, VariableType type, bool save = false) {
  Variable v;
  v.name = std::move(name);
  v.type = type;
  v.save = save;
  return v;
}

// The scope stays at its default, which is global. The source is the place in the content that
// error messages put in front; tests that expect no place leave it empty.
VariableReference Global(std::string name, std::string source = {}) {
  VariableReference r;
  r.name = std::move(name);
  r.source = std::move(source);
  return r;
}

// Without an object the reference is resolved on the target handed to Get or Set, so the same
// reference can read a different object each time.
VariableReference Local(std::string name, SceneObject* object = nullptr) {
  VariableReference r;
  r.scope = VariableScope::Local;
  r.name = std::move(name);
  r.object = object;
  return r;
}

class VariableTest : public EngineFixture {
 protected:
  // Asks for the instance at each call instead of keeping a pointer that would go stale with its
  // engine.
  GlobalVariablesManager& globals() { return *GlobalVariablesManager::Instance(); }
};

TEST_F(VariableTest, EachTypeTakesItsOwnValuesAndRefusesOthers) {
  struct Case {
    VariableType type;
    Value good;
    Value expected;  // what Get gives back
    Value bad;
  };
  // Only harmless conversions are accepted: whole numbers become floats, and a Vector2 widens to a
  // Vector3 with z 0. Nothing is narrowed or parsed: a Vector3 does not fit a Vector2, the text
  // "3" is no number and 1 is no Bool. A null object reads back as no value.
  const Case cases[] = {
      {VariableType::Number, Value(3), Value(3.0f), Value("3")},
      {VariableType::Number, Value(2.5), Value(2.5f), Value(true)},
      {VariableType::String, Value("hi"), Value("hi"), Value(1)},
      {VariableType::Bool, Value(true), Value(true), Value(1)},
      {VariableType::Color, Value(Color{1, 0, 0, 1}), Value(Color{1, 0, 0, 1}), Value("#ff0000")},
      {VariableType::Vector2, Value(glm::vec2(1, 2)), Value(glm::vec2(1, 2)), Value(glm::vec3(1, 2, 3))},
      {VariableType::Vector3, Value(glm::vec2(1, 2)), Value(glm::vec3(1, 2, 0)), Value(1.0f)},
      {VariableType::Object, Value(static_cast<const Object*>(nullptr)), Value(), Value("Door")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VariableTypeName(c.type));
    // Defining "v" again replaces its type, so one name serves all the cases.
    globals().Define(Var("v", c.type));
    EXPECT_TRUE(globals().Set("v", c.good));
    EXPECT_EQ(globals().Get("v"), c.expected);
    EXPECT_FALSE(globals().Set("v", c.bad));
    EXPECT_EQ(globals().Get("v"), c.expected) << "a refused value changes nothing";
  }
  SceneObject* door = SceneObject::Create("Door");
  globals().Define(Var("o", VariableType::Object));
  EXPECT_TRUE(globals().Set("o", Value(door)));
  EXPECT_EQ(globals().Get("o").AsObject(), door);
  // Setting does not create a variable: an undefined name is refused, and reading it gives no
  // value.
  EXPECT_FALSE(globals().Set("missing", Value(1)));
  EXPECT_TRUE(globals().Get("missing").IsNone());
}

TEST_F(VariableTest, ChangeListenersHearChangesOnlyAndNeverAFreedOwner) {
  globals().Define(Var("level", VariableType::Number));
  std::vector<std::string> heard;
  SceneObject* owner = SceneObject::Create("Owner");
  // The listener reads the variable while it is being notified, so "level=2" proves that the new
  // value is stored before the call.
  globals().AddChangeListener("level", nullptr, [&](const std::string& n) { heard.push_back(n + "=" + globals().Get(n).ToText()); });
  globals().AddChangeListener("level", owner, [&](const std::string&) { heard.push_back("owner"); });
  globals().AddChangeListener("later", nullptr, [&](const std::string& n) { heard.push_back(n); });
  globals().Set("level", Value(2));
  globals().Set("level", Value(2.0f));  // same value: no notification
  Object::Destroy(owner);
  // The owner is freed during this frame; without it the next change could still reach its
  // listener.
  Step();
  globals().Set("level", Value(3));
  globals().Define(Var("later", VariableType::Bool));  // listeners added before the definition hear it too
  globals().Set("later", Value(true));
  // Listeners are called in the order they were added. The owner is heard for 2 but not for 3, and
  // the repeated 2 is missing because 2 and 2.0f are stored as the same number.
  EXPECT_EQ(heard, (std::vector<std::string>{"level=2", "owner", "level=3", "later"}));
}

// Two runs on one data folder with the real SQLite store, as the app runs.
class PersistedVariablesTest : public EngineFixture {
 protected:
  void StartRun() {
    // The earlier engine must be gone before the next is built, as both would use the same
    // instances and the same data folder.
    m_engine.reset();  // the fixture's engine, or the last run's
    m_engine = std::make_unique<Engine>();
    DataFolder folder(tempDir() / "data");
    // The store is added before the variables are defined, so that saved values are there to take
    // the place of the designer's.
    m_engine->AddSystem<StorageSystem>(StorageSystem::OpenStore(folder), folder);
    GlobalVariablesManager& g = *GlobalVariablesManager::Instance();
    // The designer's definitions, the same in every run.
    Variable level = Var("level", VariableType::Number, true);
    // The designer values differ from those the tests save, so a reading tells whether it came
    // from the definition or from the store.
    level.number = 1;
    g.Define(level);
    Variable name = Var("name", VariableType::String, true);
    name.text = "nobody";
    g.Define(name);
    g.Define(Var("sound", VariableType::Bool, true));
    g.Define(Var("tint", VariableType::Color, true));
    g.Define(Var("spot", VariableType::Vector3, true));
    Variable session = Var("session", VariableType::Number, false);
    session.number = 5;
    g.Define(session);
  }
  void EndRun() {
    // Quits in an orderly way before the engine is destroyed, as closing the app does.
    m_engine->Quit();
    m_engine.reset();
  }
};

TEST_F(PersistedVariablesTest, SavedGlobalsSurviveANewRunOnTheSameDataFolder) {
  StartRun();
  GlobalVariablesManager* g = GlobalVariablesManager::Instance();
  EXPECT_EQ(g->Get("level"), Value(1.0f)) << "nothing saved yet: the designer value";
  g->Set("level", Value(7.25f));
  g->Set("name", Value("Kit"));
  g->Set("sound", Value(true));
  g->Set("tint", Value(Color{0.25f, 0.5f, 0.75f, 1.0f}));
  // 1e-7 would turn into 0 if it were written with six decimals, so this value catches a store
  // that loses precision.
  g->Set("spot", Value(glm::vec3(1.5f, -2.0f, 1e-7f)));
  g->Set("session", Value(9));
  Step();  // the store commits at the end of the frame
  EndRun();

  StartRun();
  // The old pointer belonged to the first engine, which EndRun destroyed.
  g = GlobalVariablesManager::Instance();
  EXPECT_EQ(g->Get("level"), Value(7.25f));
  EXPECT_EQ(g->Get("name"), Value("Kit"));
  EXPECT_EQ(g->Get("sound"), Value(true));
  EXPECT_EQ(g->Get("tint"), Value(Color{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(g->Get("spot"), Value(glm::vec3(1.5f, -2.0f, 1e-7f))) << "floats read back exactly";
  EXPECT_EQ(g->Get("session"), Value(5.0f)) << "not saved: the designer value again";
  EXPECT_TRUE(log().Messages(LogLevel::Warning).empty());
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty()) << "the SQLite store opened";
  EXPECT_TRUE(std::filesystem::is_regular_file(tempDir() / "data" / StorageSystem::kKeyValueFileName));
}

TEST_F(PersistedVariablesTest, AStoredValueOfTheWrongShapeKeepsTheDesignerValueWithAWarning) {
  StartRun();
  // Writes bad text straight under the keys the globals are saved by, "script.global." followed by
  // the name, going round the type check in Set.
  StorageSystem::Current()->Store().SetString("script.global.level", "seven");
  StorageSystem::Current()->Store().SetString("script.global.sound", "yes");
  Step();
  EndRun();
  StartRun();
  // A value that cannot be read costs no more than itself: level falls back to its defined 1, and
  // sound to false, as its definition gives no value.
  EXPECT_EQ(GlobalVariablesManager::Instance()->Get("level"), Value(1.0f));
  EXPECT_EQ(GlobalVariablesManager::Instance()->Get("sound"), Value(false));
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            (std::vector<std::string>{"Global variable 'level': the saved value does not read as a Number, so the designer value is kept.",
                                      "Global variable 'sound': the saved value does not read as a Bool, so the designer value is kept."}));
}

TEST_F(PersistedVariablesTest, ObjectVariablesAreNotSaved) {
  StartRun();
  GlobalVariablesManager::Instance()->Define(Var("door", VariableType::Object, true));
  // The definition asks for saving, but Define clears the flag on the stored variable and warns,
  // so nothing tries to write an object later.
  EXPECT_FALSE(GlobalVariablesManager::Instance()->Find("door")->save);
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            (std::vector<std::string>{"Global variable 'door' holds an object, which cannot be saved: it is not saved."}));
}

TEST_F(PersistedVariablesTest, SavedLocalVariablesComeBackUnderTheirSaveKey) {
  // The inner block ends the construction batch before the return, so the component has its
  // saveKey and variables when it wakes, and the caller receives it ready to use.
  auto chest = [](const char* saveKey) {
    SceneObject* o = SceneObject::Create("Chest");
    LocalVariables* locals = nullptr;
    {
      Engine::ConstructionBatch batch(*Engine::Current());  // every field set before Awake, as content does
      locals = o->AddComponent<LocalVariables>();
      locals->saveKey = saveKey;
      locals->variables.push_back(Var("coins", VariableType::Number, true));
      locals->variables.push_back(Var("visited", VariableType::Bool, false));
    }
    return locals;
  };
  StartRun();
  LocalVariables* first = chest("chest-1");
  first->Set("coins", Value(12));
  first->Set("visited", Value(true));
  // An empty saveKey still allows the value to be set in this run; it is merely not stored, and
  // the one warning below says so.
  chest("")->Set("coins", Value(5));
  Step();
  EndRun();
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            (std::vector<std::string>{
                "Local variable 'coins' on 'Chest' is marked to be saved, but its LocalVariables has no saveKey: it is not saved."}));
  StartRun();
  LocalVariables* again = chest("chest-1");
  EXPECT_EQ(again->Get("coins"), Value(12.0f));
  EXPECT_EQ(again->Get("visited"), Value(false)) << "not marked to be saved";
  // Values are kept apart by saveKey, so a chest under a new key starts from its definition and
  // does not see the 12 of "chest-1".
  EXPECT_EQ(chest("chest-2")->Get("coins"), Value(0.0f));
}

TEST_F(VariableTest, LocalReferencesLookOnTheirObjectOrTheTarget) {
  SceneObject* chest = SceneObject::Create("Chest");
  auto* locals = chest->AddComponent<LocalVariables>();
  locals->variables.push_back(Var("coins", VariableType::Number));
  SceneObject* other = SceneObject::Create("Other");
  std::vector<std::string> heard;
  locals->AddChangeListener("coins", nullptr, [&](const std::string& n) { heard.push_back(n); });

  // The reference names no object, so the write lands on the chest passed as the target, and the
  // component's own listener hears it.
  EXPECT_TRUE(Local("coins").Set(chest, Value(4)));  // no object: the target
  // An object named in the reference wins over the target: Other has no local variables, yet the
  // chest's 4 is read.
  EXPECT_EQ(Local("coins", chest).Get(other), Value(4.0f));
  EXPECT_EQ(heard, (std::vector<std::string>{"coins"}));
  // One reference object is read twice on purpose, because it is the reference that remembers
  // having reported the error.
  VariableReference wrong = Local("coins");
  EXPECT_TRUE(wrong.Get(other).IsNone());
  EXPECT_TRUE(wrong.Get(other).IsNone());
  EXPECT_EQ(log().Messages(LogLevel::Error), (std::vector<std::string>{"no local variable 'coins' on 'Other'"})) << "once per reference";
}

TEST_F(VariableTest, ListVariablesHoldValuesOfTheirType) {
  auto* list = SceneObject::Create("Bag")->AddComponent<ListVariables>();
  int changes = 0;
  list->AddChangeListener(nullptr, [&] { ++changes; });
  EXPECT_TRUE(list->Push(Value(1)));
  EXPECT_TRUE(list->Push(Value(3)));
  EXPECT_TRUE(list->Insert(1, Value(2)));
  // The list holds numbers by default, so text is refused and the list stays at 1, 2, 3.
  EXPECT_FALSE(list->Push(Value("four")));
  EXPECT_TRUE(list->Set(0, Value(0.5f)));
  // With three entries the valid indexes are 0 to 2. Index 3 is refused by Set and gives no value
  // from Get; it does not extend the list.
  EXPECT_FALSE(list->Set(3, Value(1)));
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Get(0), Value(0.5f));
  EXPECT_EQ(list->Get(1), Value(2.0f));
  EXPECT_EQ(list->Get(2), Value(3.0f));
  EXPECT_TRUE(list->Get(3).IsNone());
  EXPECT_TRUE(list->Remove(0));
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  // Two pushes, one insert, one set, one remove and one clear make six notifications; the two
  // refused calls are not heard.
  EXPECT_EQ(changes, 6);
}

TEST_F(VariableTest, PropertiesReadTheConstantOrTheVariableAndReportWrongTypesOnce) {
  Variable title = Var("title", VariableType::String);
  title.text = "Chief";
  globals().Define(title);
  Variable level = Var("level", VariableType::Number);
  level.number = 4;
  globals().Define(level);
  NumberProperty constant{2.5f, {}};
  EXPECT_EQ(constant.Get(nullptr), 2.5f);
  // Once a variable is named, the constant 2.5 is ignored and the variable's 4 is returned.
  NumberProperty fromVariable{2.5f, Global("level")};
  EXPECT_EQ(fromVariable.Get(nullptr), 4.0f);
  StringProperty text{"", Global("title")};
  EXPECT_EQ(text.Get(nullptr), "Chief");

  NumberProperty wrong{9.0f, Global("title", "Level.scene.json#/objects/0/components/1/fields/amount/variable")};
  // On a wrong type the result is 0 and not the constant 9, so a broken reference cannot pass for
  // a deliberate value. A missing variable gives 0 as well.
  EXPECT_EQ(wrong.Get(nullptr), 0.0f);
  EXPECT_EQ(wrong.Get(nullptr), 0.0f);
  NumberProperty missing{9.0f, Global("nope", "Level.scene.json#/objects/1/components/0/fields/amount/variable")};
  EXPECT_EQ(missing.Get(nullptr), 0.0f);
  // Two errors for three failed reads: the wrong property was read twice but reports once, each
  // time with the place from its source in front.
  EXPECT_EQ(log().Messages(LogLevel::Error),
            (std::vector<std::string>{
                "Level.scene.json#/objects/0/components/1/fields/amount/variable: global variable 'title' holds a String, not a Number",
                "Level.scene.json#/objects/1/components/0/fields/amount/variable: no global variable 'nope'"}));
}

}  // namespace
}  // namespace kitout::test
