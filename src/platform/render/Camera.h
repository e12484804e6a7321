#pragma once
// Camera: a view into the world that the front-end draws. This model holds the projection settings,
// gives the view and projection matrices, and converts between world, viewport (0..1 from the
// bottom-left of the camera's rectangle) and screen (pixels from the bottom-left of the screen)
// coordinates through them.
//
// Handedness, decided once for the whole engine: left-handed. World and camera space share the
// engine's axes: +x right, +y up, +z forward (camera space: the direction the camera looks), so a
// point with larger world x than the camera, seen by a camera looking along +z, appears right of
// the centre; nothing is mirrored. ViewMatrix maps world to that camera space (the transform's scale
// is ignored); ProjectionMatrix maps camera space to clip space with x and y in -1..1 across the view
// (+x right, +y up) and z from -1 at the near plane to 1 at the far plane (w is the depth for a
// perspective camera, 1 for an orthographic one). A front-end must use these matrices, not
// glm::lookAt/glm::perspective (right-handed: they would show world +x on the left), and flips y
// only when it writes pixels into a top-down surface: pixelY = Screen::Height() - screen.y.
// Viewport and screen points carry in z the distance in front of the camera along its forward axis.
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kitout {

enum class RenderingPath : int32_t {
  UsePlayerSettings = -1,
  VertexLit = 0,
  Forward = 1,
  DeferredLighting = 2,
  DeferredShading = 3,
};

// A ray from a camera through a point of its view; direction has unit length.
struct ViewRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle given by its bottom-left corner and size.
struct ViewRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

  float FieldOfView() const { return m_fieldOfView; }
  // Vertical field of view in degrees, kept inside (0.00001, 179].
  void SetFieldOfView(float degrees);
  bool Orthographic() const { return m_orthographic; }
  void SetOrthographic(bool ortho) { m_orthographic = ortho; }
  float OrthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  float NearClipPlane() const { return m_near; }
  void SetNearClipPlane(float d) { m_near = d; }
  float FarClipPlane() const { return m_far; }
  void SetFarClipPlane(float d) { m_far = d; }
  float Depth() const { return m_depth; }
  void SetDepth(float depth) { m_depth = depth; }
  int32_t CullingMask() const { return m_cullingMask; }
  void SetCullingMask(int32_t mask) { m_cullingMask = mask; }
  const Color& BackgroundColor() const { return m_background; }
  void SetBackgroundColor(const Color& c) { m_background = c; }
  RenderingPath GetRenderingPath() const { return m_renderingPath; }
  void SetRenderingPath(RenderingPath path) { m_renderingPath = path; }
  // Part of the screen the camera draws into, in viewport units of the screen.
  const ViewRect& Rect() const { return m_rect; }
  void SetRect(const ViewRect& r) { m_rect = r; }

  ViewRect PixelRect() const;
  float Aspect() const;

  // World to camera space (see the top of this file).
  glm::mat4 ViewMatrix() const;
  // Camera space to clip space, for the aspect of PixelRect().
  glm::mat4 ProjectionMatrix() const;
  // ProjectionMatrix() * ViewMatrix(): world to clip space.
  glm::mat4 ViewProjectionMatrix() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  ViewRay ViewportPointToRay(const glm::vec3& viewport) const;
  ViewRay ScreenPointToRay(const glm::vec3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_fieldOfView = 60.0f;
  float m_orthographicSize = 5.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  float m_depth = 0.0f;
  int32_t m_cullingMask = -1;
  Color m_background{0.192f, 0.302f, 0.475f, 1.0f};
  RenderingPath m_renderingPath = RenderingPath::UsePlayerSettings;
  ViewRect m_rect;
  bool m_orthographic = false;
};

}  // namespace kitout
