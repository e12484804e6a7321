/*
 * Fits root canvases to the screen or a camera, and finds the root and the camera that govern a
 * nested canvas. Enabling a canvas registers it with UiSystem and fits it at once. Refresh divides
 * the screen by the scale to get the rectangle's size in canvas units, then puts a scale on the
 * transform that turns those units back into pixels or world units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace kitout {

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
  // A static empty list gives the returned reference something lasting to point at when there is
  // no UiSystem.
  static const std::vector<Canvas*> none;
  const UiSystem* ui = UiSystem::Find();
  return ui ? ui->canvases.All() : none;
}

void Canvas::SetReferenceResolution(glm::vec2 r) { m_referenceResolution = glm::max(r, glm::vec2(1.0f)); }
void Canvas::SetMatchWidthOrHeight(float m) { m_match = std::clamp(m, 0.0f, 1.0f); }

void Canvas::Awake() {
  // Content sets the children's anchored positions before anything wakes, against no rectangle here.
  if (!Rect()) RectTransform::AddKeepingChildPositions(Owner());
}

void Canvas::OnEnable() {
  // The interface system joins the frame with the first canvas, so no set-up call is needed.
  UiSystem::Get().canvases.Add(this);
  // Without this the canvas would keep its old size and scale until the next refresh.
  Refresh();
}

void Canvas::OnDisable() { UiSystem::Get().canvases.Remove(this); }

RectTransform* Canvas::Rect() const { return RectTransform::Of(Owner()); }

bool Canvas::IsRootCanvas() const {
  Transform* parent = GetTransform()->Parent();
  // The search begins at the parent, so a canvas does not find itself.
  return !parent || !parent->Owner()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // The walk goes on to the top and keeps overwriting root, so the outermost enabled canvas wins;
  // disabled ones are passed over.
  for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
    if (auto* c = t->Owner()->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  return root;
}

float Canvas::ScaleFactor() const {
  if (m_scaleMode == ScaleMode::ConstantPixelSize) return m_constantScale;
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float logW = std::log2(w / m_referenceResolution.x), logH = std::log2(h / m_referenceResolution.y);
  // Mixing logarithms balances ratios. With reference 800x600, screen 1600x900 and match 0.5, the
  // ratios 2 and 1.5 give sqrt(3), about 1.73; match 0 gives 2 and match 1 gives 1.5.
  return std::exp2(logW + (logH - logW) * m_match) * m_constantScale;
}

Camera* Canvas::EventCamera() const {
  // The root's mode and camera decide, whatever a nested canvas has set. The const_cast is only
  // there because RootCanvas is not const.
  const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  switch (root->m_renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->m_worldCamera.Get();
    case RenderMode::WorldSpace: return root->m_worldCamera ? root->m_worldCamera.Get() : Camera::Main();
  }
  return nullptr;
}

void Canvas::Refresh() {
  if (!IsRootCanvas() || m_renderMode == RenderMode::WorldSpace) return;
  RectTransform* rect = Rect();
  if (!rect) return;
  Transform* t = GetTransform();
  const float scale = ScaleFactor();
  const glm::vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // A 1920x1080 screen at scale 2 gives a 960x540 rectangle.
  const glm::vec2 size = screen / scale;
  // Only touch the rectangle when it changes: resizing re-places every descendant.
  if (rect->AnchorMin() != glm::vec2(0.0f)) rect->SetAnchorMin(glm::vec2(0.0f));
  if (rect->AnchorMax() != glm::vec2(0.0f)) rect->SetAnchorMax(glm::vec2(0.0f));
  if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
  if (rect->SizeDelta() != size) rect->SetSizeDelta(size);

  Camera* camera = m_renderMode == RenderMode::ScreenSpaceCamera ? m_worldCamera.Get() : nullptr;
  // A camera canvas without a camera is placed like an overlay. The pivot is the middle, so the
  // position is the screen's centre in pixels.
  if (!camera) {
    glm::vec3 centre{screen * 0.5f, 0.0f};
    if (t->Position() != centre) t->SetPosition(centre);
    if (t->LocalScale() != glm::vec3(scale)) t->SetLocalScale(glm::vec3(scale));
    if (t->Rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
    return;
  }
  // Camera canvas: the plane at planeDistance, filled by the rectangle from edge to edge.
  const Transform* ct = camera->GetTransform();
  const float d = m_planeDistance;
  glm::vec3 bottom = camera->ViewportToWorldPoint({0.5f, 0.0f, d});
  glm::vec3 top = camera->ViewportToWorldPoint({0.5f, 1.0f, d});
  // The two points span the visible height at distance d. If that is 108 world units and the
  // rectangle is 540 high, each canvas unit becomes 0.2.
  float worldPerUnit = glm::length(top - bottom) / size.y;
  t->SetPosition(ct->Position() + ct->Forward() * d);
  t->SetRotation(ct->Rotation());
  t->SetLocalScale(glm::vec3(worldPerUnit));
}

}  // namespace kitout
