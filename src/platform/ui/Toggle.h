#pragma once
// Toggle: an on/off element. A click flips it while interactable; a change of the value runs the
// value-changed listeners with the new value (setting the same value runs nothing).
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/data/CallbackList.h"

namespace kitout {

class Toggle final : public Selectable {
 public:
  bool IsOn() const { return m_isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { m_isOn = on; }
  CallbackList<bool>& OnValueChanged() { return m_onValueChanged; }
  // The graphic shown while on (the check mark).
  Graphic* CheckGraphic() const { return m_graphic.Get(); }
  void SetCheckGraphic(Graphic* g) { m_graphic = g; }

  void OnPointerClick(const PointerEventData&) override;

 private:
  CallbackList<bool> m_onValueChanged;
  Ref<Graphic> m_graphic;
  bool m_isOn = true;
};

}  // namespace kitout
