/*
 * Runs the Box2D world behind the 2D scene components and keeps the two sides in step. Components
 * register bodies, colliders and joints; a fixed step moves changed transforms into Box2D, makes
 * pending joints, steps, writes moved bodies back and then hands out contact notifications.
 * Box2D's callbacks append events to m_events, holding ids instead of pointers, and Deliver
 * resolves them after the step. The lists m_bodies, m_static and m_joints are unordered: a member
 * stores its own index, so removal swaps the last one into the gap. Queries pull transforms first
 * and then ask Box2D.
 */
#include "platform/physics/Physics2DWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/engine/Assert.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DMath.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

namespace {
// Every fixture in this world must carry its Collider2D in its user data, because the callers here
// dereference the result without a check.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

// Box2D's callbacks: contacts are only recorded here, never delivered (the world is locked).
class Physics2DWorld::Listener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit Listener(Physics2DWorld& world) : m_world(world) {}
  void BeginContact(b2Contact* contact) override { m_world.Record(contact, true); }
  void EndContact(b2Contact* contact) override { m_world.Record(contact, false); }
  // Takes the place of Box2D's default filter, so category bits, mask bits and group indices on
  // fixtures have no effect; this test looks at the owners' layers.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return m_world.LayersCollide(ColliderOf(a)->Owner()->Layer(), ColliderOf(b)->Owner()->Layer());
  }
  // Box2D calls this for joints it destroys along with a body, not for DestroyJoint, which is why
  // RemoveJoint clears m_joint itself.
  void SayGoodbye(b2Joint* joint) override {
    // A body went and took the joint with it: the component makes it again when both bodies exist.
    if (auto* j = reinterpret_cast<RelativeJoint2D*>(joint->GetUserData().pointer)) m_world.JointGone(j);
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  Physics2DWorld& m_world;
};

Physics2DWorld::Physics2DWorld()
    : m_listener(std::make_unique<Listener>(*this)),
      m_world(std::make_unique<b2World>(ToB2(Physics2D::kDefaultGravity))) {
  m_world->SetContactListener(m_listener.get());
  m_world->SetContactFilter(m_listener.get());
  m_world->SetDestructionListener(m_listener.get());
  b2BodyDef ground;
  // A static body without fixtures at the origin, used by MakeJoints as the other end of a joint
  // that names no connected body.
  m_ground = m_world->CreateBody(&ground);
  m_events.reserve(256);
  m_begun.reserve(64);
}

Physics2DWorld::~Physics2DWorld() {
  // Components are gone before the systems; clear what is left without calling back into them.
  m_world->SetContactListener(nullptr);
  m_world->SetDestructionListener(nullptr);
}

Physics2DWorld* Physics2DWorld::Find() { return Engine::FindCurrentSystem<Physics2DWorld>(); }

Physics2DWorld& Physics2DWorld::Current() { return Engine::CurrentSystem<Physics2DWorld>(); }

glm::vec2 Physics2DWorld::Gravity() const { return FromB2(m_world->GetGravity()); }
void Physics2DWorld::SetGravity(glm::vec2 g) {
  if (std::isfinite(g.x) && std::isfinite(g.y)) m_world->SetGravity(ToB2(g));
}

void Physics2DWorld::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (ignore) {
    // The matrix is kept symmetric so that LayersCollide can read a single row. Ignoring 3 and 5
    // sets bit 5 in row 3 and bit 3 in row 5.
    m_ignoreMatrix[a] |= 1u << b;
    m_ignoreMatrix[b] |= 1u << a;
  } else {
    m_ignoreMatrix[a] &= ~(1u << b);
    m_ignoreMatrix[b] &= ~(1u << a);
  }
  // Existing contacts are filtered again on the next step.
  for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool Physics2DWorld::LayersCollide(int32_t a, int32_t b) const {
  // Layers outside the 32 rows cannot be ignored, so they collide with everything; the check also
  // keeps the index and the shift in range.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return (m_ignoreMatrix[a] & (1u << b)) == 0;
}

int32_t Physics2DWorld::BodyCount() const { return m_world->GetBodyCount() - 1; }  // without the ground

