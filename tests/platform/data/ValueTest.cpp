/*
 * Pins down how Value converts, prints, compares and shares its contents, and how DeepCopy
 * rebuilds a graph of Values. Lists and maps behave as shared handles while records copy their
 * storage, and the copy tests build on that difference by comparing container pointers as well as
 * contents. Tests that need reflected types call RegisterDataTestTypes before asking the default
 * registry for them. Graphs that contain themselves or nest very deeply are taken apart by hand at
 * the end, because plain reference counting would leak the first and recurse through the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "ContentFixture.h"
#include "platform/data/DeepCopy.h"

namespace kitout::test {
namespace {

TEST(ValueTest, IntegerConversionsFollowTheirRule) {
  struct Case {
    Value v;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    int32_t rounded;
    // The fraction is dropped towards zero, so -1.7 gives -1 where rounding gives -2.
    int32_t truncated;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Both conversions clamp what does not fit, so 2^40 becomes INT32_MAX. NaN, unreadable text and
  // vectors give 0. Text is parsed with surrounding blanks ignored: " 4.5 " reads as 4.5 and then
  // rounds to the even 4.
  const std::vector<Case> cases = {
      {Value(), 0, 0},
      {Value(2.5f), 2, 2},
      {Value(3.5f), 4, 3},
      {Value(-2.5), -2, -2},
      {Value(-3.5), -4, -3},
      {Value(-1.7), -2, -1},
      {Value(1.49999), 1, 1},
      {Value(7), 7, 7},
      {Value(int64_t(1) << 40), INT32_MAX, INT32_MAX},
      {Value(-1e12), INT32_MIN, INT32_MIN},
      {Value(nan), 0, 0},
      {Value(true), 1, 1},
      {Value(" 4.5 "), 4, 4},
      {Value("x"), 0, 0},
      {Value(glm::vec2(1, 2)), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.ToText());
    EXPECT_EQ(c.v.ToInt32Rounded(), c.rounded);
    EXPECT_EQ(c.v.ToInt32Truncated(), c.truncated);
  }
}

TEST(ValueTest, TextForms) {
  RegisterDataTestTypes();
  // The type comes from the default registry, so the registration above has to run first.
  const TypeInfo* mood = TypeRegistry::Default().Find("Mood");
  struct Case {
    Value v;
    const char* text;
  };
  // Floats print in short form, 0.1f as "0.1" and 100.0 without a decimal point. An enum number
  // without a member prints as the number.
  const std::vector<Case> cases = {
      {Value(), ""},
      {Value(true), "True"},
      {Value(false), "False"},
      {Value(42), "42"},
      {Value(int64_t(-9000000000)), "-9000000000"},
      {Value(1.5f), "1.5"},
      {Value(0.1f), "0.1"},
      {Value(100.0), "100"},
      {Value("text"), "text"},
      {Value(EnumValue{mood, 5}), "Angry"},
      {Value(EnumValue{mood, 3}), "3"},
      {Value(glm::vec2(1, 2.5f)), "(1, 2.5)"},
      {Value::NewList({Value(1), Value("a")}), "[1, a]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.ToText(), c.text);
  EXPECT_EQ(Value("2.25").ToFloat(), 2.25f);
  EXPECT_EQ(Value(3).ToFloat(), 3.0f);
  EXPECT_EQ(Value().ToFloat(), 0.0f);
}

TEST(ValueTest, ListsAndMapsAreSharedRecordsAreCopied) {
  RegisterDataTestTypes();
  Value list = Value::NewList();
  // Copies the handle, not the list, so a push through one name is seen through the other.
  Value alias = list;
  alias.AsList()->push_back(Value(1));
  EXPECT_EQ(list.AsList()->size(), 1u);

  Value rec(RecordValue(TypeRegistry::Default().Find("Motor"), std::make_shared<Motor>()));
  // Copying a record duplicates the Motor behind it, so the write to the copy leaves the original
  // power at 1.
  Value copy = rec;
  static_cast<Motor*>(copy.AsRecord()->Data())->power = 5.0f;
  EXPECT_EQ(static_cast<const Motor*>(rec.AsRecord()->Data())->power, 1.0f);
  EXPECT_FALSE(rec == copy);
  static_cast<Motor*>(rec.AsRecord()->Data())->power = 5.0f;
  EXPECT_TRUE(rec == copy) << "records compare field by field";
}

TEST(DeepCopyTest, SharedValuesStaySharedAndCyclesAreReproduced) {
  Value shared = Value::NewList({Value(1), Value("two")});
  Value map = Value::NewMap();
  // The same list is stored under two keys, so the copy can be checked for keeping that sharing.
  map.AsMap()->Set("a", shared);
  map.AsMap()->Set("b", shared);
  map.AsMap()->Set("fn", Value::FromCallable([] {}));
  Value cycle = Value::NewList({Value(3)});
  cycle.AsList()->push_back(cycle);  // the list contains itself
  map.AsMap()->Set("cycle", cycle);

  Value copy = DeepCopy(map);
  ValueMap* m = copy.AsMap();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, map.AsMap());
  ValueList* a = m->Find("a")->AsList();
  EXPECT_EQ(a, m->Find("b")->AsList()) << "two references to one list give two references to one copy";
  // The pointers differ while the contents compare equal, which together prove a real copy.
  EXPECT_NE(a, shared.AsList());
  EXPECT_EQ(*m->Find("a"), shared);
  EXPECT_TRUE(m->Find("fn")->IsNone()) << "callables are dropped";
  ValueList* c = m->Find("cycle")->AsList();
  EXPECT_NE(c, cycle.AsList());
  ASSERT_EQ(c->size(), 2u);
  EXPECT_EQ((*c)[1].AsList(), c) << "the copy contains itself, not the original";
  // Growing the copied list must leave the original at its two elements.
  a->push_back(Value(9));
  EXPECT_EQ(shared.AsList()->size(), 2u);
  // Cleanup: break the cycles so the shared lists can be freed.
  c->clear();
  // The original list holds a reference to itself, so its count would never reach zero without
  // this.
  cycle.AsList()->clear();
}

TEST(DeepCopyTest, RecordsAreCopiedDeeplyAndDeepGraphsDoNotRecurse) {
  RegisterDataTestTypes();
  const TypeInfo* bagType = TypeRegistry::Default().Find("Bag");
  Value payload = Value::NewList({Value(1)});
  // Each Bag gets its own Value, but all of these Values refer to the one payload list.
  auto bag = [&](int32_t n) { return Value(RecordValue(bagType, std::make_shared<Bag>(Bag{n, payload}))); };
  Value bags = Value::NewList({bag(1), bag(2)});
  Value bagsCopy = DeepCopy(bags);
  const auto* b0 = static_cast<const Bag*>((*bagsCopy.AsList())[0].AsRecord()->Data());
  const auto* b1 = static_cast<const Bag*>((*bagsCopy.AsList())[1].AsRecord()->Data());
  EXPECT_EQ(b1->n, 2);
  EXPECT_NE(b0->payload.AsList(), payload.AsList()) << "a Value inside a record is copied too";
  EXPECT_EQ(b0->payload.AsList(), b1->payload.AsList()) << "and stays shared between the records";

  // 200,000 nested lists: a recursive copy would overflow the stack.
  Value deep = Value::NewList();
  Value cur = deep;
  // The chain grows from the outside in: cur is the innermost list, and the next one is pushed
  // into it.
  for (int i = 0; i < 200000; ++i) {
    Value next = Value::NewList();
    cur.AsList()->push_back(next);
    cur = next;
  }
  Value copy;
  // The worker writes copy by reference, so it may be read only after the join.
  std::thread worker([&] { copy = DeepCopy(deep); });  // the copy may run on a worker thread
  worker.join();
  int depth = 0;
  // Counts the lists that have a child. 200,000 links make 200,001 lists, and the innermost, being
  // empty, ends the walk without being counted.
  for (Value v = copy; v.AsList() && !v.AsList()->empty(); v = (*v.AsList())[0]) ++depth;
  EXPECT_EQ(depth, 200000);
  // Unlink iteratively so destruction does not recurse either.
  for (Value* root : {&deep, &copy}) {
    // Takes a reference of its own before the root is reset, so the chain stays alive while it is
    // unlinked.
    Value v = *root;
    *root = Value();
    while (v.AsList() && !v.AsList()->empty()) {
      // The child must be held before the clear. Otherwise the clear would drop its last reference
      // and free the rest of the chain recursively.
      Value next = (*v.AsList())[0];
      v.AsList()->clear();
      v = next;
    }
  }
}

}  // namespace
}  // namespace kitout::test

namespace kitout::test {
namespace {
TEST(ValueTest, OtherIntegerTypesPickTheNarrowestKind) {
  EXPECT_EQ(Value(size_t{7}).Kind(), ValueKind::Int32);
  EXPECT_EQ(Value(5LL).Kind(), ValueKind::Int32);
  // 3,000,000,000 is above INT32_MAX, so it has to be kept as a 64-bit value instead of wrapping
  // to a negative one.
  EXPECT_EQ(Value(uint32_t{3000000000u}), Value(int64_t{3000000000}));
  // Unsigned values above the signed 64-bit range clamp to its maximum.
  EXPECT_EQ(Value(UINT64_MAX), Value(INT64_MAX));
  EXPECT_EQ(Value(int16_t{-5}), Value(-5));
}
}  // namespace
}  // namespace kitout::test
