/*
 * Pushes the rigidbody behind a collider that stays in the trigger.
 */
#include "minigames/BodyPusher2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

void BodyPusher2D::OnTriggerStay2D(Collider2D* other) {
  Rigidbody2D* body = other ? other->AttachedRigidbody() : nullptr;
  if (!body) return;
  // With the defaults, mass 3 gets (0, 5): 50 × 3 ÷ 30.
  body->AddForce(forceDirection * forceMagnitude * body->Mass() / 30.0f, ForceMode2D::Force);
}

}  // namespace kitout