// ---------------------------------------------------------------------------------------------------
// Bodies, colliders and joints

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
  if (rb->m_body) return;
  Transform* t = rb->GetTransform();
  const glm::vec3 p = t->Position();
  const glm::quat q = t->Rotation();
  b2BodyDef def;
  def.position = FiniteOr(ToB2(glm::vec2(p)), b2Vec2(0.0f, 0.0f));
  def.angle = AngleOf(q);
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  // Must be set before the colliders are attached below, since AttachCollider's walk up the
  // parents accepts only a Rigidbody2D with a live body.
  rb->m_body = m_world->CreateBody(&def);
  rb->m_syncedPosition = p;
  rb->m_syncedRotation = q;
  rb->m_worldIndex = static_cast<int32_t>(m_bodies.size());
  m_bodies.push_back(rb);
  rb->ApplySettings();
  // Colliders below that were static (or belonged to a body further up) now belong to this one.
  for (Collider2D* c : rb->Owner()->GetComponentsInChildren<Collider2D>())
    if (c->IsActiveAndEnabled()) AttachCollider(c);
  rb->RefreshMass();
  m_jointsPending = true;
  MakeJoints();
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
  if (!rb->m_body) return;
  std::vector<Collider2D*> orphans;
  // The fixtures die with the body, so each collider drops its pointers to them here. A collider
  // with several fixtures comes up once per fixture, hence the search before it is listed.
  for (b2Fixture* f = rb->m_body->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = ColliderOf(f);
    c->m_fixtures.clear();
    c->m_attached = nullptr;
    if (std::find(orphans.begin(), orphans.end(), c) == orphans.end()) orphans.push_back(c);
  }
  rb->m_velocity = FromB2(rb->m_body->GetLinearVelocity());
  rb->m_angularVelocity = rb->m_body->GetAngularVelocity() * kRadToDeg;
  m_world->DestroyBody(rb->m_body);  // ends its contacts (recorded) and its joints (SayGoodbye)
  rb->m_body = nullptr;
  const auto i = static_cast<size_t>(rb->m_worldIndex);
  // Removing index 1 of four moves index 3 into slot 1, and its stored index must follow or a
  // later removal would drop the wrong body. When rb is itself the last, it is written onto
  // itself, so its -1 has to come afterwards.
  m_bodies[i] = m_bodies.back();
  m_bodies[i]->m_worldIndex = static_cast<int32_t>(i);
  m_bodies.pop_back();
  rb->m_worldIndex = -1;
  // Colliders that stay live fall back to a body further up, or to static bodies of their own.
  for (Collider2D* c : orphans) {
    if (c->IsActiveAndEnabled() && !c->IsDestroying() && c->Owner()->ActiveInHierarchy()) AttachCollider(c);
  }
}

// Builds the collider's shapes on the nearest live body, found on its own object or a parent, or
// on a new static body when there is none. It detaches first, so it also serves to move a live
// collider to another body.
void Physics2DWorld::AttachCollider(Collider2D* c) {
  DetachCollider(c);
  Transform* t = c->GetTransform();
  const glm::vec3 p = t->Position();
  const glm::quat q = t->Rotation();
  Rigidbody2D* rb = nullptr;
  for (Transform* at = t; at && !rb; at = at->Parent()) {
    Rigidbody2D* candidate = at->Owner()->GetComponent<Rigidbody2D>();
    if (candidate && candidate->m_body) rb = candidate;
  }
  Collider2D::Placement placement;
  const glm::vec3 scale = t->LossyScale();
  placement.scale = glm::vec2(scale.x, scale.y);
  b2Body* body = nullptr;
  if (rb) {
    body = rb->m_body;
    const float bodyAngle = body->GetAngle();
    // The collider's place in the body's own frame, with the body's turn undone. For a body at (2,
    // 0) turned 90 degrees and a collider at (2, 1), the offset (0, 1) becomes (1, 0).
    placement.origin = Rotate(glm::vec2(p) - FromB2(body->GetPosition()), -bodyAngle);
    placement.angle = AngleOf(q) - bodyAngle;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = FiniteOr(ToB2(glm::vec2(p)), b2Vec2(0.0f, 0.0f));
    def.angle = AngleOf(q);
    body = m_world->CreateBody(&def);
    c->m_ownBody = body;
    c->m_staticIndex = static_cast<int32_t>(m_static.size());
    m_static.push_back(c);
  }
  c->m_syncedPosition = p;
  c->m_syncedRotation = q;
  c->m_attached = rb;
  c->CreateShapes(body, placement);
  if (rb) rb->RefreshMass();
}

