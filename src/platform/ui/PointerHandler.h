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
  // While held, each frame the pointer moved, to the handler that was pressed.
  virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace kitout
