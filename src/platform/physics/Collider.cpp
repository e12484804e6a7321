/*
 * Turns local collider settings and the transform's placement into world shapes: a box with three
 * axes and half extents, or a capsule, which also serves for spheres. Enabling a collider works
 * out whether it moves, then adds it to the 3D world; a Rigidbody switching on or off makes its
 * object's colliders work that out again. The shape is built before its bounds, which derive from
 * it. A character's Move leaves the motion to the world and derives ground contact and velocity
 * from the outcome.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics3DWorld.h"
#include "platform/physics/PointerEvents.h"

namespace kitout {

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void Collider::OnEnable() {
  RefreshMoving();
  Physics3DWorld::Current().Add(this);
  PointerEvents::Install(*Engine::Current());
}

void Collider::OnDisable() {
  if (Physics3DWorld* w = Physics3DWorld::Find()) w->Remove(this);
}

void Collider::RefreshMoving() {
  m_moving = dynamic_cast<const CharacterController*>(this) != nullptr || HasLiveRigidbody();
}

bool Collider::HasLiveRigidbody() const {
  for (Rigidbody* rb : Owner()->GetComponents<Rigidbody>())
    if (rb->IsActiveAndEnabled() && !rb->m_leaving) return true;
  return false;
}

void Rigidbody::OnEnable() {
  for (Collider* c : Owner()->GetComponents<Collider>()) c->RefreshMoving();
}

// While this runs, HasLiveRigidbody skips this body whatever its enabled state says, so its
// colliders stop counting as moving unless another live one shares the object.
void Rigidbody::OnDisable() {
  m_leaving = true;  // read by RefreshMoving of the colliders below
  for (Collider* c : Owner()->GetComponents<Collider>()) c->RefreshMoving();
  m_leaving = false;
}

void Collider::RefreshShape() {
  BuildShape();
  m_bounds = m_isBox ? shapes::BoundsOf(m_box) : shapes::BoundsOf(m_capsule);
}

void BoxCollider::BuildShape() {
  SetIsBox(true);
  Transform* t = GetTransform();
  const glm::mat4& m = t->LocalToWorldMatrix();
  shapes::Box& box = ShapeBox();
  box.center = glm::vec3(m * glm::vec4(Center(), 1.0f));
  const glm::vec3 size = glm::abs(m_size);
  // Columns 0 to 2 of the matrix are the object's axes times scale: a column of length 3 and a
  // size of 2 give a half extent of 3. A column of zero length falls back to a unit axis, avoiding
  // a division by zero.
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(m[i]);
    const float scale = glm::length(axis);
    box.axes[i] = scale > 0.0f ? axis / scale : glm::vec3(i == 0, i == 1, i == 2);
    box.half[i] = Finite(0.5f * size[i] * scale, 0.0f);
  }
}

void SphereCollider::BuildShape() {
  SetIsBox(false);
  Transform* t = GetTransform();
  const glm::vec3 s = t->LossyScale();
  shapes::Capsule& c = ShapeCapsule();
  c.a = c.b = t->TransformPoint(Center());
  c.radius = Finite(std::abs(m_radius) * std::max(MaxAbs(s.x, s.y), std::abs(s.z)), 0.0f);
}

void CapsuleCollider::BuildShape() {
  SetIsBox(false);
  Transform* t = GetTransform();
  const glm::vec3 s = t->LossyScale();
  const int axis = m_direction;
  const float along = std::abs(s[axis]);
  const float across = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  shapes::Capsule& c = ShapeCapsule();
  c.radius = Finite(std::abs(m_radius) * across, 0.0f);
  // Half the distance between the cap centres: height 2 and radius 0.5 unscaled give 0.5; a height
  // below the diameter gives 0, a sphere.
  const float half = std::max(0.0f, 0.5f * std::abs(m_height) * along - c.radius);
  glm::vec3 dir(0.0f);
  dir[axis] = 1.0f;
  const glm::vec3 centre = t->TransformPoint(Center());
  const glm::vec3 worldDir = glm::normalize(t->TransformDirection(dir));
  c.a = centre - worldDir * half;
  c.b = centre + worldDir * half;
}

CharacterController::CharacterController() {
  SetRadius(0.5f);
  SetHeight(2.0f);
  SetDirection(1);
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return m_flags;
  // A motion that is too short still reaches the world as zero, so the flags are renewed.
  if (glm::length(motion) < m_minMoveDistance) motion = glm::vec3(0.0f);
  const glm::vec3 before = GetTransform()->Position();
  m_flags = Physics3DWorld::Current().Move(*this, motion, m_groundNormal);
  m_grounded = HasFlag(m_flags, CollisionFlags::Below);
  const float dt = Time::DeltaTime();
  // Uses the displacement achieved, not the motion asked for: 0.1 units in 0.02 s give 5 per
  // second.
  m_velocity = dt > 0.0f ? (GetTransform()->Position() - before) / dt : glm::vec3(0.0f);
  return m_flags;
}

}  // namespace kitout
