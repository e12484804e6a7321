#pragma once
// Button: runs its click listeners when pressed and released over it while interactable.
#include "platform/ui/Selectable.h"
#include "platform/data/CallbackList.h"

namespace kitout {

class Button final : public Selectable {
 public:
  CallbackList<>& OnClick() { return m_onClick; }

  // A click as the pointer gives it: nothing unless interactable.
  void Press();
  void OnPointerClick(const PointerEventData&) override { Press(); }

 private:
  CallbackList<> m_onClick;
};

}  // namespace kitout
