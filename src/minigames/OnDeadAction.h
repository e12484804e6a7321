#pragma once
// OnDeadAction: what happens when the hit points of its object run out. OnDead (sent by the damage
// receiver as the message "OnDead") switches off the parent of its object, then fires `onDead`.
#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"

namespace kitout {

class OnDeadAction : public Component {
 public:
  CallbackList<> onDead;

  void OnDead();
};

}  // namespace kitout
