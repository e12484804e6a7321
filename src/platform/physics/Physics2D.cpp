/*
 * Gives scene code static access to 2D physics. Settings and queries go to the current
 * Physics2DWorld, looked up on each call, so no setting is held here. Raycast first turns its
 * direction and distance into an end point, and OverlapPoint picks one collider from what
 * OverlapPointAll finds.
 */
#include "platform/physics/Physics2D.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DWorld.h"

namespace kitout {

Transform* Collision2D::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }
SceneObject* Collision2D::GameObject() const { return collider ? collider->Owner() : nullptr; }
Transform* RaycastHit2D::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }
Rigidbody2D* RaycastHit2D::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

glm::vec2 Physics2D::Gravity() { return Physics2DWorld::Current().Gravity(); }
void Physics2D::SetGravity(glm::vec2 gravity) { Physics2DWorld::Current().SetGravity(gravity); }
bool Physics2D::QueriesHitTriggers() { return Physics2DWorld::Current().QueriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { Physics2DWorld::Current().SetQueriesHitTriggers(hit); }
void Physics2D::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
  Physics2DWorld::Current().IgnoreLayerCollision(a, b, ignore);
}
// A layer outside 0 to 31 reads as not ignored, since LayersCollide answers true for it.
bool Physics2D::GetIgnoreLayerCollision(int32_t a, int32_t b) { return !Physics2DWorld::Current().LayersCollide(a, b); }

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, LayerMask layerMask) {
  const float len = glm::length(direction);
  // Written as !(x > 0) so that NaN is refused along with zero and negative values.
  if (!(len > 0.0f) || !std::isfinite(len) || !(distance > 0.0f)) return {};
  // An endless ray is cast far past any content.
  const float reach = std::isfinite(distance) ? distance : 1.0e6f;
  // Direction (3, 4) has length 5, so a distance of 10 ends the cast at origin + (6, 8).
  RaycastHit2D hit = Physics2DWorld::Current().Cast(origin, origin + direction / len * reach, layerMask);
  return hit;
}

RaycastHit2D Physics2D::Linecast(glm::vec2 start, glm::vec2 end, LayerMask layerMask) {
  return Physics2DWorld::Current().Cast(start, end, layerMask);
}

int32_t Physics2D::OverlapPointAll(glm::vec2 point, LayerMask layerMask, std::vector<Collider2D*>& out) {
  return Physics2DWorld::Current().OverlapPointAll(point, layerMask, out);
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, LayerMask layerMask) {
  thread_local std::vector<Collider2D*> found;  // scratch, keeps its capacity
  // OverlapPointAll appends, so the results of the last call must go first.
  found.clear();
  OverlapPointAll(point, layerMask, found);
  Collider2D* best = nullptr;
  float bestZ = 0.0f;
  for (Collider2D* c : found) {
    const float z = c->GetTransform()->Position().z;
    // Strictly less, so among colliders at equal z the first one found stays.
    if (!best || z < bestZ) best = c, bestZ = z;
  }
  return best;
}

}  // namespace kitout
