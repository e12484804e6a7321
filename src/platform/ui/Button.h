#pragma once
// Button: runs its click listeners when pressed and released over it while interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace kitout {

class Button final : public Selectable {
 public:
  UiEvent<>& OnClick() { return m_onClick; }

  // A click as the pointer gives it: nothing unless interactable.
  void Press();
  void OnPointerClick(const PointerEventData&) override { Press(); }

 private:
  UiEvent<> m_onClick;
};

}  // namespace kitout
