#pragma once
// RenderSettings: scene-wide lighting settings read by the front-end. Class-level state of the run,
// back to the defaults when a new Engine starts.
#include "platform/render/Color.h"

namespace kitout {

class RenderSettings {
 public:
  static constexpr Color kDefaultAmbientLight{0.212f, 0.227f, 0.259f, 1.0f};

  static Color AmbientLight();
  static void SetAmbientLight(const Color& color);
};

}  // namespace kitout
