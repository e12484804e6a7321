/*
 * Checks how JSON pointer text is built step by step: a member name is escaped and appended as a
 * token, an element index in decimal.
 */
#include <gtest/gtest.h>

#include "platform/data/JsonPointer.h"

namespace kitout::test {
namespace {

TEST(JsonPointerTest, MemberNamesAreOneReferenceTokenAndIndexesAreDecimal) {
  struct Case {
    const char* pointer;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"", "colors", "/colors"},
      {"", "colo~s", "/colo~0s"},
      {"", "a/b", "/a~1b"},
      {"/x", "~1", "/x/~01"},  // '~' first, so an escaped-looking name stays itself
      {"/x", "/~", "/x/~1~0"},
      {"/x", "", "/x/"},
      {"/faces/0", "style", "/faces/0/style"},
  };
  for (const Case& c : cases) EXPECT_EQ(PointerToMember(c.pointer, c.name), c.expected) << c.name;
  EXPECT_EQ(PointerToken("~/"), "~0~1");
  EXPECT_EQ(PointerToElement("/faces", 12), "/faces/12");
  // Just the new token is escaped: the parent /a~0b keeps its ~0 when passed back in.
  EXPECT_EQ(PointerToElement(PointerToMember("", "a~b"), 0), "/a~0b/0");
}

}  // namespace
}  // namespace kitout::test
