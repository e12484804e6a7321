#pragma once
// Waypoint: a path point marker (hides its own renderer when it starts). WaypointManager: collects the
// Waypoint components of the loaded scenes when it starts; nothing reads the list.
#include <vector>

#include "platform/engine/Component.h"

namespace kitout {

class Waypoint : public Component {
 protected:
  void Start() override;
};

class WaypointManager : public Component {
 public:
  std::vector<Waypoint*>& Waypoints() { return m_waypoints; }

 protected:
  void Start() override;

 private:
  std::vector<Waypoint*> m_waypoints;
};

}  // namespace kitout
