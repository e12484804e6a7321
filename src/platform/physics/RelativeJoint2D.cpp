/*
 * Each setter cleans its value, keeps it in the component and passes it on to the Box2D motor
 * joint when there is one. Enabling and disabling hand the component to the 2D world, which adds
 * or removes the joint. Changing the connected body goes through the same two world calls, the
 * other settings change the live joint in place.
 */
#include "platform/physics/RelativeJoint2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Physics2DMath.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

namespace {
b2MotorJoint* Motor(b2Joint* j) { return static_cast<b2MotorJoint*>(j); }
}  // namespace

void RelativeJoint2D::OnEnable() { Physics2DWorld::Current().AddJoint(this); }
void RelativeJoint2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveJoint(this);
}

void RelativeJoint2D::Remake() {
  if (m_worldIndex < 0) return;
  Physics2DWorld& w = Physics2DWorld::Current();
  // Box2D fixes a joint's two bodies when it is made, so a new partner needs a new joint.
  w.RemoveJoint(this);
  w.AddJoint(this);
}

void RelativeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  m_connected = body;
  Remake();
}

void RelativeJoint2D::SetLinearOffset(glm::vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
  m_linearOffset = offset;
  if (m_joint) Motor(m_joint)->SetLinearOffset(ToB2(offset));
}

void RelativeJoint2D::SetAngularOffset(float degrees) {
  if (!std::isfinite(degrees)) return;
  m_angularOffset = degrees;
  if (m_joint) Motor(m_joint)->SetAngularOffset(degrees * kDegToRad);
}

void RelativeJoint2D::SetMaxForce(float force) {
  // Box2D asserts on a negative or non-finite limit. Infinity therefore becomes 0, which is no
  // force at all and not unlimited force.
  m_maxForce = std::isfinite(force) ? std::max(force, 0.0f) : 0.0f;
  if (m_joint) Motor(m_joint)->SetMaxForce(m_maxForce);
}

void RelativeJoint2D::SetMaxTorque(float torque) {
  m_maxTorque = std::isfinite(torque) ? std::max(torque, 0.0f) : 0.0f;
  if (m_joint) Motor(m_joint)->SetMaxTorque(m_maxTorque);
}

void RelativeJoint2D::SetCorrectionScale(float scale) {
  m_correctionScale = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 0.3f;
  if (m_joint) Motor(m_joint)->SetCorrectionFactor(m_correctionScale);
}

}  // namespace kitout
