/*
 * Hides waypoint renderers on start and takes one snapshot of the waypoints, which later ones do
 * not join.
 */
#include "gameflow/Waypoint.h"

#include "platform/engine/Find.h"
#include "platform/render/Renderer.h"

namespace kitout {

void Waypoint::Start() {
  if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
}

void WaypointManager::Start() { m_waypoints = FindObjectsOfType<Waypoint>(); }

}  // namespace kitout
