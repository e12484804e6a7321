#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Find.h"
#include "platform/engine/Transform.h"
#include "platform/render/RunRegistry.h"
#include "platform/render/Screen.h"

namespace kitout {

Camera* Camera::Main() {
  for (Camera* c : RunRegistry<Camera>::All())
    if (c->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() { return RunRegistry<Camera>::All(); }
void Camera::OnEnable() { RunRegistry<Camera>::Add(this); }
void Camera::OnDisable() { RunRegistry<Camera>::Remove(this); }

void Camera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return;
  m_fieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

ViewRect Camera::PixelRect() const {
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float Camera::Aspect() const {
  ViewRect p = PixelRect();
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

namespace {

// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
glm::vec2 HalfExtent(const Camera& c, float depth) {
  float halfH = c.Orthographic() ? c.OrthographicSize()
                                 : depth * std::tan(glm::radians(c.FieldOfView()) * 0.5f);
  return {halfH * c.Aspect(), halfH};
}

}  // namespace

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Transform* t = GetTransform();
  glm::vec3 local = glm::inverse(t->Rotation()) * (world - t->Position());
  // A point on the camera plane has no perspective projection; report the centre line instead of inf.
  float depth = local.z;
  glm::vec2 half = HalfExtent(*this, m_orthographic ? 1.0f : (std::abs(depth) < 1e-6f ? 1e-6f : depth));
  return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, depth};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform* t = GetTransform();
  glm::vec2 half = HalfExtent(*this, m_orthographic ? 1.0f : viewport.z);
  glm::vec3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z};
  return t->Position() + t->Rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  ViewRect p = PixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  ViewRect p = PixelRect();
  return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

ViewRay Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  const Transform* t = GetTransform();
  if (m_orthographic) {
    glm::vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    return {origin, t->Forward()};
  }
  glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
  return {nearPoint, glm::normalize(nearPoint - t->Position())};
}

ViewRay Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace kitout
