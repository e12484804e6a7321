/*
 * Exercises writes, reads and read-only checks on members named by a dotted path such as
 * motor.power or Item.1.radius. SetUp gives every test a new Probe on object P, with two wheels
 * and a target object T. A write into a record changes a copy that is handed back to the level
 * above, while a write through an object reference changes that object in place. The tests check
 * the stored result as well as the exact error or warning text.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/data/MemberPath.h"

namespace kitout::test {
namespace {

class MemberPathTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    owner = SceneObject::Create("P");
    p = owner->AddComponent<Probe>();
    // The radii 0.5 and 1.0 differ, so a read shows which element an index reached. other stays
    // null for the path that has to fail on a null target.
    p->wheels = {Wheel{0.5f, {}}, Wheel{1.0f, {}}};
    p->target = SceneObject::Create("T");
  }
  SceneObject* owner = nullptr;
  Probe* p = nullptr;
};

TEST_F(MemberPathTest, WritesFieldsPropertiesIndexersAndRecordsByCopy) {
  struct Case {
    const char* path;
    Value value;
    std::function<bool(Probe&)> check;
  };
  const std::vector<Case> cases = {
      {"speed", Value(3.0f), [](Probe& p) { return p.speed == 3.0f; }},
      {"Count", Value(5), [](Probe& p) { return p.count == 5; }},
      // A record member: changed in a copy which is written back into the field.
      {"motor.power", Value(9.0f), [](Probe& p) { return p.motor.power == 9.0f && p.motor.gears == 4; }},
      // The indexer takes its index from the next piece; the element record is written back through it.
      {"Item.1.radius", Value(2.0f), [](Probe& p) { return p.wheels[1].radius == 2.0f && p.wheels[0].radius == 0.5f; }},
      {"wheels.Item.0.radius", Value(4.0f), [](Probe& p) { return p.wheels[0].radius == 4.0f; }},
      // Through a reference: the referenced object changes in place.
      {"target.name", Value("Renamed"), [](Probe& p) { return p.target->Name() == "Renamed"; }},
      {"target.transform.localPosition", Value(glm::vec3(1, 2, 3)),
       [](Probe& p) { return p.target->GetTransform()->LocalPosition() == glm::vec3(1, 2, 3); }},
  };
  // The cases share one Probe, so their order matters: Item.1 is checked while wheels[0] is still
  // 0.5, and the next case sets wheels[0] to 4.0. Swapped, the Item.1 check would fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_TRUE(SetMemberValue(p, c.path, c.value, &error)) << error;
    EXPECT_TRUE(c.check(*p));
  }
  EXPECT_TRUE(log().Entries().empty());
}

TEST_F(MemberPathTest, FailuresNameTheMemberAndTheTarget) {
  struct Case {
    const char* path;
    Value value;
    const char* error;
  };
  // A message names the target at the level where the walk stopped: an object by name and type, a
  // record by type alone, a null reference as null. With two wheels, index 7 is out of range and x
  // is no number, yet both get the same wording.
  const std::vector<Case> cases = {
      {"nope", Value(1), "Member 'nope' on target P (Tests.Probe) is neither a field nor property"},
      {"motor.nope", Value(1), "Member 'nope' on target Tests.Motor is neither a field nor property"},
      {"Twice", Value(1), "Property 'Twice' on target P (Tests.Probe) is readonly"},
      {"target.activeInHierarchy", Value(true), "Property 'activeInHierarchy' on target T (Kitout.SceneObject) is readonly"},
      {"Item.7.radius", Value(1.0f), "Index '7' of 'Item' on target P (Tests.Probe) is not valid"},
      {"Item.x.radius", Value(1.0f), "Index 'x' of 'Item' on target P (Tests.Probe) is not valid"},
      {"speed", Value("fast"), "Member 'speed' on target P (Tests.Probe) cannot hold the value fast"},
      {"other.speed", Value(1.0f), "Member 'speed' on target null is neither a field nor property"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(SetMemberValue(p, c.path, c.value, &error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(p->speed, 1.0f);
  EXPECT_EQ(p->wheels[0].radius, 0.5f);
}

TEST_F(MemberPathTest, ReadOnlyFieldWarnsAndIsWrittenAnyway) {
  // The call succeeds with a warning, unlike the read-only property Twice, which refuses. The
  // result shows in p->motor because motorFixed names that same member.
  EXPECT_TRUE(SetMemberValue(p, "motorFixed.gears", Value(2)));
  EXPECT_EQ(p->motor.gears, 2);
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            std::vector<std::string>{"You probably shouldn't set a field on a readonly struct even though it works (sometimes)"});
}

TEST_F(MemberPathTest, RecursiveFormReturnsWhatTheCallerWritesBack) {
  Value motor = Value(RecordValue(TypeRegistry::Default().Find("Motor"), std::make_shared<Motor>()));
  MemberSetResult r = SetValueRecursive(Value(5.0f), motor, "power");
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(r.writeBack.has_value()) << "a record target is handed back to the level above";
  EXPECT_EQ(static_cast<const Motor*>(r.writeBack->AsRecord()->Data())->power, 5.0f);

  // Here the changed Motor copy is written into the Probe's own motor field, so nothing is left
  // over for the caller to store.
  Value object(static_cast<const Object*>(p));
  r = SetValueRecursive(Value(5.0f), object, "motor.power");
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.writeBack.has_value()) << "an object changes in place";
  EXPECT_EQ(p->motor.power, 5.0f);
}

TEST_F(MemberPathTest, ReadsAndReadOnlyDetection) {
  Value target(static_cast<const Object*>(p));
  EXPECT_EQ(GetMemberValue(target, "Item.1.radius"), Value(1.0f));
  // Count here is the size of the list, 2, and not the Probe's Count property, which would give 0.
  EXPECT_EQ(GetMemberValue(target, "wheels.Count"), Value(2));
  EXPECT_EQ(GetMemberValue(target, "motor.gears"), Value(4));
  EXPECT_EQ(GetMemberValue(target, "target.name"), Value("T"));
  std::string error;
  EXPECT_EQ(GetMemberValue(target, "motor.x", &error), std::nullopt);
  EXPECT_EQ(error, "Member 'x' on target Tests.Motor is neither a field nor property");

  struct Case {
    const char* path;
    bool readOnly;
  };
  // The last member decides: activeInHierarchy is read-only although target itself can be written.
  // An unknown name counts as not read-only, so a caller learns of it from the failed read or
  // write instead.
  for (const Case& c : std::vector<Case>{{"Twice", true},
                                         {"motorFixed", true},
                                         {"target.activeInHierarchy", true},
                                         {"speed", false},
                                         {"motor.power", false},
                                         {"Item.0.radius", false},
                                         {"nope", false}}) {
    EXPECT_EQ(IsMemberReadOnly(target, c.path), c.readOnly) << c.path;
  }
}

}  // namespace
}  // namespace kitout::test
