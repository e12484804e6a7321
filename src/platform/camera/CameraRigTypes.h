#pragma once
// Small records of the camera rig: the lens, the blend between two virtual cameras, and the state a
// virtual camera asks of the real camera.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kitout {

struct LensSettings {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 5000.0f;
  float orthographicSize = 5.0f;
  friend bool operator==(const LensSettings&, const LensSettings&) = default;
};

struct CameraBlendDefinition {
  enum class Style : int32_t { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6 };
  Style style = Style::EaseInOut;
  float time = 2.0f;  // seconds

  // The blend weight of the incoming camera at fraction t (0..1) of the blend time.
  float Weight(float t) const;
  friend bool operator==(const CameraBlendDefinition&, const CameraBlendDefinition&) = default;
};

struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  LensSettings lens;

  // Positions and lenses blend linearly, rotations spherically.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace kitout
