#pragma once
// Rigidbody2D: a 2D physics body. The colliders on its object and on child objects without a body of
// their own give it its shape. Every setting may be changed at any time; values set while the body
// does not exist (component disabled) are kept and applied when it is created (OnEnable).
//
// Placement: the body follows its transform's x, y and rotation about z when game code moves the
// transform, and writes them back after every step (z and the other rotations are kept).
// Mass is the designer's value; the shape only decides the centre of mass and how the mass spreads.
// Constraints freeze x, y or the rotation: a frozen axis keeps its value through each step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/Physics2D.h"

class b2Body;

namespace kitout {

class Physics2DWorld;

class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D BodyType() const { return m_type; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return m_type == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  glm::vec2 Position() const;
  void SetPosition(glm::vec2 position);
  // Degrees, counter-clockwise.
  float Rotation() const;
  void SetRotation(float degrees);
  glm::vec2 Velocity() const;
  void SetVelocity(glm::vec2 velocity);
  // Degrees per second.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float Mass() const { return m_mass; }
  void SetMass(float mass);
  float GravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  float Drag() const { return m_drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints2D Constraints() const { return m_constraints; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  // Takes part in the simulation (false: it and its colliders are left out).
  bool Simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  bool IsSleeping() const;
  void WakeUp();

  // Internal to the physics module.
  b2Body* Body() const { return m_body; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  void ApplySettings();
  void RefreshMass();

  b2Body* m_body = nullptr;
  int32_t m_worldIndex = -1;  // position in the world's body list
  RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
  RigidbodyConstraints2D m_constraints = RigidbodyConstraints2D::None;
  float m_mass = 1.0f;
  float m_gravityScale = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_simulated = true;
  // Kept while the body does not exist.
  glm::vec2 m_velocity{0.0f};
  float m_angularVelocity = 0.0f;
  // The placement last written to (or read from) the transform: a difference means game code moved it.
  glm::vec3 m_syncedPosition{0.0f};
  glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 m_frozenPosition{0.0f};  // before the current step
};

}  // namespace kitout
