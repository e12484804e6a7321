#pragma once
// DispatchNamedEvent: raises a named event of the script package with this object as invoker when
// Dispatch is called (from callback lists and ActionCallMethod), so scene scripts can start and end
// mini-games. Main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace kitout {

class DispatchNamedEvent : public Component {
 public:
  std::string eventName;

  void Dispatch();
};

}  // namespace kitout
