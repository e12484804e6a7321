#pragma once
// ActionWindow: a scripted action that opens or closes a window by the short name of its class, or
// closes every window. It finishes in its instant step; an unknown name does nothing.
#include <cstdint>
#include <string>

#include "platform/script/Action.h"

namespace kitout {

class ActionWindow final : public IAction {
 public:
  enum class Type : int32_t { Open = 0, Close = 1, CloseAll = 2 };

  Type action = Type::Open;
  std::string windowName;  // ignored for CloseAll

  // A value outside the three members is refused with a logged error (and the action finishes).
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout
