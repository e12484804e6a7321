/*
 * Forwards the static 3D calls to the current Physics3DWorld. The world is looked up anew on each
 * call, so no setting is held here.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics3DWorld.h"

namespace kitout {

Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
  return Physics3DWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask);
}
bool Physics::QueriesHitTriggers() { return Physics3DWorld::Current().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { Physics3DWorld::Current().SetQueriesHitTriggers(hit); }
void Physics::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
  Physics3DWorld::Current().IgnoreLayerCollision(a, b, ignore);
}
// The world answers whether the pair collides, so the result is negated.
bool Physics::GetIgnoreLayerCollision(int32_t a, int32_t b) { return !Physics3DWorld::Current().LayersCollide(a, b); }

}  // namespace kitout
