#pragma once
// RenderSettings: scene-wide lighting read by the front-end: an ambient colour and one directional
// light. State of the run (kept by RenderSystem), back to the defaults when a new Engine starts.
#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace kitout {

// A light infinitely far away (the sun): every lit surface receives it from the same direction.
// The drawn contribution is color * intensity, scaled by max(0, dot(normal, -direction)).
struct DirectionalLight {
  Color color{1.0f, 0.957f, 0.839f, 1.0f};
  float intensity = 1.0f;
  // World direction the light travels in (unit length): the default comes from above, behind and
  // to the left (the forward axis of a transform turned 50 degrees about x and -30 about y).
  glm::vec3 direction{-0.3214f, -0.7660f, 0.5567f};
};

class RenderSettings {
 public:
  static constexpr Color kDefaultAmbientLight{0.212f, 0.227f, 0.259f, 1.0f};

  static Color AmbientLight();
  static void SetAmbientLight(const Color& color);

  static DirectionalLight MainLight();
  // The direction is stored normalised. A zero or non-finite direction, or a negative or non-finite
  // intensity, is refused (false) and the light stays as it was.
  static bool SetMainLight(const DirectionalLight& light);
};

}  // namespace kitout
