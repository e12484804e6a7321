#pragma once
// Physics3DWorld: the 3D colliders of one Engine run (added on first use). Collider shapes are read
// from their transforms once per frame (at its start) and once per fixed step; each fixed step finds
// the trigger overlaps of moving colliders, compares them with the previous step's and delivers
// enter, stay and exit after the comparison (exits of colliders that went away between steps too).
// Notifications may destroy or deactivate anything; what they switch off gets nothing later.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics.h"

namespace kitout {

class Collider;
class CharacterController;
enum class CollisionFlags : int32_t;

class Physics3DWorld final : public EngineSystem {
 public:
  static Physics3DWorld& Current();
  static Physics3DWorld* Find();

  int32_t Order() const override { return SystemOrder::Physics + 1; }
  void BeginFrame() override { ++m_stamp; }
  void FixedStep(float dt) override;

  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask);
  bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
  void IgnoreLayerCollision(int32_t a, int32_t b, bool ignore);
  bool LayersCollide(int32_t a, int32_t b) const;

  // Internal to the physics module.
  void Add(Collider* c);
  void Remove(Collider* c);
  CollisionFlags Move(CharacterController& cc, glm::vec3 motion, glm::vec3& groundNormal);
  // Brings every collider's world shape up to date if it is older than this frame or step.
  void EnsureShapes();
  size_t ColliderCount() const { return m_colliders.size(); }
  // Narrow tests of the last moves (for benchmarks and tests).
  uint64_t NarrowTests() const { return m_narrowTests; }

 private:
  struct Pair {
    ObjectId a, b;
    friend bool operator==(const Pair& x, const Pair& y) = default;
  };
  static bool Less(const Pair& x, const Pair& y);
  static bool Overlap(const Collider& a, const Collider& b);
  void Deliver(int kind, Collider* self, Collider* other);

  std::vector<Collider*> m_colliders;
  std::vector<Collider*> m_candidates;  // scratch of a move
  std::vector<Collider*> m_moving, m_triggers;  // scratch of a step
  std::vector<Pair> m_pairs, m_previous;  // trigger overlaps of this and the previous step, sorted
  uint32_t m_ignoreMatrix[32] = {};
  uint64_t m_stamp = 1;
  uint64_t m_shapesStamp = 0;
  uint64_t m_narrowTests = 0;
  bool m_queriesHitTriggers = true;
};

}  // namespace kitout
