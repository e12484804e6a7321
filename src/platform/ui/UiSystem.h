#pragma once
// UiSystem: the interface toolkit's part of the frame and its state of one run (the enabled canvases,
// the text measurer); the first enabled Canvas adds it to the engine. At the start of each frame
// (after input is latched) it fits the root canvases to the screen and routes the pointer:
//   - a press finds the topmost graphic under the pointer that is a raycast target and whose groups
//     block input (graphics under groups that do not block input are passed through), and sends
//     OnPointerDown to its handler (the first PointerHandler on it or its parents);
//   - while held, once the pointer is further than the drag threshold from where it was pressed,
//     the pressed handler gets OnBeginDrag and then OnDrag each frame the pointer moved, as long as
//     its groups allow interaction (a drag never starts on a non-interactable group);
//   - a release sends OnPointerUp to the pressed handler, OnPointerClick when the release is over
//     the same handler, then OnEndDrag when a drag began. Whether the click does anything
//     (interactable, groups) is the handler's rule.
// Topmost is the last in DrawOrder(), the one list the front-end draws and hit tests walk. The pointer
// is the first touch when there is one, else the mouse's left button.
// After LateUpdate and the camera rig (AfterLateUpdate) the camera canvases are placed again in front
// of their cameras, so PostLateUpdate code and the drawing see them where the camera is.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EnabledList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TextMeasure.h"

namespace kitout {

class Camera;
class Canvas;
class Component;
class Graphic;
class PointerHandler;

// One graphic to draw: the root canvas it is drawn in and the camera that shows that canvas
// (nullptr for overlay canvases).
struct UiDrawItem {
  Graphic* graphic;
  Canvas* canvas;
  Camera* camera;
};

class UiSystem final : public EngineSystem {
 public:
  UiSystem();
  int32_t Order() const override { return SystemOrder::Ui; }
  void BeginFrame() override;
  void AfterLateUpdate() override;

  // The current engine's system, added on first use (there must be an Engine).
  static UiSystem& Get();
  // The current engine's system if it has one.
  static UiSystem* Find();

  // The enabled graphics on active objects of every enabled root canvas, back to front: canvases by
  // sorting order (on ties the one enabled first is further back), inside a canvas in hierarchy order
  // (an object before its children, children in sibling order, components in order). Nested canvases
  // draw as part of their root. Rebuilt by every call (no allocation once the list has grown); the
  // list stays valid until the next call.
  const std::vector<UiDrawItem>& DrawOrder();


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

  // How labels are measured in this run (fixed-width until the front-end sets a real one; nullptr
  // goes back to fixed-width).
  const TextMeasurer& Measurer() const { return *m_measurer; }
  void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
  // The current run's measurer (a fixed-width one without an Engine).
  static const TextMeasurer& TextMeasure();

  // Enabled canvases in the order they were enabled (Canvas adds and removes itself).
  EnabledList<Canvas> canvases;

 private:
  void Route();
  void Press(glm::vec2 position, int pointerId);
  void Release(glm::vec2 position);
  void Drag(glm::vec2 position);

  std::vector<Canvas*> m_sorted;        // scratch, keeps its capacity
  std::vector<UiDrawItem> m_drawOrder;  // scratch
  std::shared_ptr<const TextMeasurer> m_measurer;
  Ref<Component> m_pressed;
  glm::vec2 m_pressPosition{0.0f};
  glm::vec2 m_lastPosition{0.0f};
  int m_pointerId = 0;
  float m_dragThreshold = 0.0f;
  bool m_held = false;
  bool m_dragging = false;
};

}  // namespace kitout
