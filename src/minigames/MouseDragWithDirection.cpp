#include "minigames/MouseDragWithDirection.h"

#include "minigames/PointerWorld.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kitout {

void MouseDragWithDirection::Start() {
  // The rest point keeps the object's own depth: a mini-game placed anywhere along the road is
  // pulled in its own plane (at the origin this is the plane z = 0).
  _initialPosition = GetTransform()->Position();
}

void MouseDragWithDirection::Update() {
  if (!_initialPositionSet && Input::AnyKeyDown()) {
    _initialPositionSet = true;
    onMouseDown.Invoke();
  }
  if (Input::AnyKey()) {
    if (auto world = PointerWorldPoint(GetTransform()->Position()))
      _objPosition = glm::vec3(world->x + offset.x, world->y + offset.y, _initialPosition.z + offset.z);
    onMouseDrag.Invoke(glm::vec2(_initialPosition.x - _objPosition.x, _initialPosition.y - _objPosition.y));
    GetTransform()->SetPosition(_objPosition);
    return;
  }
  if (_initialPositionSet) {
    _velocity = _initialPosition - _objPosition;
    onMouseRelease.Invoke(PositionDirection(_objPosition, _velocity));
  }
  _initialPositionSet = false;
  SpringStep(Time::DeltaTime());
}

void MouseDragWithDirection::SpringStep(float dt) {
  Transform* t = GetTransform();
  const glm::vec3 position = t->Position();
  _velocity += ((_initialPosition - position) * springStiffness - _velocity * springDamping) / springMass * dt;
  t->SetPosition(position + _velocity * dt);
}

}  // namespace kitout
