/*
 * Registers a handful of small types in a reflection registry, then looks them up by name or by
 * live object and reads, writes and calls their members through untyped Values. The path under
 * test runs from registry to TypeInfo to member accessor to the C++ object, and a refused
 * conversion shows as a false or empty result with the object unchanged. The fixture fills a
 * registry of its own during SetUp, after the engine is set up, so the tests can create components
 * at once.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

// The gap between 0 and 5 leaves numbers such as 3 without a name, which the enum test needs.
enum class Mood : int32_t { Calm = 0, Angry = 5 };

// Derives from nothing, so the registry reports it as a value type and hands it out as a copied
// record.
struct Engine3 {
  float power = 1.0f;
  int32_t gears = 4;
};

class Mover : public Component {
 public:
  float speed = 1.0f;
  Mood mood = Mood::Calm;
  std::vector<glm::vec3> waypoints;
  Engine3 engine;
  int32_t Laps() const { return m_laps; }
  void SetLaps(int32_t n) { m_laps = n; }
  void Jump() { ++jumps; }
  void Boost(float amount) { boosted += amount; }
  int32_t Twice(int32_t x) const { return 2 * x; }
  static Mover* Instance() { return s_instance; }
  // Outlives the engine and its components, so a test that sets it has to put it back to null
  // before it ends.
  static inline Mover* s_instance = nullptr;
  int jumps = 0;
  float boosted = 0;

 private:
  int32_t m_laps = 0;
};

// Adds no members, so whatever is found through this type must come from the base chain.
class FastMover : public Mover {};

// Can run more than once on one registry: a second pass replaces the members instead of appending
// them.
void RegisterTestTypes(TypeRegistry& r) {
  r.Enum<Mood>("Mood").Member("Calm", Mood::Calm).Member("Angry", Mood::Angry);
  r.Record<Engine3>("Engine3", "Tests.Engine3").Field("power", &Engine3::power).Field("gears", &Engine3::gears);
  r.Class<Mover>("Mover", "Tests.Mover")
      .Field("speed", &Mover::speed)
      .Field("mood", &Mover::mood)
      .Field("waypoints", &Mover::waypoints)
      .Field("engine", &Mover::engine)
      .Property("Laps", &Mover::Laps, &Mover::SetLaps)
      .Method("Jump", &Mover::Jump)
      .Method("Boost", &Mover::Boost)
      .Method("Twice", &Mover::Twice)
      .StaticValue("Instance", &Mover::Instance);
  // The second template argument links the base. No full name and no members are given here.
  r.Class<FastMover, Mover>("FastMover");
}

class TypeRegistryTest : public test::EngineFixture {
 protected:
  // The override hides the base SetUp, so it must be called explicitly.
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterTestTypes(registry);
  }
  TypeRegistry registry;
};

TEST_F(TypeRegistryTest, FindsTypesBySimpleAndFullNameAndByObject) {
  const TypeInfo* mover = registry.Find("Mover");
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(registry.Find("Tests.Mover"), mover);
  EXPECT_TRUE(registry.TypeExists("Tests.Engine3"));
  EXPECT_FALSE(registry.TypeExists("Tests.Nothing"));
  EXPECT_TRUE(mover->IsComponent());
  // Class<Mover> names no base in the registration, yet the base is expected to resolve to
  // Component.
  EXPECT_EQ(mover->Base(), registry.Find("Component"));
  EXPECT_FALSE(mover->IsValueType());
  EXPECT_TRUE(registry.Find("Engine3")->IsValueType());

  auto* o = SceneObject::Create("o");
  FastMover* fm = o->AddComponent<FastMover>();
  const TypeInfo* fast = registry.TypeOfObject(fm);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->Name(), "FastMover");
  EXPECT_TRUE(fast->IsA(mover));
  // Inherited members are found through the base chain.
  ASSERT_NE(fast->FindField("speed"), nullptr);
  EXPECT_NE(fast->FindMethod("Jump"), nullptr);
}

TEST_F(TypeRegistryTest, FieldsPropertiesMethodsAndStaticsGoThroughValues) {
  auto* o = SceneObject::Create("o");
  auto* m = o->AddComponent<FastMover>();
  // The accessors take the object as an Object pointer, not as its concrete type.
  Object* self = m;
  const TypeInfo* t = registry.TypeOfObject(m);

  EXPECT_TRUE(t->FindField("speed")->set(self, Value(2.5f)));
  EXPECT_EQ(m->speed, 2.5f);
  EXPECT_TRUE(t->FindField("speed")->set(self, Value(3)));  // integers widen to float
  EXPECT_EQ(m->speed, 3.0f);
  // A refused set must leave the old value: the field still holds 3 afterwards.
  EXPECT_FALSE(t->FindField("speed")->set(self, Value("fast")));
  EXPECT_EQ(m->speed, 3.0f);

  // An enum field accepts a member name as text and reads back as that name; an unknown name is
  // refused.
  EXPECT_TRUE(t->FindField("mood")->set(self, Value("Angry")));
  EXPECT_EQ(m->mood, Mood::Angry);
  EXPECT_EQ(t->FindField("mood")->get(self).ToText(), "Angry");
  EXPECT_FALSE(t->FindField("mood")->set(self, Value("Sad")));

  // Laps is a getter and setter pair, but it is found and used just like a field.
  EXPECT_TRUE(t->FindField("Laps")->set(self, Value(7)));
  EXPECT_EQ(m->Laps(), 7);
  EXPECT_FALSE(t->FindField("Laps")->set(self, Value(7.5)));  // not an integral value
  EXPECT_EQ(t->FindField("Laps")->get(self).ToInt32Rounded(), 7);

  // The list is converted element by element into the typed vector.
  Value list = Value::NewList({Value(glm::vec3(1, 2, 3))});
  EXPECT_TRUE(t->FindField("waypoints")->set(self, list));
  ASSERT_EQ(m->waypoints.size(), 1u);
  EXPECT_EQ(m->waypoints[0], glm::vec3(1, 2, 3));

  Value rec = t->FindField("engine")->get(self);
  ASSERT_EQ(rec.Kind(), ValueKind::Record);
  const TypeInfo* et = rec.AsRecord()->Type();
  // A member of a record takes the record's data pointer, where a component's member takes the
  // Object pointer. This write reaches the copy only; storing the record back is what changes the
  // component.
  et->FindField("power")->set(rec.AsRecord()->Data(), Value(9.0f));
  EXPECT_EQ(m->engine.power, 1.0f) << "a record read from a field is a copy";
  EXPECT_TRUE(t->FindField("engine")->set(self, rec));
  EXPECT_EQ(m->engine.power, 9.0f);

  // An empty Value stands for "no argument".
  t->FindMethod("Jump")->invoke(self, Value());
  EXPECT_EQ(m->jumps, 1);
  EXPECT_TRUE(t->FindMethod("Boost")->invoke(self, Value(1.5f)).has_value());
  // An empty result means the argument did not convert. The method is then not called, so boosted
  // stays at 1.5.
  EXPECT_FALSE(t->FindMethod("Boost")->invoke(self, Value("x")).has_value());
  EXPECT_EQ(m->boosted, 1.5f);
  EXPECT_EQ(*t->FindMethod("Twice")->invoke(self, Value(21))->AsInt32(), 42);

  // The getter runs on each read: null now, and the component once the static is set.
  EXPECT_EQ(t->FindStaticValue("Instance")->get().AsObject(), nullptr);
  Mover::s_instance = m;
  EXPECT_EQ(t->FindStaticValue("Instance")->get().AsObject(), m);
  Mover::s_instance = nullptr;
}

TEST_F(TypeRegistryTest, EnumNamesAndParsing) {
  EXPECT_EQ(EnumName(Mood::Angry, registry), "Angry");
  // No member has the value 3, so the number itself becomes the text.
  EXPECT_EQ(EnumName(static_cast<Mood>(3), registry), "3");
  EXPECT_EQ(ParseEnum<Mood>("Calm", registry), Mood::Calm);
  // Names are matched with case, and a miss gives nullopt rather than a default member.
  EXPECT_EQ(ParseEnum<Mood>("calm", registry), std::nullopt);
}

TEST_F(TypeRegistryTest, RegisteringAgainReplacesMembers) {
  // OwnFields leaves out inherited ones. Appending on a second registration would double this
  // count, and give the enum four members instead of two.
  size_t before = registry.Find("Mover")->OwnFields().size();
  RegisterTestTypes(registry);
  EXPECT_EQ(registry.Find("Mover")->OwnFields().size(), before);
  EXPECT_EQ(registry.Find("Mood")->EnumMembers().size(), 2u);
}

}  // namespace
}  // namespace kitout
