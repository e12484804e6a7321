#pragma once
// 2D physics on Box2D: the world-wide settings and queries, and the records that notifications and
// queries hand out.
//
// Units: one world unit is one Box2D metre (the scale is 1), so sizes, positions, velocities and
// forces read the same in the scene and in Box2D; angles are degrees in the scene (radians inside).
// The 2D plane is the world x/y plane; a body's rotation is its rotation about the z axis.
//
// One world per Engine run, stepped on the fixed step (Physics2DWorld). Notifications are read after
// the step and delivered outside it, so any notification may destroy or deactivate bodies.
// Queries see the placement of every collider at the time of the query.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/LayerMask.h"

namespace kitout {

class Collider2D;
class Rigidbody2D;
class Transform;
class SceneObject;

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

// Flags; FreezePosition and FreezeAll combine the others.
enum class RigidbodyConstraints2D : int32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

// Force: applied over the next step (newtons). Impulse: changes the velocity at once (newton-seconds).
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };

struct ContactPoint2D {
  glm::vec2 point{0.0f};
  // Points away from the other collider, towards the one receiving the notification.
  glm::vec2 normal{0.0f};
  float separation = 0.0f;
};

// What a collision notification receives; built for each receiving side.
class Collision2D {
 public:
  // The other collider and its body (nullptr for a collider without a body of its own).
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  // The receiving side's own collider.
  Collider2D* otherCollider = nullptr;
  // The other body's velocity minus this body's, when the contact was recorded.
  glm::vec2 relativeVelocity{0.0f};
  int32_t contactCount = 0;  // 0 in exit notifications
  ContactPoint2D contacts[2];

  ContactPoint2D GetContact(int32_t i) const { return i >= 0 && i < contactCount ? contacts[i] : ContactPoint2D{}; }
  Transform* GetTransform() const;      // the other collider's transform
  SceneObject* GameObject() const;      // the other collider's object
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  float distance = 0.0f;
  float fraction = 0.0f;  // of the cast's length
  explicit operator bool() const { return collider != nullptr; }
  Transform* GetTransform() const;
  Rigidbody2D* GetRigidbody() const;
};

class Physics2D {
 public:
  static constexpr float kUnitsPerMeter = 1.0f;
  // Every layer but "Ignore Raycast".
  static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr glm::vec2 kDefaultGravity{0.0f, -9.81f};

  static glm::vec2 Gravity();
  static void SetGravity(glm::vec2 gravity);
  // Whether casts and point tests report trigger colliders (default true).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Colliders on these two layers neither collide nor trigger each other (default: all pairs do).
  static void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB);

  // The closest collider on a layer of the mask that the ray from `origin` along `direction` meets
  // within `distance`; an empty hit when none (or for a zero direction).
  static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                              LayerMask layerMask = kDefaultRaycastLayers);
  // The closest collider on a layer of the mask that the segment from start to end meets.
  static RaycastHit2D Linecast(glm::vec2 start, glm::vec2 end, LayerMask layerMask = kDefaultRaycastLayers);
  // A collider on a layer of the mask that contains the point (the one nearest the viewer, smallest
  // z, when several do), or nullptr.
  static Collider2D* OverlapPoint(glm::vec2 point, LayerMask layerMask = Layers::kAllLayers);
  // Every such collider, appended to `out`; returns how many were added.
  static int32_t OverlapPointAll(glm::vec2 point, LayerMask layerMask, std::vector<Collider2D*>& out);
};

}  // namespace kitout
