#pragma once
// Helpers that build small interface trees for tests: an overlay canvas that fills the screen and
// rectangles under it, plus pointer presses through the engine's input state.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/EngineAll.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kitout::test {

// A root overlay canvas of the screen's size at scale 1.
inline Canvas* MakeCanvas(const std::string& name = "Canvas") {
  SceneObject* o = SceneObject::Create(name);
  o->AddComponent<RectTransform>();
  return o->AddComponent<Canvas>();
}

// A rectangle with point anchors at the parent's centre, of `size`, at `position` from that centre.
inline RectTransform* MakeRect(Transform* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 position = glm::vec2(0.0f)) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  return r;
}

// One frame with the mouse button down at `p`, then one with it up at `p` (a click).
inline void ClickAt(Engine& engine, glm::vec2 p) {
  engine.InputData().SetPointerPosition(p);
  engine.InputData().SetMouseButton(0, true);
  engine.Step(1.0f / 60.0f);
  engine.InputData().SetMouseButton(0, false);
  engine.Step(1.0f / 60.0f);
}

}  // namespace kitout::test
