/*
 * Changes how bodies fall while they pass through a trigger zone. Both handlers act on the
 * collider's attached body, so colliders without one are ignored.
 */
#include "minigames/GravityChanger.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

void GravityChanger::OnTriggerEnter2D(Collider2D* other) {
  Rigidbody2D* body = other ? other->AttachedRigidbody() : nullptr;
  if (!body) return;
  body->SetGravityScale(gravityScale);
  body->SetDrag(drag);
}

void GravityChanger::OnTriggerExit2D(Collider2D* other) {
  if (Rigidbody2D* body = other ? other->AttachedRigidbody() : nullptr) body->SetGravityScale(1.0f);
}

}  // namespace kitout
