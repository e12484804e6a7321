#pragma once
// WaypointRider: moves its object along the path of the scene object named "Waypoints" (its children
// in order are the points), on the fixed physics step. A point closer than 0.1 units counts as reached;
// past the last point the rider destroys its own object. It turns toward its direction of travel,
// halfway each step. A scene without "Waypoints" is reported as an error when the rider starts, and the
// rider then stays where it is.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class WaypointRider : public Component {
 public:
  static constexpr const char* kPathObjectName = "Waypoints";
  static constexpr float kReachedDistance = 0.1f;

  int32_t _targetWaypoint = 0;
  Ref<Transform> _waypoints;
  float movementSpeed = 3.0f;

 protected:
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace kitout
