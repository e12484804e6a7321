#pragma once
// CharacterController: an upright capsule moved by game code with Move(motion). The motion is split
// into steps no longer than half the radius; after each step the capsule is pushed out of every solid
// (non-trigger) collider it overlaps, so the part of the motion along a wall is kept (it slides) and
// the part into it is dropped. A push whose direction is within slopeLimit of straight up means it
// stands on ground. Trigger overlaps are reported like those of any moving collider.
// Only colliders on layers that collide with its own (Physics::IgnoreLayerCollision) stop it.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace kitout {

// Where the last Move touched something (flags).
enum class CollisionFlags : int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

class CharacterController final : public CapsuleCollider {
 public:
  CharacterController();

  // Moves by `motion` (world units), sliding along what it meets; returns where it touched.
  CollisionFlags Move(glm::vec3 motion);

  bool IsGrounded() const { return m_grounded; }
  CollisionFlags GetCollisionFlags() const { return m_flags; }
  // The displacement of the last Move divided by the frame time.
  glm::vec3 Velocity() const { return m_velocity; }
  // The normal of the last ground it stood on.
  glm::vec3 GroundNormal() const { return m_groundNormal; }

  float SlopeLimit() const { return m_slopeLimit; }
  void SetSlopeLimit(float degrees) { m_slopeLimit = degrees; }
  float SkinWidth() const { return m_skinWidth; }
  void SetSkinWidth(float width) { m_skinWidth = width; }
  float MinMoveDistance() const { return m_minMoveDistance; }
  void SetMinMoveDistance(float d) { m_minMoveDistance = d; }

 private:
  float m_slopeLimit = 45.0f;
  float m_skinWidth = 0.01f;
  float m_minMoveDistance = 0.0f;
  glm::vec3 m_velocity{0.0f};
  glm::vec3 m_groundNormal{0.0f, 1.0f, 0.0f};
  CollisionFlags m_flags = CollisionFlags::None;
  bool m_grounded = false;
};

}  // namespace kitout
