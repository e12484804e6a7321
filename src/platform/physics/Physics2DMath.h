#pragma once
// Conversions between the scene's types and Box2D's, for the physics module's sources only.
#include <cmath>

#include <box2d/b2_math.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kitout {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline b2Vec2 ToB2(glm::vec2 v) { return b2Vec2(v.x, v.y); }
inline glm::vec2 FromB2(const b2Vec2& v) { return glm::vec2(v.x, v.y); }
inline b2Vec2 FiniteOr(b2Vec2 v, b2Vec2 fallback) { return v.IsValid() ? v : fallback; }

// The rotation about z of a placement: where it turns the x axis, in the x/y plane.
inline float AngleOf(const glm::quat& q) {
  const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
  if (x.x == 0.0f && x.y == 0.0f) return 0.0f;
  return std::atan2(x.y, x.x);
}

inline glm::vec2 Rotate(glm::vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return glm::vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

// `previous` turned about z so that its angle becomes `radians`, keeping its other rotations.
inline glm::quat RotationAboutZ(float radians, const glm::quat& previous) {
  const float delta = radians - AngleOf(previous);
  if (delta == 0.0f) return previous;
  return glm::normalize(glm::angleAxis(delta, glm::vec3(0.0f, 0.0f, 1.0f)) * previous);
}

}  // namespace kitout
