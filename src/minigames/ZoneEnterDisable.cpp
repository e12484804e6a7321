/*
 * Deactivates the object one level above an entering 2D collider, rather than the collider's own
 * object.
 */
#include "minigames/ZoneEnterDisable.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"

namespace kitout {

void ZoneEnterDisable::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  if (Transform* parent = other->GetTransform()->Parent()) parent->Owner()->SetActive(false);
}

}  // namespace kitout
