// Drawing geometry helpers that do not need a renderer.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/Geometry.h"

namespace kitout::test {
namespace {

// A screen rectangle (y down) and a slanted quad, listed from every point in both windings: the fan
// must start at one end of the diagonal from the top-left-most to the bottom-right-most point.
TEST(QuadFanStartTest, SplitsAlongTheTopLeftToBottomRightDiagonal) {
  struct Case {
    const char* name;
    glm::vec2 points[4];
    glm::vec2 topLeft, bottomRight;
  };
  const Case cases[] = {
      {"screen rectangle", {{20, 20}, {20, 60}, {360, 60}, {360, 20}}, {20, 20}, {360, 60}},
      {"slanted quad", {{10, 30}, {40, 90}, {120, 70}, {90, 5}}, {10, 30}, {120, 70}},
  };
  for (const Case& c : cases) {
    for (int winding = 0; winding < 2; ++winding) {
      for (int first = 0; first < 4; ++first) {
        glm::vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = c.points[(winding == 0 ? first + i : first + 4 - i) % 4];
        const int start = draw::QuadFanStart(p[0], p[1], p[2], p[3]);
        ASSERT_TRUE(start == 0 || start == 1) << c.name;
        const glm::vec2 a = p[start], b = p[start + 2];
        const bool diagonal = (a == c.topLeft && b == c.bottomRight) || (a == c.bottomRight && b == c.topLeft);
        EXPECT_TRUE(diagonal) << c.name << ", winding " << winding << ", first point " << first;
      }
    }
  }
}

}  // namespace
}  // namespace kitout::test
