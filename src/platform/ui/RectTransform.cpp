/*
 * Turns anchors, pivot and size delta into a rectangle in local space, and converts between
 * anchored positions and the Transform's local position. Rectangles are not cached: Rect and
 * AnchorReference work from the parent's rectangle afresh, walking up until a parent has none.
 * Since an anchored position is derived from those values, the setters save the positions of the
 * subtree, change the field, then write them back. The utility functions cast a screen point onto
 * a rectangle's plane and test it there.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace kitout {
namespace {

struct SavedPosition {
  RectTransform* rect;
  glm::vec2 anchored;
};

// Shared scratch for ChangeKeepingPositions; each call uses the tail it appended, so nesting is safe
// and the buffer keeps its capacity.
std::vector<SavedPosition>& Scratch() {
  static std::vector<SavedPosition> s;
  return s;
}

// Appends this rectangle before its children. The walk stops at a child without a rectangle:
// whatever hangs below it measures against an empty parent, so a change up here does not alter its
// anchored position.
void SaveTree(RectTransform* rect, std::vector<SavedPosition>& out) {
  out.push_back({rect, rect->AnchoredPosition()});
  Transform* t = rect->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (auto* child = RectTransform::Of(t->GetChild(i)->Owner())) SaveTree(child, out);
}

}  // namespace

template <class F>
void RectTransform::ChangeKeepingPositions(F&& change) {
  auto& scratch = Scratch();
  const size_t start = scratch.size();
  // Saving has to come before the change, because AnchoredPosition is computed from the current
  // anchors, pivot and sizes.
  SaveTree(this, scratch);
  change();
  // Parents come before children in the saved order, so each child sees its parent's new rectangle.
  for (size_t i = start; i < scratch.size(); ++i) scratch[i].rect->SetAnchoredPosition(scratch[i].anchored);
  scratch.resize(start);
}

// Setting an unchanged value is free: layouts set the same values every frame.
void RectTransform::SetAnchorMin(glm::vec2 v) {
  if (v != m_anchorMin) ChangeKeepingPositions([&] { m_anchorMin = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  if (v != m_anchorMax) ChangeKeepingPositions([&] { m_anchorMax = v; });
}
void RectTransform::SetPivot(glm::vec2 v) {
  if (v != m_pivot) ChangeKeepingPositions([&] { m_pivot = v; });
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (v != m_sizeDelta) ChangeKeepingPositions([&] { m_sizeDelta = v; });
}

// The object has no position of its own to save, so only the child subtrees are recorded. With the
// default 100 by 100 size and centred pivot, a child anchored at (0, 0) sees its reference move
// from (0, 0) to (-50, -50), so one at local (10, 10) is moved to (-40, -40).
RectTransform* RectTransform::AddKeepingChildPositions(SceneObject* object) {
  auto& scratch = Scratch();
  const size_t start = scratch.size();
  Transform* t = object->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (auto* child = Of(t->GetChild(i)->Owner())) SaveTree(child, scratch);
  auto* rect = object->AddComponent<RectTransform>();
  for (size_t i = start; i < scratch.size(); ++i) scratch[i].rect->SetAnchoredPosition(scratch[i].anchored);
  scratch.resize(start);
  return rect;
}

// A rectangle that is being destroyed counts as none, so its children then measure against an
// empty parent.
RectTransform* RectTransform::Of(const SceneObject* object) {
  if (!object) return nullptr;
  for (const auto& c : object->Components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(RectTransform) && !c->IsDestroying()) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

// Looks at the direct parent only; a plain object in between cuts the element off from rectangles
// higher up.
RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform()->Parent();
  return parent ? Of(parent->Owner()) : nullptr;
}

// For a parent 200 wide, anchors 0 to 1 and a size delta of -20 give a width of 180, and a pivot
// of 0.5 puts x at -90.
UiRect RectTransform::Rect() const {
  glm::vec2 parentSize{0.0f};
  if (RectTransform* p = ParentRect()) parentSize = p->Rect().Size();
  glm::vec2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
  RectTransform* p = ParentRect();
  if (!p) return glm::vec2(0.0f);
  UiRect pr = p->Rect();
  // With anchors 0.25 to 0.75 and pivot 0 this is 0.25; in a parent 200 wide whose x starts at
  // -100, the reference is -50.
  glm::vec2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
  return pr.Min() + pr.Size() * anchor;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  return glm::vec2(GetTransform()->LocalPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  Transform* t = GetTransform();
  glm::vec2 xy = AnchorReference() + p;
  const glm::vec3 local{xy.x, xy.y, t->LocalPosition().z};
  if (local != t->LocalPosition()) t->SetLocalPosition(local);  // unchanged: keep the cached world matrices
}

glm::vec3 RectTransform::AnchoredPosition3D() const {
  glm::vec2 a = AnchoredPosition();
  return {a.x, a.y, GetTransform()->LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& p) {
  Transform* t = GetTransform();
  glm::vec2 xy = AnchorReference() + glm::vec2(p);
  t->SetLocalPosition({xy.x, xy.y, p.z});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) return;
  glm::vec2 parentSize{0.0f};
  if (RectTransform* p = ParentRect()) parentSize = p->Rect().Size();
  glm::vec2 delta = m_sizeDelta;
  // Solves Rect's size formula for the delta: a size of 150 in a parent 200 wide with anchors 0 to
  // 1 needs -50. The other axis keeps its delta.
  delta[axis] = size - parentSize[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
  SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  UiRect r = Rect();
  return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
          glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = GetTransform()->TransformPoint(c);
  return corners;
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
  if (!camera) return glm::vec2(world);
  return glm::vec2(camera->WorldToScreenPoint(world));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
  if (!rect) return false;
  const Transform* t = rect->GetTransform();
  // Without a camera the ray runs straight along z from the screen point. Its starting depth does
  // not limit the hit, since negative distances are refused only with a camera.
  glm::vec3 origin{screenPoint, -100.0f}, direction{0.0f, 0.0f, 1.0f};
  if (camera) {
    ViewRay ray = camera->ScreenPointToRay({screenPoint, 0.0f});
    origin = ray.origin;
    direction = ray.direction;
  }
  // Intersect the ray with the rectangle's plane (through its pivot, facing along its forward axis).
  glm::vec3 normal = t->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  float denom = glm::dot(direction, normal);
  // The ray runs almost parallel to the plane, so the division below would give a huge or infinite
  // distance.
  if (std::abs(denom) < 1e-8f) return false;
  float distance = glm::dot(t->Position() - origin, normal) / denom;
  // The plane is met behind the ray's origin.
  if (camera && distance < 0.0f) return false;
  worldPoint = origin + direction * distance;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = glm::vec2(rect->GetTransform()->InverseTransformPoint(world));
  return true;
}

// Testing in local space lets the plain axis-aligned check work for rotated or scaled elements
// too; points exactly on an edge count as inside.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->Rect().Contains(local);
}

}  // namespace kitout
