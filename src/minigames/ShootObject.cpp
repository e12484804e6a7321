/*
 * Throws one pooled ball per call through the shared ObjectSpawner, unrotated and launched at the
 * pull's direction scaled by velocityMultiplier; without a spawner nothing happens.
 */
#include "minigames/ShootObject.h"

#include "minigames/ObjectSpawner.h"

namespace kitout {

void ShootObject::ThrowObject(PositionDirection positionDirection) {
  ObjectSpawner* spawner = ObjectSpawner::Instance();
  if (!spawner) return;
  spawner->SpawnItem(kBallItem, true, positionDirection.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                     positionDirection.direction * velocityMultiplier);
}

}  // namespace kitout