void Physics2DWorld::DetachCollider(Collider2D* c) {
  if (c->m_ownBody) {
    m_world->DestroyBody(c->m_ownBody);
    c->m_ownBody = nullptr;
    const auto i = static_cast<size_t>(c->m_staticIndex);
    m_static[i] = m_static.back();
    m_static[i]->m_staticIndex = static_cast<int32_t>(i);
    m_static.pop_back();
    c->m_staticIndex = -1;
  } else if (c->m_attached && c->m_attached->m_body) {
    for (b2Fixture* f : c->m_fixtures) c->m_attached->m_body->DestroyFixture(f);
    c->m_attached->RefreshMass();
  }
  c->m_fixtures.clear();
  c->m_attached = nullptr;
}

void Physics2DWorld::AddJoint(RelativeJoint2D* j) {
  if (j->m_worldIndex >= 0) return;
  j->m_worldIndex = static_cast<int32_t>(m_joints.size());
  m_joints.push_back(j);
  m_jointsPending = true;
  MakeJoints();
}

void Physics2DWorld::RemoveJoint(RelativeJoint2D* j) {
  if (j->m_joint) {
    m_world->DestroyJoint(j->m_joint);
    j->m_joint = nullptr;
  }
  if (j->m_worldIndex < 0) return;
  const auto i = static_cast<size_t>(j->m_worldIndex);
  m_joints[i] = m_joints.back();
  m_joints[i]->m_worldIndex = static_cast<int32_t>(i);
  m_joints.pop_back();
  j->m_worldIndex = -1;
}

void Physics2DWorld::JointGone(RelativeJoint2D* j) {
  j->m_joint = nullptr;
  m_jointsPending = true;
}

void Physics2DWorld::MakeJoints() {
  if (!m_jointsPending) return;
  // Cleared before the loop, because the loop sets it again when a joint still lacks a body.
  m_jointsPending = false;
  for (RelativeJoint2D* j : m_joints) {
    if (j->m_joint) continue;
    Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
    Rigidbody2D* connected = j->m_connected.Get();
    b2Body* b = own ? own->m_body : nullptr;
    // No connected body at all means the ground. A reference that has an id but resolves to
    // nothing gives nullptr instead, so that joint waits and is not pinned to the ground.
    b2Body* a = connected ? connected->m_body : (j->m_connected.Id() ? nullptr : m_ground);
    if (!a || !b || a == b) {
      m_jointsPending = true;  // try again when the bodies exist
      continue;
    }
    b2MotorJointDef def;
    // Sets the offsets to b's present placement as seen from a: with a at (1, 0) unturned and b at
    // (3, 0), the linear offset is (2, 0).
    def.Initialize(a, b);
    if (j->m_autoConfigureOffset) {
      // Measured afresh whenever the joint is made, also after a body took the old joint with it,
      // and written over the stored offset.
      j->m_linearOffset = FromB2(def.linearOffset);
      j->m_angularOffset = def.angularOffset * kRadToDeg;
    } else {
      def.linearOffset = ToB2(j->m_linearOffset);
      def.angularOffset = j->m_angularOffset * kDegToRad;
    }
    def.maxForce = std::max(j->m_maxForce, 0.0f);
    def.maxTorque = std::max(j->m_maxTorque, 0.0f);
    def.correctionFactor = std::clamp(j->m_correctionScale, 0.0f, 1.0f);
    def.userData.pointer = reinterpret_cast<uintptr_t>(j);
    j->m_joint = m_world->CreateJoint(&def);
  }
}

// ---------------------------------------------------------------------------------------------------
// The step

void Physics2DWorld::PullTransforms() {
  // Only a placement that differs from the last synced one is pushed. The comparison can be exact
  // because FixedStep stores what the transform itself returns; pushing without it would wake the
  // bodies at every step and query.
  for (Rigidbody2D* rb : m_bodies) {
    Transform* t = rb->GetTransform();
    // A root transform's local placement is its world placement, and reads without a call.
    if (!t->Parent() && t->LocalPosition() == rb->m_syncedPosition && t->LocalRotation() == rb->m_syncedRotation) continue;
    const glm::vec3 p = t->Position();
    const glm::quat q = t->Rotation();
    if (p == rb->m_syncedPosition && q == rb->m_syncedRotation) continue;
    rb->m_syncedPosition = p;
    rb->m_syncedRotation = q;
    const b2Vec2 at = ToB2(glm::vec2(p));
    // The bad placement is already noted as synced, so the body stays where it was until the
    // transform changes again.
    if (!at.IsValid()) continue;
    rb->m_body->SetTransform(at, AngleOf(q));
    // SetTransform does not wake a sleeping body, which would otherwise stay asleep at its new
    // place, even in mid-air.
    if (rb->m_body->GetType() != b2_staticBody) rb->m_body->SetAwake(true);
  }
  for (Collider2D* c : m_static) {
    Transform* t = c->GetTransform();
    const glm::vec3 p = t->Position();
    const glm::quat q = t->Rotation();
    if (p == c->m_syncedPosition && q == c->m_syncedRotation) continue;
    c->m_syncedPosition = p;
    c->m_syncedRotation = q;
    const b2Vec2 at = ToB2(glm::vec2(p));
    if (at.IsValid()) c->m_ownBody->SetTransform(at, AngleOf(q));
  }
}

void Physics2DWorld::FixedStep(float dt) {
  if (!(dt > 0.0f)) return;
  PullTransforms();
  MakeJoints();
  for (Rigidbody2D* rb : m_bodies) {
    // Box2D's fixed rotation keeps the inertia out of the solver but still integrates a set spin.
    if (HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezeRotation)) rb->m_body->SetAngularVelocity(0.0f);
    if (!HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezePositionX) &&
        !HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezePositionY))
      continue;
    b2Body* body = rb->m_body;
    // Taken after PullTransforms, so a move made by the scene holds and only the solver's push
    // along a frozen axis is taken back after the step. A frozen x of 2 that the solver pushes to
    // 2.1 returns to 2, while a free y moves on.
    rb->m_frozenPosition = FromB2(body->GetPosition());
    glm::vec2 v = FromB2(body->GetLinearVelocity());
    if (HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
    if (HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
    body->SetLinearVelocity(ToB2(v));
  }

  m_stepping = true;
  m_world->Step(dt, 8, 3);
  m_stepping = false;

  for (Rigidbody2D* rb : m_bodies) {
    b2Body* body = rb->m_body;
    if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
    const bool fx = HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool fy = HasFlag(rb->m_constraints, RigidbodyConstraints2D::FreezePositionY);
    if (fx || fy) {
      b2Vec2 p = body->GetPosition();
      b2Vec2 v = body->GetLinearVelocity();
      if (fx) p.x = rb->m_frozenPosition.x, v.x = 0.0f;
      if (fy) p.y = rb->m_frozenPosition.y, v.y = 0.0f;
      body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    Transform* t = rb->GetTransform();
    const glm::vec2 p = FromB2(body->GetPosition());
    // Box2D knows only x and y, so z comes from the last synced position, and RotationAboutZ
    // likewise replaces only the turn about z.
    t->SetPosition(glm::vec3(p, rb->m_syncedPosition.z));
    t->SetRotation(RotationAboutZ(body->GetAngle(), rb->m_syncedRotation));
    // Read back from the transform, not copied from the body: a rounding difference between the
    // two would look like a scene move to the next PullTransforms.
    rb->m_syncedPosition = t->Position();
    rb->m_syncedRotation = t->Rotation();
  }

  CollectStays();
  Deliver();
}

// ---------------------------------------------------------------------------------------------------
// Contact events

Physics2DWorld::ContactEvent Physics2DWorld::MakeEvent(b2Contact* contact, EventKind kind) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ContactEvent e{};
  e.kind = kind;
  // Ids, because a collider may be destroyed between recording and delivery; Deliver tests what
  // they resolve to.
  e.a = ColliderOf(fa)->Id();
  e.b = ColliderOf(fb)->Id();
  const b2Body* ba = fa->GetBody();
  const b2Body* bb = fb->GetBody();
  e.relativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
  // Exits carry no points, and trigger hooks receive only the other collider, so the manifold is
  // left unread for both.
  if (kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay) {
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    e.pointCount = contact->GetManifold()->pointCount;
    e.normal = FromB2(m.normal);
    for (int32_t i = 0; i < e.pointCount && i < 2; ++i) {
      e.points[i] = FromB2(m.points[i]);
      e.separations[i] = m.separations[i];
    }
  }
  return e;
}

void Physics2DWorld::Record(b2Contact* contact, bool begin) {
  const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  EventKind kind;
  if (begin) {
    kind = trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    // CollectStays skips the contacts listed here, so a contact does not get an enter and a stay
    // from the same step.
    if (m_stepping) m_begun.push_back(contact);
  } else {
    kind = trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
  }
  m_events.push_back(MakeEvent(contact, kind));
}

