/*
 * Turns the configured choice into one WindowManager call and reports the action as finished.
 */
#include "ui/ActionWindow.h"

#include "platform/engine/Log.h"
#include "ui/WindowManager.h"

namespace kitout {

bool ActionWindow::InstantExecute(ActionContext& /*context*/) {
  switch (action) {
    case Type::Open: WindowManager::Open(windowName); return true;
    case Type::Close: WindowManager::Close(windowName); return true;
    case Type::CloseAll: WindowManager::CloseAllWindows(); return true;
  }
  // Reached only when action holds a number outside the enumerators, because every case above
  // returns.
  Log::Error("ActionWindow: action " + std::to_string(static_cast<int32_t>(action)) +
             " is out of range (Open, Close or CloseAll)");
  return true;
}

}  // namespace kitout
