#include "core/GameModule.h"

#include "platform/engine/Engine.h"

namespace kitout {

void RegisterGameModule(Engine& /*engine*/) {
  // The game's subsystems register here as they are built.
}

}  // namespace kitout
