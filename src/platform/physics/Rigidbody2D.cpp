/*
 * Wraps one Box2D body and keeps the component's own copy of its settings. Setters store the
 * cleaned value first and pass it to the body when there is one, and ApplySettings pushes the
 * whole set at once. Placement and velocity are read from the body while it exists, otherwise from
 * the transform and the stored fields. Angles are degrees on the component and radians in Box2D.
 * Box2D recomputes the mass from the shapes on several changes, so those paths end in RefreshMass.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/engine/Transform.h"
#include "platform/physics/Physics2DMath.h"
#include "platform/physics/Physics2DWorld.h"

namespace kitout {

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void Rigidbody2D::OnEnable() { Physics2DWorld::Current().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveBody(this);
}

// The order matters: changing the type or the fixed rotation makes Box2D recompute the mass, and
// changing fixed rotation also clears the spin. The angular velocity is therefore set after them
// and the mass comes last.
void Rigidbody2D::ApplySettings() {
  if (!m_body) return;
  m_body->SetType(ToB2(m_type));
  m_body->SetGravityScale(m_gravityScale);
  m_body->SetLinearDamping(m_drag);
  m_body->SetAngularDamping(m_angularDrag);
  m_body->SetFixedRotation(HasFlag(m_constraints, RigidbodyConstraints2D::FreezeRotation));
  m_body->SetEnabled(m_simulated);
  m_body->SetLinearVelocity(kitout::ToB2(m_velocity));
  m_body->SetAngularVelocity(m_angularVelocity * kDegToRad);
  RefreshMass();
}

// Scales the shapes' inertia to the wanted mass. Box2D gives and takes inertia about the body's
// origin, so the centre's share is removed before scaling and added back after. With shape mass 4,
// I = 6, centre (1, 0) and m_mass 2: (6 - 4 * 1) * 2 / 4 = 1 about the centre, then 1 + 2 * 1 = 3
// is stored.
void Rigidbody2D::RefreshMass() {
  if (!m_body || m_body->GetType() != b2_dynamicBody) return;
  m_body->ResetMassData();  // centre and spread from the shapes (density 1)
  b2MassData md;
  m_body->GetMassData(&md);
  const float centre2 = b2Dot(md.center, md.center);
  float inertia = 0.0f;  // about the centre of mass
  if (md.mass > 0.0f) inertia = (md.I - md.mass * centre2) * (m_mass / md.mass);
  md.mass = m_mass;
  // With fixed rotation or no shape mass the inertia stays 0. Passing a plain 0 makes Box2D leave
  // the rotational inertia unset instead of subtracting the centre's share from it.
  md.I = inertia > 0.0f ? inertia + m_mass * centre2 : 0.0f;
  m_body->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  m_type = type;
  if (m_body) {
    m_body->SetType(ToB2(type));
    RefreshMass();
  }
}

glm::vec2 Rigidbody2D::Position() const {
  if (m_body) return FromB2(m_body->GetPosition());
  return glm::vec2(GetTransform()->Position());
}

void Rigidbody2D::SetPosition(glm::vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Transform* t = GetTransform();
  t->SetPosition(glm::vec3(p, t->Position().z));
  if (!m_body) return;
  m_body->SetTransform(kitout::ToB2(p), m_body->GetAngle());
  // SetTransform does not wake a sleeping body, so without this it would hang at the new place.
  if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
  // Recorded from the transform after the write, so this move is not later taken for one made by
  // game code.
  m_syncedPosition = t->Position();
  m_syncedRotation = t->Rotation();
}

float Rigidbody2D::Rotation() const {
  if (m_body) return m_body->GetAngle() * kRadToDeg;
  return AngleOf(GetTransform()->Rotation()) * kRadToDeg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  Transform* t = GetTransform();
  t->SetRotation(RotationAboutZ(degrees * kDegToRad, t->Rotation()));
  if (!m_body) return;
  // The body gets the angle unwrapped, so right after setting 450 degrees Rotation() gives about
  // 450, not 90.
  m_body->SetTransform(m_body->GetPosition(), degrees * kDegToRad);
  if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
  m_syncedPosition = t->Position();
  m_syncedRotation = t->Rotation();
}

glm::vec2 Rigidbody2D::Velocity() const { return m_body ? FromB2(m_body->GetLinearVelocity()) : m_velocity; }
void Rigidbody2D::SetVelocity(glm::vec2 v) {
  m_velocity = glm::vec2(FiniteOrZero(v.x), FiniteOrZero(v.y));
  if (m_body) m_body->SetLinearVelocity(kitout::ToB2(m_velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return m_body ? m_body->GetAngularVelocity() * kRadToDeg : m_angularVelocity;
}
void Rigidbody2D::SetAngularVelocity(float dps) {
  m_angularVelocity = FiniteOrZero(dps);
  if (m_body) m_body->SetAngularVelocity(m_angularVelocity * kDegToRad);
}

// Zero and negative masses become 0.0001, a non-finite one becomes 1.
void Rigidbody2D::SetMass(float mass) {
  // Box2D needs a positive mass for a dynamic body.
  m_mass = std::isfinite(mass) ? std::max(mass, 0.0001f) : 1.0f;
  RefreshMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  m_gravityScale = FiniteOrZero(scale);
  if (m_body) m_body->SetGravityScale(m_gravityScale);
}

void Rigidbody2D::SetDrag(float drag) {
  m_drag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
  if (m_body) m_body->SetLinearDamping(m_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  m_angularDrag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
  if (m_body) m_body->SetAngularDamping(m_angularDrag);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  // Keeps the three lowest bits, so 12 becomes 4. Box2D itself can only fix the rotation; frozen x
  // and y are just stored here.
  m_constraints = static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(c) & 7);
  if (!m_body) return;
  const bool fixed = HasFlag(m_constraints, RigidbodyConstraints2D::FreezeRotation);
  if (m_body->IsFixedRotation() != fixed) {
    m_body->SetFixedRotation(fixed);  // resets the mass from the shapes
    RefreshMass();
  }
}

void Rigidbody2D::SetSimulated(bool simulated) {
  m_simulated = simulated;
  if (m_body) m_body->SetEnabled(simulated);
}

// Without a body the push is dropped, not kept for later. An impulse changes the velocity at once
// (2 on a mass of 4 adds 0.5), while a force acts over the next step. Both wake the body.
void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  if (!m_body || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
  if (mode == ForceMode2D::Impulse) {
    m_body->ApplyLinearImpulseToCenter(kitout::ToB2(force), true);
  } else {
    m_body->ApplyForceToCenter(kitout::ToB2(force), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!m_body || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse) {
    m_body->ApplyAngularImpulse(torque, true);
  } else {
    m_body->ApplyTorque(torque, true);
  }
}

bool Rigidbody2D::IsSleeping() const { return m_body && !m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (m_body) m_body->SetAwake(true);
}

}  // namespace kitout
