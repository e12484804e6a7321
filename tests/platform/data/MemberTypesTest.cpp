// Narrow and unsigned integer members, and member types that were never registered.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/data/ContentReader.h"
#include "platform/data/ContentWriter.h"

namespace kitout::test {
namespace {

// Covers the narrow and unsigned widths next to int64, with a list and a map so that elements,
// keys and mapped values go through the same conversions.
class IntAsset : public DataAsset {
 public:
  int8_t i8 = 0;
  int16_t i16 = 0;
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  uint64_t u64 = 0;
  int64_t i64 = 0;
  std::vector<uint8_t> bytes;
  std::map<uint16_t, uint32_t> table;
};

// Runs in every SetUp against the shared default registry, so registering the same type again has
// to be harmless.
void RegisterIntAsset() {
  TypeRegistry::Default()
      .Class<IntAsset, DataAsset>("IntAsset", "Tests.IntAsset")
      .Field("i8", &IntAsset::i8)
      .Field("i16", &IntAsset::i16)
      .Field("u8", &IntAsset::u8)
      .Field("u16", &IntAsset::u16)
      .Field("u32", &IntAsset::u32)
      .Field("u64", &IntAsset::u64)
      .Field("i64", &IntAsset::i64)
      .Field("bytes", &IntAsset::bytes)
      .Field("table", &IntAsset::table);
}

class MemberTypesTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterIntAsset();
  }
  // Reads through the registered accessor, so a test sees the converted Value and not the raw
  // member: int32 for 8 and 16 bit members, int64 for u32, u64 and i64.
  static Value Get(const IntAsset& a, const char* field) {
    return TypeRegistry::Default().Find("IntAsset")->FindField(field)->get(static_cast<const Object*>(&a));
  }
  static bool Set(IntAsset& a, const char* field, const Value& v) {
    return TypeRegistry::Default().Find("IntAsset")->FindField(field)->set(static_cast<Object*>(&a), v);
  }
};

TEST_F(MemberTypesTest, IntegersLoadWithinTheirRangeAndRefuseTheRest) {
  struct Case {
    const char* field;
    const char* json;
    Value expected;        // None: refused
    const char* error = "integer out of range";
  };
  // Limits are tested on the edge and just past it, as i8 with 127 and 128. u64 ends at 2^63 - 1,
  // the largest int64, so its upper half is refused. A whole float such as 2.0 is taken as an
  // integer, while 2.5 is not.
  const Case cases[] = {
      {"i8", "127", Value(int32_t{127})},
      {"i8", "-128", Value(int32_t{-128})},
      {"i8", "128", Value()},
      {"i8", "-129", Value()},
      {"i16", "-32768", Value(int32_t{-32768})},
      {"i16", "32768", Value()},
      {"u8", "255", Value(int32_t{255})},
      {"u8", "2.0", Value(int32_t{2})},
      {"u8", "2.5", Value(), "expected an integer, found a fraction"},
      {"u8", "256", Value()},
      {"u8", "-1", Value()},
      {"u8", "\"7\"", Value(), "expected an integer, found a string"},
      {"u16", "65535", Value(int32_t{65535})},
      {"u16", "65536", Value()},
      {"u32", "4294967295", Value(int64_t{4294967295})},
      {"u32", "4294967296", Value()},
      {"u32", "-1", Value()},
      {"u64", "9223372036854775807", Value(int64_t{INT64_MAX})},
      {"u64", "9223372036854775808", Value()},
      {"u64", "-1", Value()},
      // 2^63 as a float: above every int64 (it used to be converted out of range).
      {"i64", "9223372036854775807.0", Value()},
      {"i64", "-9223372036854775808.0", Value(int64_t{INT64_MIN})},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    // Each case writes its own file, Ints0, Ints1 and so on, so no load can be answered with an
    // asset from an earlier case.
    const std::string name = "Ints" + std::to_string(n++);
    Write(name + ".asset.json", std::string(R"({"type": "IntAsset", "fields": {")") + c.field + "\": " + c.json + "}}");
    log().Clear();
    auto* asset = resources().Load<IntAsset>(name);
    // One bad field refuses the whole asset: Load gives null, with exactly one error made of the
    // file, the pointer to the field and the reason.
    if (c.expected.IsNone()) {
      EXPECT_EQ(asset, nullptr);
      EXPECT_EQ(Errors(), std::vector<std::string>{name + ".asset.json#/fields/" + c.field + ": " + c.error});
    } else {
      ASSERT_NE(asset, nullptr) << ::testing::PrintToString(Errors());
      EXPECT_EQ(Get(*asset, c.field), c.expected);
    }
  }

  // The pointer reaches down to the element: 256 is at index 2, so the error ends in /bytes/2.
  Write("List.asset.json", R"({"type": "IntAsset", "fields": {"bytes": [0, 255, 256]}})");
  log().Clear();
  EXPECT_EQ(resources().Load<IntAsset>("List"), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{"List.asset.json#/fields/bytes/2: integer out of range"});
}

