#pragma once
// ActionLoadNextMinigame: a scripted action that finishes at once and changes nothing (kept so that
// action lists naming it still load and run).
#include "platform/script/Action.h"

namespace kitout {

class ActionLoadNextMinigame final : public IAction {
 public:
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout
