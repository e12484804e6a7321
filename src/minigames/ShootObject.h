#pragma once
// ShootObject: throws a pooled "Ball" from where a pull was let go, along the pull's direction ×
// `velocityMultiplier`. ThrowObject fits MouseDragWithDirection::onMouseRelease. Needs an
// ObjectSpawner in the scene.
#include "minigames/PositionDirection.h"
#include "platform/engine/Component.h"

namespace kitout {

class ShootObject : public Component {
 public:
  static constexpr const char* kBallItem = "Ball";

  float velocityMultiplier = 10.0f;

  void ThrowObject(PositionDirection positionDirection);
};

}  // namespace kitout
