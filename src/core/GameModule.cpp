#include "core/GameModule.h"

#include "core/CoreTypes.h"
#include "minigames/MechanicsTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"

namespace kitout {

void RegisterGameModule(Engine& /*engine*/) {
  // The game's subsystems register here as they are built.
  TypeRegistry& registry = TypeRegistry::Default();
  RegisterCoreTypes(registry);
  RegisterMechanicsTypes(registry);
  RegisterScoreBoardTypes(registry);
}

}  // namespace kitout
