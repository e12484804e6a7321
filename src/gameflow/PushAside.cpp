/*
 * Nudges a character controller sideways while it stays in a trigger, by one Move per physics
 * step. SideFor supplies the sign afresh on each step.
 */
#include "gameflow/PushAside.h"

#include <glm/glm.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"

namespace kitout {

float PushAside::SideFor(const glm::vec3& position) const {
  const Transform* t = GetTransform();
  const float across = glm::dot(position - t->Position(), t->Right());
  if (across > 0.0f) return 1.0f;
  if (across < 0.0f) return -1.0f;
  return sideWhenCentred > 0.0f ? 1.0f : -1.0f;
}

void PushAside::OnTriggerStay(Collider* other) {
  auto* runner = dynamic_cast<CharacterController*>(other);
  // The negated comparison also turns away a NaN speed.
  if (!runner || !runner->IsActiveAndEnabled() || !(pushSpeed > 0.0f)) return;
  glm::vec3 right = GetTransform()->Right();
  // The push stays horizontal on a tilted zone; a nearly vertical right axis leaves nothing to
  // normalize.
  right.y = 0.0f;
  if (glm::length(right) < 1e-6f) return;
  right = glm::normalize(right);
  runner->Move(right * (SideFor(runner->GetTransform()->Position()) * pushSpeed * Time::FixedDeltaTime()));
}

}  // namespace kitout
