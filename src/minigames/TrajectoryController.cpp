#include "minigames/TrajectoryController.h"

#include <cmath>

#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"

namespace kitout {

void TrajectoryController::Start() { g = std::abs(Physics2D::Gravity().y); }

// The path stays in the plane of the start's depth, where the throw flies (the 2D bodies keep theirs).
glm::vec3 TrajectoryController::PositionAt(glm::vec3 p, float t) const {
  return {p.x + _velocity.x * t, p.y + _velocity.y * t - 0.5f * g * t * t, p.z};
}

float TrajectoryController::TimeToGround(glm::vec3 p) const {
  const float vy = _velocity.y;
  return (vy + std::sqrt(vy * vy + 2.0f * g * std::abs(p.y))) / g;
}

glm::vec3 TrajectoryController::HitPoint(glm::vec3 p) const {
  const float ty = TimeToGround(p);
  const int32_t n = linecastResolution > 0 ? linecastResolution : 1;
  const float step = ty / static_cast<float>(n);
  // n + 1 segments: the last one reaches past the ground time, so a collider just below the start
  // height is still found.
  for (int32_t i = 0; i <= n; ++i) {
    const glm::vec3 a = PositionAt(p, static_cast<float>(i) * step);
    const glm::vec3 b = PositionAt(p, static_cast<float>(i + 1) * step);
    if (RaycastHit2D hit = Physics2D::Linecast(glm::vec2(a), glm::vec2(b), canHit)) return glm::vec3(hit.point, p.z);
  }
  return PositionAt(p, ty);
}

void TrajectoryController::Recompute() {
  LineRenderer* l = line.Get();
  // Without gravity the path never comes down, so there is no end to preview.
  if (!l || resolution <= 0 || !(g > 0.0f)) return;
  const glm::vec3 p = GetTransform()->Position();
  // A vertical throw has no horizontal extent to measure the time by: it is tipped over a little.
  if (_velocity.x == 0.0f) SetVelocity({0.1f, _velocity.y});
  const glm::vec3 hit = HitPoint(p);
  const float total = (hit.x - p.x) / _velocity.x;
  const float dt = total / static_cast<float>(resolution);
  l->SetPositionCount(resolution + 1);
  for (int32_t i = 0; i <= resolution; ++i) l->SetPosition(i, PositionAt(p, static_cast<float>(i) * dt));
}

}  // namespace kitout
