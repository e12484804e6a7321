#pragma once
// PointerEvents: mouse-style notifications on colliders (OnMouseDown, OnMouseDrag, OnMouseUp,
// OnMouseUpAsButton; see Component). Added by the first enabled collider. After input is latched, a
// press picks the collider under the pointer through the main camera: the nearest of the 3D ray hit
// and the 2D collider at the point where the ray crosses the plane of that collider's depth (2D bodies
// may stand at any z), skipping the "Ignore Raycast" layer. Its object's components get OnMouseDown, then OnMouseDrag every frame while held,
// then OnMouseUp on release (and OnMouseUpAsButton when released over the same collider). The pointer
// is the first touch when there is one, else the left mouse button. Nothing happens without a main
// camera.
#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Component;
class SceneObject;

class PointerEvents final : public EngineSystem {
 public:
  static PointerEvents& Install(Engine& engine);

  int32_t Order() const override { return SystemOrder::Physics + 2; }
  void BeginFrame() override;

  // The collider (2D or 3D) under a screen point, as a press would pick it; nullptr when none.
  static Component* Pick(glm::vec2 screen);
  // The collider pressed and not yet released.
  Component* Pressed() const { return m_pressed.Get(); }

 private:
  static void Send(Component* collider, uint16_t bit);
  Ref<Component> m_pressed;
  bool m_held = false;
};

}  // namespace kitout
