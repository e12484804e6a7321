#pragma once
// ZoneEnterDisable: a trigger zone that switches off the parent object of every collider entering
// it (a pooled item whose body sits on a child goes back to its pool so). A collider at the root has
// no parent to switch off and is left alone.
#include "platform/engine/Component.h"

namespace kitout {

class ZoneEnterDisable : public Component {
 public:
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace kitout
