#pragma once
// Selectable: the base of interactive elements (buttons, toggles, sliders). An element reacts only
// while it is interactable itself, every group above it allows interaction, and it is active and
// enabled. The target graphic is the one the front-end tints for the element's state.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace kitout {

class Selectable : public Component, public PointerHandler {
 public:
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* g) { m_targetGraphic = g; }
  const Color& NormalColor() const { return m_normalColor; }
  void SetNormalColor(const Color& c) { m_normalColor = c; }
  const Color& DisabledColor() const { return m_disabledColor; }
  void SetDisabledColor(const Color& c) { m_disabledColor = c; }

  bool IsInteractable() const;
  // The tint for the current state (normal or disabled) that the front-end multiplies in.
  Color CurrentTint() const { return IsInteractable() ? m_normalColor : m_disabledColor; }

 protected:
  void Awake() override;

 private:
  Ref<Graphic> m_targetGraphic;
  Color m_normalColor = colors::kWhite;
  Color m_disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  bool m_interactable = true;
};

}  // namespace kitout
