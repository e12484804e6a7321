/*
 * Tests the helpers that reach data and objects through registered types and names: singleton
 * assets, template references, property lookups, value copies and methods bound by name. The
 * fixture registers the types in the default registry, then installs Resources on a content folder
 * inside the temporary directory. Tests write small JSON files there and load them back through
 * the engine. Tests that need no engine build their own registry or read constants directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/CoreTypes.h"
#include "core/DestroyComponents.h"
#include "core/EventManager.h"
#include "core/ObjectExtensions.h"
#include "core/SingletonDataAsset.h"
#include "core/TemplateReference.h"
#include "core/Utility.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

class Catalogue final : public SingletonDataAsset<Catalogue> {
 public:
  // Filled from the "size" field of the asset file through the binding made in SetUp. The default
  // 0 differs from both files' values, so a field that was not loaded shows up.
  int32_t size = 0;
};
// Registered like Catalogue but given no asset file, so it covers the case where Instance has
// nothing to load.
class Unused final : public SingletonDataAsset<Unused> {};

// A lazily found singleton with an integer property, as the weekly salary reads one.
class Payroll final : public LazySingleton<Payroll> {
 public:
  // The registry exposes this getter as the property "WeekSalary"; the field below is not
  // registered itself.
  int32_t WeekSalary() const { return weekSalary; }
  int32_t weekSalary = 0;
  // Registered under its own name as a text member, so a lookup that expects a number can be
  // pointed at it.
  std::string label = "x";
};

// Gives each test a registry that knows the test types and a content root of its own to write
// files into.
class DataHelpersTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    // Must run first: the steps below use engine() and tempDir().
    EngineFixture::SetUp();
    TypeRegistry& r = TypeRegistry::Default();
    RegisterPlatformTypes(r);  // core records hold platform types (particle systems)
    RegisterCoreTypes(r);
    r.Class<Catalogue, DataAsset>("Catalogue").Field("size", &Catalogue::size);
    r.Class<Unused, DataAsset>("Unused");
    // The second argument is the full type name. Lookups by either name must lead to the same
    // type.
    r.Class<Payroll>("Payroll", "Kitout.Economy.Payroll")
        .Property("WeekSalary", &Payroll::WeekSalary)
        .Field("label", &Payroll::label)
        .StaticValue("Instance", &Payroll::Instance);
    // The root is a subfolder of the temporary directory, so a path such as "../outside" really
    // points out of the content tree.
    root = tempDir() / "content";
    std::filesystem::create_directories(root);
    Resources::Install(engine(), root);
  }
  // Takes a path relative to the content root and creates missing folders, since opening the
  // stream would not. Binary mode keeps the text byte for byte. The stream is a temporary that
  // closes at the end of its statement, so the file is complete before a test loads it.
  void Write(const std::string& relative, const std::string& text) {
    const auto p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::filesystem::path root;
};

TEST_F(DataHelpersTest, SingletonDataAssetLoadsTheFirstAssetOfItsType) {
  // Written before A/First on purpose: write order and path order now disagree, and the size tells
  // which file was chosen.
  Write("B/Second.asset.json", R"({"type": "Catalogue", "fields": {"size": 2}})");
  Write("A/First.asset.json", R"({"type": "Catalogue", "fields": {"size": 1}})");
  Catalogue* c = Catalogue::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->size, 1);  // path order
  // The second call returns the same object, so the asset is loaded once per run and not on each
  // access.
  EXPECT_EQ(Catalogue::Instance(), c);
  EXPECT_EQ(Unused::Instance(), nullptr);

  // A new run loads again instead of returning the freed asset.
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  // The installation belongs to one engine, so the new one needs its own. The same root means the
  // same two files are found.
  Resources::Install(engine(), root);
  Catalogue* again = Catalogue::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->size, 1);
}

TEST(GameRegistrationTest, EveryMemberTypeOfTheGameAndPlatformIsRegistered) {
  // A local registry holds nothing but what the two calls below add, so types registered by other
  // tests can't hide a gap.
  TypeRegistry registry;
  RegisterPlatformTypes(registry);
  RegisterCoreTypes(registry);
  // Comparing with an empty list, instead of asking for empty(), makes a failure print the names
  // of the unresolved members.
  EXPECT_EQ(registry.UnresolvedMembers(), std::vector<std::string>{});
}

TEST_F(DataHelpersTest, TemplateReferenceInstantiatesOrReportsMissing) {
  Write("Props/Crate.template.json", R"({"objects": [{"name": "Crate", "placement": {"position": [1, 2, 3]}}]})");
  SceneObject* holder = SceneObject::Create("Holder");
  // Moves the holder away from the origin so that local and world positions of a child differ.
  holder->GetTransform()->SetPosition({10, 0, 0});

  TemplateReference ref{"Props/Crate"};
  SceneObject* free = ref.InstantiateTemplate();
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->GetTransform()->Parent(), nullptr);
  // Without a parent the placement in the file is the world position.
  EXPECT_EQ(free->GetTransform()->Position(), glm::vec3(1, 2, 3));
  SceneObject* child = ref.InstantiateTemplate(holder->GetTransform());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetTransform()->Parent(), holder->GetTransform());
  // Under a parent the same placement is read as local. With the holder at (10, 0, 0) the child
  // stands at (11, 2, 3) in the world.
  EXPECT_EQ(child->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());

  // Missing: silent without a parent, one exact error with one. Unsafe paths never reach the file
  // system; Resources reports the refusal itself.
  struct Case {
    const char* name;
    // Errors that Resources itself logs for the path. The list is empty where the path is
    // acceptable but leads to nothing, which includes the empty path.
    std::vector<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"Props/Nothing", {}},
      {"", {}},
      {"../outside", {"Resource path '../outside' is not allowed"}},
      {"/etc/passwd", {"Resource path '/etc/passwd' is not allowed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log().Clear();
    TemplateReference missing{c.name};
    EXPECT_EQ(missing.InstantiateTemplate(), nullptr);
    EXPECT_EQ(log().Messages(LogLevel::Error), c.refusal);
    // Separates the two calls, so the second comparison does not count the refusal logged by the
    // first.
    log().Clear();
    EXPECT_EQ(missing.InstantiateTemplate(holder->GetTransform()), nullptr);
    // The refusal comes first because the path is checked before the missing template is noticed.
    // "../outside" gives two messages in this order, "Props/Nothing" just the last one.
    std::vector<std::string> expected = c.refusal;
    expected.push_back("Error: No prefab Exists to instantiate");
    EXPECT_EQ(log().Messages(LogLevel::Error), expected);
  }
}

TEST_F(DataHelpersTest, SingletonPropertyLookUpByTypeName) {
  EXPECT_EQ(Utility::GetSingletonPropertyResult("Payroll", "WeekSalary", "Instance"), 0);  // no singleton yet
  Payroll* payroll = SceneObject::Create("Payroll")->AddComponent<Payroll>();
  // A failed lookup also returns 0, so the salary must be something else for a success to be
  // recognisable.
  payroll->weekSalary = 1250;
  // Apart from the two successful rows, each row spoils one part of the lookup: type, property,
  // singleton name or the kind of the value.
  struct Case {
    const char* type;
    const char* property;
    const char* singleton;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"Payroll", "WeekSalary", "Instance", 1250},
      {"Kitout.Economy.Payroll", "WeekSalary", "Instance", 1250},  // full name
      {"NoSuchType", "WeekSalary", "Instance", 0},
      {"Payroll", "NoSuchProperty", "Instance", 0},
      {"Payroll", "WeekSalary", "NoSuchValue", 0},
      {"Payroll", "label", "Instance", 0},  // not a number
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utility::GetSingletonPropertyResult(c.type, c.property, c.singleton), c.expected) << c.type << "." << c.property;
  EXPECT_TRUE(Utility::TypeExists("Payroll"));
  EXPECT_TRUE(Utility::TypeExists("Kitout.Economy.Payroll"));
  EXPECT_TRUE(Utility::TypeExists("EventManager"));
  // Type names are matched with case, so the lower-case spelling finds nothing.
  EXPECT_FALSE(Utility::TypeExists("payroll"));
}

TEST(ObjectExtensionsTest, CopyKeepsSharingAndCyclesAndDropsCallables) {
  Value list = Value::NewList({Value(1), Value(2)});
  Value map = Value::NewMap();
  map.AsMap()->Set("a", list);
  map.AsMap()->Set("b", list);
  map.AsMap()->Set("call", Value::FromCallable([] {}));
  Value cyclic = Value::NewList();
  // The list now contains itself. A copy that just recursed into elements would never end here.
  cyclic.AsList()->push_back(cyclic);

  // To pass, the copy must remember which new list stands for which source list; otherwise "a" and
  // "b" would become two separate lists.
  const Value copy = ObjectExtensions::Copy(map);
  ValueList* a = copy.AsMap()->Find("a")->AsList();
  ValueList* b = copy.AsMap()->Find("b")->AsList();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);               // the two values are one list
  EXPECT_NE(a, list.AsList());   // and it is a new one
  EXPECT_EQ(*a, *list.AsList());
  // The key stays in the copied map; just its callable value turns into none.
  EXPECT_TRUE(copy.AsMap()->Find("call")->IsNone());
  const Value cycleCopy = ObjectExtensions::Copy(cyclic);
  // Element 0 must point at the copied list and not back at the source.
  EXPECT_EQ(cycleCopy.AsList()->at(0).AsList(), cycleCopy.AsList());
  cyclic.AsList()->clear();  // shared lists are reference counted: break both cycles
  cycleCopy.AsList()->clear();
  EXPECT_TRUE(ObjectExtensions::Copy(Value()).IsNone());

  // Copying a plain record goes through its registered description, so the registry passed to Copy
  // has to know TemplateReference.
  TypeRegistry registry;
  RegisterCoreTypes(registry);
  const TemplateReference original{"Props/Crate"};
  EXPECT_EQ(ObjectExtensions::Copy(original, registry), original);
}

TEST_F(DataHelpersTest, DesignerBoundMethodsRunThroughTheRegistry) {
  auto* bus = SceneObject::Create("Bus")->AddComponent<EventManager>();
  struct Probe final : Component {
    int hits = 0;
    void On(const BaseEvent&) { ++hits; }
  };
  auto* probe = SceneObject::Create("Probe")->AddComponent<Probe>();
  bus->RegisterForEvent<&Probe::On>(EventManager::Events::OnTutorialEnded, probe);
  const TypeInfo* busType = TypeRegistry::Default().Find("EventManager");
  ASSERT_NE(busType, nullptr);
  const MethodInfo* raise = busType->FindMethod("RaiseEvent");
  ASSERT_NE(raise, nullptr);
  // The event name arrives as text inside a Value, as designer data would supply it. It must equal
  // the constant used for the registration above.
  ASSERT_TRUE(raise->invoke(static_cast<Object*>(bus), Value("OnTutorialEnded")).has_value());
  EXPECT_EQ(probe->hits, 1);

  auto* destroyer = probe->Owner()->AddComponent<DestroyComponents>();
  destroyer->behaviours = {probe};
  const MethodInfo* destroy = TypeRegistry::Default().Find("DestroyComponents")->FindMethod("DestroyBehaviours");
  ASSERT_NE(destroy, nullptr);
  destroy->invoke(static_cast<Object*>(destroyer), Value());
  // Read without stepping a frame: the component is marked at once, while its memory is still
  // there to ask.
  EXPECT_TRUE(probe->IsDestroying());
}

TEST(ConstantsTest, ColoursFromHexTextAndKeyNames) {
  // Expected channels as bytes from 0 to 255. YellowButton, for example, is 0xFF, 0xB6, 0x38,
  // which is 255, 182, 56.
  struct Case {
    Color colour;
    int r, g, b, a;
  };
  const std::vector<Case> cases = {
      {Constants::Colors::YellowButton, 0xFF, 0xB6, 0x38, 255},
      {Constants::Colors::GreenButton, 0x5E, 0xC8, 0x6B, 255},
      {Constants::Colors::BlueButton, 0x2F, 0x88, 0xF9, 255},
      {Constants::Colors::BlueTitleBackground, 0x3E, 0x60, 0xE4, 0xFF},
      {Constants::Colors::GreenTitleBackground, 0x00, 0xAD, 0x9A, 255},
      {Constants::Colors::PurpleTitleBackground, 0x7D, 0x16, 0xA6, 255},
      {Constants::Colors::Blue, 0x3E, 0x60, 0xE4, 255},
      {Constants::Colors::LightBlueButton, 0x4E, 0x93, 0xE9, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(c.colour, Color::FromBytes(c.r, c.g, c.b, c.a));
  // Stated in floats because 0.35 is no whole byte value: 0.35 * 255 is 89.25.
  EXPECT_EQ(Constants::Colors::Greyed, (Color{0.35f, 0.35f, 0.35f, 1.0f}));
  // Compares characters, not pointers. The constant's name and its text differ here, and the text
  // is what this pins down.
  EXPECT_STREQ(Constants::UserKeys::moneyStoreKey, "Money");
  EXPECT_STREQ(Constants::UserKeys::UserLanguage, "UserLanguage");
  EXPECT_STREQ(Constants::UserKeys::NoAds, "NoAds");
}

}  // namespace
}  // namespace kitout
