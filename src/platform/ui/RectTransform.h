#pragma once
// RectTransform: the rectangle of an interface element, placed inside its parent's rectangle.
//
// Anchors (normalised points of the parent rectangle) say which part of the parent the element
// follows; the pivot is the normalised point of the element that its position refers to. The
// element's size is parentSize * (anchorMax - anchorMin) + sizeDelta, and its pivot sits at
// anchorReference + anchoredPosition, where anchorReference is the point of the parent rectangle
// between the two anchors at the pivot's proportion.
//
// The object's Transform holds the result (local position x and y = the pivot in the parent's local
// space), so tweens and hierarchy maths on the Transform see the element where it is drawn; the
// anchored position is always read back from the Transform. Changing a rectangle's size, anchors or
// pivot keeps the anchored positions of it and of its descendants.
//
// An element without a parent rectangle (a root canvas) measures its anchors against an empty
// rectangle at its parent's origin, so its size is its sizeDelta.
#include <array>
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kitout {

class Camera;

// An axis-aligned rectangle: x, y of the minimum corner and the size.
struct UiRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform final : public Component {
 public:
  const glm::vec2& AnchorMin() const { return m_anchorMin; }
  void SetAnchorMin(glm::vec2 v);
  const glm::vec2& AnchorMax() const { return m_anchorMax; }
  void SetAnchorMax(glm::vec2 v);
  const glm::vec2& Pivot() const { return m_pivot; }
  void SetPivot(glm::vec2 v);
  const glm::vec2& SizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(glm::vec2 v);

  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  glm::vec3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(const glm::vec3& p);

  // The rectangle in the element's own local space (the pivot is the origin).
  UiRect Rect() const;
  // Sets the size along one axis (0 = horizontal, 1 = vertical) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  std::array<glm::vec3, 4> GetLocalCorners() const;

  RectTransform* ParentRect() const;
  // Gives `object` a rectangle (none yet) keeping the anchored positions of the rectangles below it,
  // which until now were measured against the empty rectangle at the object's origin: elements built
  // from content under an object that gets its rectangle later (a Canvas adds its own when it wakes)
  // stay where the designer data put them.
  static RectTransform* AddKeepingChildPositions(SceneObject* object);
  // The object's rectangle, or nullptr. An exact type test (the class is final): hit tests and layouts
  // call this for every element, where dynamic_cast would dominate.
  static RectTransform* Of(const SceneObject* object);

 private:
  glm::vec2 AnchorReference() const;
  // Runs change() and then restores the anchored positions of this element and its descendants.
  template <class F> void ChangeKeepingPositions(F&& change);

  glm::vec2 m_anchorMin{0.5f, 0.5f};
  glm::vec2 m_anchorMax{0.5f, 0.5f};
  glm::vec2 m_pivot{0.5f, 0.5f};
  glm::vec2 m_sizeDelta{100.0f, 100.0f};
};

// Conversions between screen points and interface rectangles. `camera` is the camera that shows the
// rectangle's canvas: nullptr for an overlay canvas, whose world space is the screen in pixels.
class RectTransformUtility {
 public:
  static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
  // The point of the rectangle's plane under screenPoint, in the rectangle's local space (the pivot is
  // the origin). False (and localPoint unchanged) when the ray misses the plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                 const Camera* camera, glm::vec2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                 const Camera* camera, glm::vec3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                           const Camera* camera);
};

}  // namespace kitout
