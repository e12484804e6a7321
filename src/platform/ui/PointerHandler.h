#pragma once
// PointerHandler: what an interface component implements to receive pointer events from UiSystem.
// The handler of a hit is the first component implementing this on the hit graphic's object or its
// parents.
#include <glm/glm.hpp>

namespace kitout {

class Component;

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, from the bottom-left
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};
  int pointerId = 0;              // -1 for the mouse, else the finger id
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Press and release over the same handler.
  virtual void OnPointerClick(const PointerEventData&) {}
  // Dragging, to the handler that was pressed, while its groups allow interaction: OnBeginDrag once
  // when the held pointer first moves past UiSystem's drag threshold, OnDrag in that frame and each
  // later frame the pointer moved, and OnEndDrag on release (after OnPointerUp and any click). The
  // delta is the move since the previous frame.
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace kitout
