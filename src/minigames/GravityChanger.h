#pragma once
// GravityChanger: a trigger zone of slow fall. A body entering it gets `gravityScale` and the linear
// drag `drag`; leaving gives it a gravity scale of 1 again and keeps the drag.
#include "platform/engine/Component.h"

namespace kitout {

class GravityChanger : public Component {
 public:
  float gravityScale = 0.05f;
  float drag = 5.0f;

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace kitout