// Saves building stay events that nobody would receive. It looks at the same objects as
// DeliverSide: the collider's own and, if different, its body's.
bool Physics2DWorld::WantsStay(Collider2D* c, bool trigger) const {
  const uint16_t bit = trigger ? Component::kNoTriggerStay2D : Component::kNoCollisionStay2D;
  auto any = [bit](SceneObject* o) {
    for (const auto& comp : o->Components())
      if (comp->IsActiveAndEnabled() && comp->WantsHook(bit)) return true;
    return false;
  };
  if (any(c->Owner())) return true;
  Rigidbody2D* rb = c->AttachedRigidbody();
  return rb && rb->Owner() != c->Owner() && any(rb->Owner());
}

void Physics2DWorld::CollectStays() {
  std::sort(m_begun.begin(), m_begun.end());
  // Through the contacts of awake bodies only: resting contacts between sleeping bodies report
  // nothing until something wakes them, and a sleeping pile costs nothing here.
  for (Rigidbody2D* rb : m_bodies) {
    b2Body* body = rb->m_body;
    if (!body->IsAwake() || body->GetType() == b2_staticBody) continue;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
      b2Contact* c = edge->contact;
      // A contact of two awake moving bodies is seen from both: take it from the lower address.
      const b2Body* other = edge->other;
      if (other->IsAwake() && other->GetType() != b2_staticBody && other < body) continue;
      if (!c->IsTouching() || !c->IsEnabled()) continue;
      if (std::binary_search(m_begun.begin(), m_begun.end(), c)) continue;
      const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
      if (!WantsStay(ColliderOf(c->GetFixtureA()), trigger) && !WantsStay(ColliderOf(c->GetFixtureB()), trigger)) continue;
      m_events.push_back(MakeEvent(c, trigger ? EventKind::TriggerStay : EventKind::CollisionStay));
    }
  }
  m_begun.clear();
}

void Physics2DWorld::Deliver() {
  // By index and by copy: notifications may end contacts, which appends exit events to the buffer.
  for (size_t i = 0; i < m_events.size(); ++i) {
    const ContactEvent e = m_events[i];
    auto* a = static_cast<Collider2D*>(Object::Resolve(e.a));
    auto* b = static_cast<Collider2D*>(Object::Resolve(e.b));
    // If one id resolves to nothing, the other side is still visited, but DeliverSide returns at
    // once for a missing partner.
    if (a) DeliverSide(e, a, b, true);
    if (b) DeliverSide(e, b, a, false);
  }
  m_events.clear();
}

