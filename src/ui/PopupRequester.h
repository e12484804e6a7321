#pragma once
// Designer hooks that raise interface content from scene scripts and callbacks: PopupRequester hands
// a titled pop-up request to the pop-up window (shown now or queued), WorldBarSource shows a
// world-anchored bar with a text bubble over a scene object when it starts.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/WorldWidgets.h"

namespace kitout {

class PopupRequester final : public Component {
 public:
  std::string title;
  std::string description;
  int32_t priority = 0;

  // PopupData(title, description) at this priority, handed to WindowPopup::Init.
  void Request();
};

class WorldBarSource final : public Component {
 public:
  Ref<UI_BarController> bar;
  Ref<Transform> target;
  std::string text;

 protected:
  void Start() override;
};

}  // namespace kitout
