#pragma once
// ButtonOpenPopupUIFreeCoins: a button of the interface that offers a share of the current weekly
// salary as free money for watching a rewarded video ("Free_Money"). The share is taken once, at the
// click, and paid (rounded down) only when the video was watched; a closed video pays nothing.
// The offer's button is interactable while a rewarded video is available. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace kitout {

class ButtonOpenPopupUIFreeCoins final : public Component {
 public:
  Ref<Button> _button;  // none: the button on this object
  float _percentOfSalary = 0.3f;

  // The money offered now: floor(_percentOfSalary x the current salary).
  int32_t OfferedAmount() const;

 protected:
  void Awake() override;

 private:
  void OpenPopup();
};

}  // namespace kitout