TEST_F(MemberTypesTest, IntegersRoundTripAndConvertOnlyWhatFits) {
  IntAsset a;
  a.i8 = -128;
  a.i16 = 32767;
  a.u8 = 255;
  a.u16 = 65535;
  a.u32 = 4294967295u;
  // Not UINT64_MAX, because loading refuses anything from 2^63 up and the round trip would fail.
  a.u64 = uint64_t{INT64_MAX};
  a.i64 = INT64_MIN;
  a.bytes = {0, 7, 255};
  // 65535 is the largest key a uint16 holds, and 4000000000 is above the int32 range, so the
  // mapped value needs the wider form.
  a.table = {{1, 4000000000u}, {65535, 0}};
  Write("Max.asset.json", WriteAssetJson(a));
  auto* b = resources().Load<IntAsset>("Max");
  ASSERT_NE(b, nullptr) << ::testing::PrintToString(Errors());
  EXPECT_EQ(b->i8, a.i8);
  EXPECT_EQ(b->i16, a.i16);
  EXPECT_EQ(b->u8, a.u8);
  EXPECT_EQ(b->u16, a.u16);
  EXPECT_EQ(b->u32, a.u32);
  EXPECT_EQ(b->u64, a.u64);
  EXPECT_EQ(b->i64, a.i64);
  EXPECT_EQ(b->bytes, a.bytes);
  EXPECT_EQ(b->table, a.table);

  struct Case {
    const char* field;
    Value value;
    bool fits;
  };
  // The number decides, not how the Value stores it: 200.0f fits u8 and 300.0 does not. A bool is
  // refused even though 1 would fit. 9223372036854775808.0 is 2^63, one above INT64_MAX.
  const Case cases[] = {
      {"u32", Value(int32_t{-1}), false},
      {"u32", Value(int64_t{5000000000}), false},
      {"u64", Value(int64_t{5000000000}), true},
      {"u64", Value(int64_t{-5}), false},
      {"u8", Value(300.0), false},
      {"u8", Value(200.0f), true},
      {"i8", Value(true), false},
      {"i64", Value(9223372036854775808.0), false},
      {"u64", Value(18446744073709551616.0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " from " + c.value.ToText());
    IntAsset target;
    Value before = Get(target, c.field);
    EXPECT_EQ(Set(target, c.field, c.value), c.fits);
    if (!c.fits) {
      EXPECT_EQ(Get(target, c.field), before) << "a refused value leaves the member as it was";
    }
  }

  TypeRegistry& reg = TypeRegistry::Default();
  const std::pair<const TypeInfo*, const char*> names[] = {
      {reg.TypeOf<int8_t>(), "SByte"},   {reg.TypeOf<int16_t>(), "Int16"},   {reg.TypeOf<uint8_t>(), "Byte"},
      {reg.TypeOf<uint16_t>(), "UInt16"}, {reg.TypeOf<uint32_t>(), "UInt32"}, {reg.TypeOf<uint64_t>(), "UInt64"}};
  // Comparing pointers shows that the lookup by C++ type and the lookup by name end at the same
  // entry.
  for (const auto& [type, name] : names) {
    EXPECT_EQ(type->Name(), name);
    EXPECT_EQ(reg.Find(name), type);
    EXPECT_EQ(type->Kind(), TypeKind::Primitive);
  }
}

// Gear and Part must stay out of the registration helpers: the next test first expects them to be
// missing and registers them itself at the end.
struct Gear {
  int32_t teeth = 12;
};
struct Part : PolymorphicRecord {};
struct Bolt : Part {};
// Places the unregistered types where the registry has to look for them: a plain member, a list
// element, a polymorphic map value and a method parameter.
class Gearbox : public Component {
 public:
  Gear gear;
  std::vector<Gear> spares;
  std::map<std::string, Polymorphic<Part>> parts;
  void Fit(Gear) {}
};

TEST_F(MemberTypesTest, MemberTypesNeverRegisteredAreReportedOnceByName) {
  // A local registry keeps the gaps made here out of the default one that other tests share.
  TypeRegistry reg;
  reg.Class<Gearbox>("Gearbox").Field("gear", &Gearbox::gear).Field("spares", &Gearbox::spares).Method("Fit", &Gearbox::Fit);
  reg.Record<Bolt, Part>("Bolt");
  const std::string gear = "type kitout::test::(anonymous namespace)::Gear is not registered";
  // The list member is reported by its element type Gear, not as a vector. The text shows the C++
  // name, as an unregistered type has no registered one.
  const std::vector<std::string> expected = {"Gearbox.gear: " + gear, "Gearbox.spares: " + gear, "Gearbox.Fit: " + gear,
                                             "Bolt: base type kitout::test::(anonymous namespace)::Part is not registered"};
  EXPECT_EQ(reg.UnresolvedMembers(), expected);

  // Content loading reports them once each, and only what is new afterwards.
  log().Clear();
  { ContentReader reader(reg, "A.asset.json", nullptr); }
  { ContentReader reader(reg, "B.asset.json", nullptr); }
  // Two readers were built above, yet each message is expected once, so the second one must add
  // nothing.
  std::vector<std::string> logged;
  for (const std::string& m : expected) logged.push_back("Type registry: " + m);
  EXPECT_EQ(Errors(), logged);
  // The count below is 1 and not 5, because the four earlier messages have already been reported
  // and just parts is new.
  reg.Class<Gearbox>("Gearbox").Field("parts", &Gearbox::parts);
  log().Clear();
  EXPECT_EQ(reg.ReportUnresolvedMembers(), 1u);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Type registry: Gearbox.parts: type kitout::test::(anonymous namespace)::Part is not registered"});

  // Registered later, as registration order allows: nothing is left.
  reg.Record<Gear>("Gear").Field("teeth", &Gear::teeth);
  // Part settles both Bolt's base and the parts member, and Gear settles the rest. Missing types
  // are therefore looked up when asked for, not fixed at the moment a member is registered.
  reg.Record<Part>("Part");
  EXPECT_EQ(reg.UnresolvedMembers(), std::vector<std::string>{});
  log().Clear();
  EXPECT_EQ(reg.ReportUnresolvedMembers(), 0u);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST(MemberTypesRegistryTest, EveryPlatformMemberTypeIsRegistered) {
  // With a new registry, a type that other tests put into the default one cannot hide a gap in the
  // platform's own registration.
  TypeRegistry reg;
  RegisterPlatformTypes(reg);
  EXPECT_EQ(reg.UnresolvedMembers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kitout::test
