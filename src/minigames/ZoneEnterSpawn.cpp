/*
 * Spawns a burst of pooled items when a collider enters, using one routine handle as both busy
 * flag and cool-down.
 */
#include "minigames/ZoneEnterSpawn.h"

#include "minigames/ObjectSpawner.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace kitout {

void ZoneEnterSpawn::OnTriggerEnter2D(Collider2D* /*other*/) {
  if (_burst) return;
  _burst = StartRoutine(Burst());
}

Routine ZoneEnterSpawn::Burst() {
  if (ObjectSpawner* spawner = ObjectSpawner::Instance()) {
    const glm::vec3 own = GetTransform()->Position();
    for (int32_t i = 0; i < spawnQty; ++i) {
      const glm::vec3 r = Random::OnUnitSphere();
      // Only x and y of the unit-sphere point are used, at depth 0: an r of (0.6, 0, 0.8) lands
      // 0.6 units away.
      spawner->SpawnItem(spawnItemName, true, glm::vec3(own.x + r.x, own.y + r.y, 0.0f),
                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(0.0f));
    }
  }
  co_await WaitSeconds(coolDownTime);
  // Clearing the handle is what lets the next entry start a burst.
  _burst = {};
}

}  // namespace kitout
