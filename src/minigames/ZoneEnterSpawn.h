#pragma once
// ZoneEnterSpawn: a trigger zone that, when something enters it while idle, spawns a burst of
// `spawnQty` pooled items named `spawnItemName` around itself (each within one unit, at rest), then
// cools down for `coolDownTime` seconds of game time; entries during the burst or the cool-down are
// ignored.   idle → bursting and cooling down (one routine) → idle
// A pool that runs dry simply spawns fewer items. Needs an ObjectSpawner in the scene.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace kitout {

class ZoneEnterSpawn : public Component {
 public:
  std::string spawnItemName = "Ball";
  int32_t spawnQty = 10;
  float coolDownTime = 2.0f;
  RoutineHandle _burst;

  bool Bursting() const { return static_cast<bool>(_burst); }
  void OnTriggerEnter2D(Collider2D* other) override;

 protected:
  void OnDisable() override { _burst = {}; }  // its routine stops with the object

 private:
  Routine Burst();
};

}  // namespace kitout
