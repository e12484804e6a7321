#pragma once
// Screen: the size in pixels of the output the front-end draws into (window or offscreen target).
// Class-level state of the run: back to the default size when a new Engine starts.
#include <cstdint>

namespace kitout {

class Screen {
 public:
  static constexpr int32_t kDefaultWidth = 540;
  static constexpr int32_t kDefaultHeight = 960;

  static int32_t Width();
  static int32_t Height();
  // Sizes below 1 pixel are raised to 1 so that aspect ratios and conversions never divide by zero.
  static void SetSize(int32_t width, int32_t height);
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
};

}  // namespace kitout
