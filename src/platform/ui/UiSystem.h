#pragma once
// UiSystem: the interface toolkit's part of the frame; the first enabled Canvas adds it to the engine. At the start of each frame (after input is
// latched) it fits the root canvases to the screen and routes the pointer:
//   - a press finds the topmost graphic under the pointer that is a raycast target and whose groups
//     block input (graphics under groups that do not block input are passed through), and sends
//     OnPointerDown to its handler (the first PointerHandler on it or its parents);
//   - while held, once the pointer is further than the drag threshold from where it was pressed,
//     the pressed handler gets OnBeginDrag and then OnDrag each frame the pointer moved, as long as
//     its groups allow interaction (a drag never starts on a non-interactable group);
//   - a release sends OnPointerUp to the pressed handler, OnPointerClick when the release is over
//     the same handler, then OnEndDrag when a drag began. Whether the click does anything
//     (interactable, groups) is the handler's rule.
// Topmost: canvases by sorting order (later enabled first on ties), inside a canvas later in
// hierarchy order. The pointer is the first touch when there is one, else the mouse's left button.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Canvas;
class Component;
class Graphic;
class PointerHandler;

class UiSystem final : public EngineSystem {
 public:
  void BeginFrame() override;

  // The topmost graphic that takes the pointer at this screen point, or nullptr.
  Graphic* Raycast(glm::vec2 screenPoint);
  // The handler for a hit (the first PointerHandler on the object or its parents), or nullptr.
  static PointerHandler* HandlerOf(Graphic* graphic, Component** owner = nullptr);

  // The component that received the current press (empty when none).
  Component* PressedHandler() const { return m_pressed.Get(); }
  bool IsDragging() const { return m_dragging; }
  // Screen pixels the held pointer must move from its press point before a drag begins (0: any move).
  float DragThreshold() const { return m_dragThreshold; }
  void SetDragThreshold(float pixels) { m_dragThreshold = pixels > 0.0f ? pixels : 0.0f; }

 private:
  void Route();
  void Press(glm::vec2 position, int pointerId);
  void Release(glm::vec2 position);
  void Drag(glm::vec2 position);

  std::vector<Canvas*> m_sorted;       // scratch, keeps its capacity
  std::vector<Graphic*> m_drawOrder;   // scratch
  Ref<Component> m_pressed;
  glm::vec2 m_pressPosition{0.0f};
  glm::vec2 m_lastPosition{0.0f};
  int m_pointerId = 0;
  float m_dragThreshold = 0.0f;
  bool m_held = false;
  bool m_dragging = false;
};

}  // namespace kitout
