#pragma once
// 3D physics queries and settings (our own minimal 3D world, see Collider.h).
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "platform/physics/LayerMask.h"

namespace kitout {

class Collider;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Transform* GetTransform() const;
};

class Physics {
 public:
  static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The closest collider on a layer of the mask that the ray meets within maxDistance (a ray that
  // starts inside a collider does not hit it). False, and `hit` left empty, when none does.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers);
  // Whether casts report triggers (default true).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Colliders on these layers neither block nor trigger each other.
  static void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB);
};

}  // namespace kitout
