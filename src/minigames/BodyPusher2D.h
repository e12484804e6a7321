#pragma once
// BodyPusher2D: a trigger zone that pushes every body staying in it, each physics step, with the
// force `forceDirection` × `forceMagnitude` × the body's mass ÷ 30 (so every body is pushed alike).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kitout {

class BodyPusher2D : public Component {
 public:
  float forceMagnitude = 50.0f;
  glm::vec2 forceDirection{0.0f, 1.0f};

  void OnTriggerStay2D(Collider2D* other) override;
};

}  // namespace kitout
