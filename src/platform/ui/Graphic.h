#pragma once
// Graphic: the base of everything an interface tree draws (images, labels). It has a colour and says
// whether it takes part in pointer hit tests (raycastTarget).
#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kitout {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const Color& GetColor() const { return m_color; }
  virtual void SetColor(const Color& c) { m_color = c; }
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool v) { m_raycastTarget = v; }

  // The canvas the graphic is drawn in (nearest in parents), or nullptr outside an interface tree.
  Canvas* GetCanvas() const;
  RectTransform* Rect() const;
  // The colour's alpha times the opacity of the groups above (what the front-end draws).
  float EffectiveAlpha() const;

 private:
  Color m_color = colors::kWhite;
  bool m_raycastTarget = true;
};

}  // namespace kitout
