/*
 * Carries the settings asset's layer names, gravity and ignored layer pairs over to the engine,
 * logging entries it cannot use and going on with the rest.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Physics2D.h"

namespace kitout {

void PhysicsSettings::OnAfterLoad() { ApplyLayerNames(); }

bool PhysicsSettings::ApplyLayerNames() const {
  bool ok = true;
  for (const auto& [layer, name] : layers) {
    if (!Layers::SetLayerName(layer, name)) {
      Log::Error("PhysicsSettings '" + ResourcePath() + "': layer " + std::to_string(layer) + " is outside 0..31");
      ok = false;
    }
  }
  return ok;
}

void PhysicsSettings::Apply() const {
  // Names go first, because the pairs below are looked up by layer name and may use names that
  // this asset itself defines.
  ApplyLayerNames();
  Physics2D::SetGravity(gravity2D);
  for (const LayerPair& p : ignoreCollisions) {
    const int32_t a = Layers::NameToLayer(p.a), b = Layers::NameToLayer(p.b);
    if (a < 0 || b < 0) {
      Log::Error("PhysicsSettings '" + ResourcePath() + "': unknown layer in the pair '" + p.a + "', '" + p.b + "'");
      continue;
    }
    Physics2D::IgnoreLayerCollision(a, b, true);
    Physics::IgnoreLayerCollision(a, b, true);
  }
}

}  // namespace kitout
