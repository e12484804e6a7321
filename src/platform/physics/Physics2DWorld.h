#pragma once
// Physics2DWorld: the Box2D world of one Engine run, added on first use. Each fixed step:
//   1. bodies and static colliders that game code moved are placed where their transforms are;
//      joints waiting for their bodies are made;
//   2. the Box2D world steps (8 velocity and 3 position iterations);
//   3. frozen axes are restored, and moved bodies write their placement to their transforms;
//   4. the contacts that began, stayed (unless both bodies sleep) and ended are read into an event
//      buffer;
//   5. the events are delivered in that order (for each contact: the first collider's side, then
//      the other's), outside the Box2D step.
// Ends of contacts caused between steps (a collider disabled, a body destroyed) are delivered after
// the next step, to the side that is still live. A notification may destroy or deactivate anything;
// what it switches off gets no later notification. The event buffer keeps its capacity, so a steady
// scene does not allocate.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
class b2Joint;

namespace kitout {

class Collider2D;
class Rigidbody2D;
class RelativeJoint2D;

class Physics2DWorld final : public EngineSystem {
 public:
  Physics2DWorld();
  ~Physics2DWorld() override;

  // The running engine's world (added on first use); Find does not add one.
  static Physics2DWorld& Current();
  static Physics2DWorld* Find();

  int32_t Order() const override { return SystemOrder::Physics; }
  void FixedStep(float dt) override;

  glm::vec2 Gravity() const;
  void SetGravity(glm::vec2 gravity);
  bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
  void IgnoreLayerCollision(int32_t a, int32_t b, bool ignore);
  bool LayersCollide(int32_t a, int32_t b) const;

  RaycastHit2D Cast(glm::vec2 start, glm::vec2 end, LayerMask mask);
  int32_t OverlapPointAll(glm::vec2 point, LayerMask mask, std::vector<Collider2D*>& out);

  // The depths (world z) of the planes the world's bodies and static colliders stand in, each once, in
  // no particular order; 2D physics ignores z, but a pointer ray meets each plane at its own depth.
  void ColliderPlanes(std::vector<float>& out) const;

  // Bodies and colliders in the world (for tests and diagnostics).
  int32_t BodyCount() const;
  size_t EventCapacity() const { return m_events.capacity(); }

  // Internal to the physics module.
  b2World& World() { return *m_world; }
  b2Body* Ground() const { return m_ground; }
  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);
  void AttachCollider(Collider2D* collider);
  void DetachCollider(Collider2D* collider);
  void AddJoint(RelativeJoint2D* joint);
  void RemoveJoint(RelativeJoint2D* joint);
  // Places moved bodies and static colliders where their transforms are.
  void PullTransforms();

  enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct ContactEvent {
    EventKind kind;
    ObjectId a, b;  // the two colliders
    int32_t pointCount;
    glm::vec2 points[2];
    float separations[2];
    glm::vec2 normal;  // from a towards b
    glm::vec2 relativeVelocity;  // b's velocity minus a's
  };
  // Called by the contact listener.
  void Record(b2Contact* contact, bool begin);

 private:
  class Listener;
  void CollectStays();
  void Deliver();
  void DeliverSide(const ContactEvent& e, Collider2D* self, Collider2D* other, bool sideA);
  void MakeJoints();
  void JointGone(RelativeJoint2D* joint);
  ContactEvent MakeEvent(b2Contact* contact, EventKind kind);
  bool WantsStay(Collider2D* collider, bool trigger) const;

  std::unique_ptr<Listener> m_listener;
  std::unique_ptr<b2World> m_world;
  b2Body* m_ground = nullptr;
  std::vector<Rigidbody2D*> m_bodies;
  std::vector<Collider2D*> m_static;  // colliders with a static body of their own
  std::vector<RelativeJoint2D*> m_joints;
  std::vector<ContactEvent> m_events;
  std::vector<b2Contact*> m_begun;  // contacts that began in this step (sorted before use)
  uint32_t m_ignoreMatrix[32] = {};  // bit j of row i: layers i and j do not interact
  bool m_queriesHitTriggers = true;
  bool m_stepping = false;
  bool m_jointsPending = false;
};

}  // namespace kitout
