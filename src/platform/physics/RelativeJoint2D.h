#pragma once
// RelativeJoint2D: keeps its object's body at an offset from another body (or from the world origin
// when none is connected), driving it towards the target with at most maxForce and maxTorque.
// Offsets are in the connected body's space: linearOffset in units, angularOffset in degrees. With
// autoConfigureOffset the offsets are taken from the placement when the joint is made.
// The joint is made once both bodies exist, and made again after either body is re-created.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class b2Joint;

namespace kitout {

class Rigidbody2D;

class RelativeJoint2D final : public Component {
 public:
  Rigidbody2D* ConnectedBody() const { return m_connected.Get(); }
  void SetConnectedBody(Rigidbody2D* body);
  glm::vec2 LinearOffset() const { return m_linearOffset; }
  void SetLinearOffset(glm::vec2 offset);
  float AngularOffset() const { return m_angularOffset; }
  void SetAngularOffset(float degrees);
  float MaxForce() const { return m_maxForce; }
  void SetMaxForce(float force);
  float MaxTorque() const { return m_maxTorque; }
  void SetMaxTorque(float torque);
  float CorrectionScale() const { return m_correctionScale; }
  void SetCorrectionScale(float scale);
  bool AutoConfigureOffset() const { return m_autoConfigureOffset; }
  void SetAutoConfigureOffset(bool autoConfigure) { m_autoConfigureOffset = autoConfigure; }

  // The joint exists in the world now.
  bool IsConnected() const { return m_joint != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  void Remake();

  b2Joint* m_joint = nullptr;
  int32_t m_worldIndex = -1;
  Ref<Rigidbody2D> m_connected;
  glm::vec2 m_linearOffset{0.0f};
  float m_angularOffset = 0.0f;
  float m_maxForce = 10000.0f;
  float m_maxTorque = 10000.0f;
  float m_correctionScale = 0.3f;
  bool m_autoConfigureOffset = true;
};

}  // namespace kitout
