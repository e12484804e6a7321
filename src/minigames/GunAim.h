#pragma once
// GunAim: points a gun where the player holds. While a mouse button or a touch is down, its object
// turns about the world z axis (the view axis of the side-on mini-games) so that `weapon`'s fire
// direction points at the world point under the pointer, taken at the gun's own depth. The turn is
// measured from the placement the gun had when it started and kept within minAngle..maxAngle degrees
// (positive turns the fire direction from +x towards +y); `alsoTurn` (a turret, a barrel on a pivot of
// its own) gets the same turn from its own starting placement. Letting go keeps the last aim. Put it
// before the component that fires, so a shot leaves along this frame's aim. Main thread only.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/weapons/Weapon.h"

namespace kitout {

class GunAim final : public Component {
 public:
  Ref<Weapon> weapon;
  Ref<Transform> alsoTurn;
  float minAngle = -90.0f;
  float maxAngle = 90.0f;

  // The turn from the starting placement, in degrees.
  float Angle() const { return m_angle; }
  // Turns to `angle` degrees (kept within the limits) from the starting placement.
  void SetAngle(float angle);
  // The turn that makes the fire direction point at `world` from the gun (the current turn when the
  // point lies on the gun), within the limits.
  float AngleTowards(const glm::vec3& world) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 RestFireDirection() const;

  glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat m_alsoTurnRest{1.0f, 0.0f, 0.0f, 0.0f};
  float m_angle = 0.0f;
};

}  // namespace kitout
