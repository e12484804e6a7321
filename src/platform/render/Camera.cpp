/*
 * Builds the view and projection matrices from the transform and the camera's settings on each
 * call, and converts points and rays through them. Screen conversions pass through viewport
 * coordinates using PixelRect, so the camera's rectangle and the screen size enter there and in
 * the aspect. Enabled cameras register with the render system, and the look-up of the main camera
 * walks that list. Nothing is cached, so a changed setting takes effect at the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Find.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace kitout {

Camera* Camera::Main() {
  for (Camera* c : AllCameras())
    if (c->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
  static const std::vector<Camera*> none;
  const RenderSystem* s = RenderSystem::Find();
  // The static empty list lets callers loop over a reference even when there is no render system.
  return s ? s->cameras.All() : none;
}
void Camera::OnEnable() { RenderSystem::Get().cameras.Add(this); }
void Camera::OnDisable() { RenderSystem::Get().cameras.Remove(this); }

void Camera::SetFieldOfView(float degrees) {
  // A non-finite angle leaves the old one in place.
  if (!std::isfinite(degrees)) return;
  m_fieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

ViewRect Camera::PixelRect() const {
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // A rectangle with x 0.5 and width 0.5 on a screen 800 wide starts at pixel 400 and is 400 wide.
  return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float Camera::Aspect() const {
  ViewRect p = PixelRect();
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform* t = GetTransform();
  // The inverse of a rotation-and-translation: transpose the rotation, rotate the translation back.
  const glm::mat3 inverseRotation = glm::mat3_cast(glm::conjugate(t->Rotation()));
  glm::mat4 view(inverseRotation);
  // An unrotated camera at z = -10 gets a translation of +10, so the world origin lies at depth
  // 10.
  view[3] = glm::vec4(-(inverseRotation * t->Position()), 1.0f);
  return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (m_orthographic) {
    // The size is half the view's height: 5 at aspect 2 shows 10 units by 20 across.
    const float h = m_orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, m_near, m_far);
  }
  return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), aspect, m_near, m_far);
}

glm::mat4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 local = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * local;
  // A point on the camera plane has no perspective projection; report the centre line instead of inf.
  float w = clip.w;
  if (!m_orthographic && std::abs(w) < 1e-6f) w = 1e-6f;
  // z is the camera-space depth, not the clip depth, so ViewportToWorldPoint can take the result
  // back.
  return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform* t = GetTransform();
  const glm::mat4 projection = ProjectionMatrix();
  // The clip point of that viewport point at depth d: w and z follow from the projection's last two
  // rows (w = d for perspective, 1 for orthographic).
  const float d = viewport.z;
  // glm indexes column first, so these are the z and w entries of the bottom row.
  const float w = projection[2][3] * d + projection[3][3];
  if (std::abs(w) < 1e-12f) return t->Position() + t->Forward() * d;  // the eye point
  // Multiplying by w undoes the perspective divide in advance: viewport x 0.75 is 0.5 in clip
  // units, and at depth 10 in perspective it becomes 5.
  const glm::vec4 clip{(viewport.x * 2.0f - 1.0f) * w, (viewport.y * 2.0f - 1.0f) * w,
                       projection[2][2] * d + projection[3][2], w};
  const glm::vec4 local = glm::inverse(projection) * clip;
  return t->Position() + t->Rotation() * (glm::vec3(local) / local.w);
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

// The ray starts on the near plane, so distances along it count from there and not from the eye;
// the z passed in is ignored. Orthographic rays all run along the forward axis, while perspective
// rays spread out from the eye.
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