void Physics2DWorld::DeliverSide(const ContactEvent& e, Collider2D* self, Collider2D* other, bool sideA) {
  if (!self->IsActiveAndEnabled()) return;
  const bool exit = e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit;
  // An exit still reaches self when the other collider has been switched off, so that an enter
  // already received gets its matching exit; enter and stay need both sides active.
  if (!other || (!exit && !other->IsActiveAndEnabled())) return;
  const bool collision =
      e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionStay || e.kind == EventKind::CollisionExit;
  Collision2D record;
  if (collision) {
    record.collider = other;
    record.rigidbody = other->AttachedRigidbody();
    record.otherCollider = self;
    record.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    record.contactCount = exit ? 0 : std::min(e.pointCount, 2);
    // Box2D's normal points from a to b. For side a it is turned round so that it points at the
    // receiver; for side b it already does.
    for (int32_t i = 0; i < record.contactCount; ++i)
      record.contacts[i] = ContactPoint2D{e.points[i], sideA ? -e.normal : e.normal, e.separations[i]};
  }
  uint16_t bit = 0;
  switch (e.kind) {
    case EventKind::TriggerEnter: bit = Component::kNoTriggerEnter2D; break;
    case EventKind::TriggerStay: bit = Component::kNoTriggerStay2D; break;
    case EventKind::TriggerExit: bit = Component::kNoTriggerExit2D; break;
    case EventKind::CollisionEnter: bit = Component::kNoCollisionEnter2D; break;
    case EventKind::CollisionStay: bit = Component::kNoCollisionStay2D; break;
    case EventKind::CollisionExit: bit = Component::kNoCollisionExit2D; break;
  }
  SceneObject* receivers[2] = {self->Owner(), nullptr};
  // The body's object is added only when it differs, or its components would hear the event twice.
  if (Rigidbody2D* rb = self->AttachedRigidbody(); rb && rb->Owner() != self->Owner()) receivers[1] = rb->Owner();
  for (SceneObject* o : receivers) {
    if (!o) continue;
    // By index: a notification may add components (they join the list and may receive it too).
    for (size_t k = 0; k < o->Components().size(); ++k) {
      Component* c = o->Components()[k].get();
      if (!c->IsActiveAndEnabled() || !c->WantsHook(bit)) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter: c->OnTriggerEnter2D(other); break;
        case EventKind::TriggerStay: c->OnTriggerStay2D(other); break;
        case EventKind::TriggerExit: c->OnTriggerExit2D(other); break;
        case EventKind::CollisionEnter: c->OnCollisionEnter2D(record); break;
        case EventKind::CollisionStay: c->OnCollisionStay2D(record); break;
        case EventKind::CollisionExit: c->OnCollisionExit2D(record); break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Queries

namespace {

// Finds the closest hit of a ray. Box2D reports fixtures in no fixed order; returning -1 skips one
// and goes on, while returning the fraction cuts the ray there. After a hit at 0.6 only nearer
// ones count, so one at 0.3 replaces it and the last accepted report is the closest.
class ClosestCast final : public b2RayCastCallback {
 public:
  ClosestCast(LayerMask mask, bool triggers) : m_mask(mask), m_triggers(triggers) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!m_mask.Contains(c->Owner()->Layer())) return -1.0f;
    if (f->IsSensor() && !m_triggers) return -1.0f;
    hit.collider = c;
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.fraction = fraction;
    return fraction;
  }
  RaycastHit2D hit;

 private:
  LayerMask m_mask;
  bool m_triggers;
};

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, LayerMask mask, bool triggers, std::vector<Collider2D*>& out)
      : m_point(p), m_mask(mask), m_triggers(triggers), m_out(out) {}
  // Returning true keeps the query going. QueryAABB goes by bounding boxes, so TestPoint decides
  // whether the shape really holds the point.
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!m_mask.Contains(c->Owner()->Layer()) || (f->IsSensor() && !m_triggers)) return true;
    if (!f->TestPoint(m_point)) return true;
    // Searches only what this query added: several fixtures of one collider count once, while a
    // collider the caller already had in the vector can appear again.
    if (std::find(m_out.begin() + static_cast<std::ptrdiff_t>(m_start), m_out.end(), c) == m_out.end()) {
      m_out.push_back(c);
      ++added;
    }
    return true;
  }
  int32_t added = 0;

 private:
  b2Vec2 m_point;
  LayerMask m_mask;
  bool m_triggers;
  std::vector<Collider2D*>& m_out;
  // Must stay declared after m_out: members initialise in declaration order, and this reads its
  // size.
  size_t m_start = m_out.size();
};

}  // namespace

RaycastHit2D Physics2DWorld::Cast(glm::vec2 start, glm::vec2 end, LayerMask mask) {
  const b2Vec2 p1 = ToB2(start), p2 = ToB2(end);
  if (!p1.IsValid() || !p2.IsValid() || (p2 - p1).LengthSquared() <= 0.0f) return {};
  PullTransforms();
  ClosestCast cast(mask, m_queriesHitTriggers);
  m_world->RayCast(&cast, p1, p2);
  RaycastHit2D hit = cast.hit;
  // A segment of length 10 hit at fraction 0.25 gives a distance of 2.5.
  if (hit) hit.distance = hit.fraction * glm::length(end - start);
  return hit;
}

int32_t Physics2DWorld::OverlapPointAll(glm::vec2 point, LayerMask mask, std::vector<Collider2D*>& out) {
  const b2Vec2 p = ToB2(point);
  if (!p.IsValid()) return 0;
  PullTransforms();
  PointQuery query(p, mask, m_queriesHitTriggers, out);
  b2AABB box;
  box.lowerBound = p - b2Vec2(0.001f, 0.001f);
  box.upperBound = p + b2Vec2(0.001f, 0.001f);
  m_world->QueryAABB(&query, box);
  return query.added;
}

void Physics2DWorld::ColliderPlanes(std::vector<float>& out) const {
  out.clear();
  // Keeps one entry per plane: z values closer than 0.0001 count as the same and the first one
  // seen stays. A body is entered by its own z, even if it has no colliders.
  auto add = [&out](const Component* c) {
    const float z = c->GetTransform()->Position().z;
    for (float known : out)
      if (std::abs(known - z) < 1e-4f) return;
    out.push_back(z);
  };
  for (const Rigidbody2D* rb : m_bodies) add(rb);
  for (const Collider2D* c : m_static) add(c);
}

}  // namespace kitout
