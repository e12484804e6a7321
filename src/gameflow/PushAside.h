#pragma once
// PushAside: a trigger zone around a road obstacle that moves a runner out of the obstacle's lane.
// While a character controller stays in the zone, every fixed step moves it along the zone's right
// axis, away from the zone's centre, by pushSpeed × the fixed step. A runner that is not steered
// would otherwise stop dead against the obstacle's front face (the controller slides only along a
// face it meets at an angle); one exactly on the centre line goes to the side of sideWhenCentred
// (positive: right, else left). The zone is the trigger collider on the same object: it should
// reach ahead of the obstacle by the distance the push needs at the running speed, and stop at the
// lane's edges so the push ends once the runner is clear. Main thread only.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kitout {

class PushAside final : public Component {
 public:
  float pushSpeed = 6.0f;  // units per second, sideways
  float sideWhenCentred = 1.0f;

  // The sideways direction (along the zone's right axis, ±1) a runner at `position` is pushed.
  float SideFor(const glm::vec3& position) const;

  void OnTriggerStay(Collider* other) override;
};

}  // namespace kitout
