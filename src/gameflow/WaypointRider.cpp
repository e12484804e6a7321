/*
 * Moves an object from child to child of a path transform in fixed steps. Start fills in the path
 * if none was assigned, and FixedUpdate reads the target's position anew on each step, so a point
 * that moves is followed.
 */
#include "gameflow/WaypointRider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kitout {

void WaypointRider::Start() {
  if (_waypoints) return;
  if (SceneObject* path = SceneObject::Find(kPathObjectName)) {
    _waypoints = path->GetTransform();
  } else {
    Log::Error("WaypointRider: the scene has no object named \"Waypoints\"", this);
  }
}

void WaypointRider::FixedUpdate() {
  Transform* path = _waypoints.Get();
  if (!path || path->ChildCount() == 0) return;
  // An index outside the path, for instance after points were removed, starts over at the first
  // point.
  if (_targetWaypoint < 0 || static_cast<size_t>(_targetWaypoint) >= path->ChildCount()) _targetWaypoint = 0;
  Transform* self = Owner()->GetTransform();
  const glm::vec3 target = path->GetChild(static_cast<size_t>(_targetWaypoint))->Position();
  const glm::vec3 d = target - self->Position();
  const float distance = glm::length(d);
  const glm::vec3 dir = distance > 0.0f ? d / distance : glm::vec3(0.0f);
  if (distance < kReachedDistance) {
    // Reaching a point only switches the target; movement towards the next one begins on the
    // following step.
    if (static_cast<size_t>(_targetWaypoint) + 1 < path->ChildCount()) {
      ++_targetWaypoint;
    } else {
      Object::Destroy(Owner());
      return;
    }
  } else {
    self->SetPosition(self->Position() + dir * movementSpeed * Time::FixedDeltaTime());
  }
  // No direction (standing on the point) keeps the current facing.
  if (distance > 0.0f) {
    const glm::quat from = self->Rotation();
    glm::quat look = Transform::LookRotation(dir);
    if (glm::dot(from, look) < 0.0f) look = -look;  // the short way round
    // The mean of two unit quaternions is shorter than one, hence the normalize. Each step halves
    // the remaining angle: 90 degrees become 45, then 22.5.
    self->SetRotation(glm::normalize(from * 0.5f + look * 0.5f));
  }
}

}  // namespace kitout
