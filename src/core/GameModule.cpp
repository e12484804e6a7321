/*
 * Fills the default type registry by calling the registration function of one subsystem after
 * another, all on the same registry object. Each function adds its own types, so this list decides
 * which subsystems the platform learns about from here.
 */
#include "core/GameModule.h"

#include "ads/AdsTypes.h"
#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "effects/EffectsTypes.h"
#include "gameflow/GameflowTypes.h"
#include "localization/LocalizationRegistration.h"
#include "minigames/MechanicsTypes.h"
#include "minigames/MinigamesTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "scripting/ScriptingSceneTypes.h"
#include "scripting/ScriptingTypes.h"
#include "ui/WindowsTypes.h"
#include "uniforms/UniformsTypes.h"

namespace kitout {

void RegisterGameModule(Engine& /*engine*/) {
  // The game's subsystems register here as they are built.
  TypeRegistry& registry = TypeRegistry::Default();
  // A new subsystem needs its own call in this list; the direct reference also makes the linker
  // keep the object file that defines the function.
  RegisterCoreTypes(registry);
  RegisterLocalizationTypes(registry);
  RegisterEffectsTypes(registry);
  RegisterEconomyTypes(registry);
  RegisterGameflowTypes(registry);
  RegisterMinigamesTypes(registry);
  RegisterWindowsTypes(registry);
  RegisterUniformsTypes(registry);
  RegisterMechanicsTypes(registry);
  RegisterScoreBoardTypes(registry);
  RegisterScriptingTypes(registry);
  RegisterAdsTypes(registry);
  RegisterGameplayWindowsTypes(registry);
  RegisterScriptingSceneTypes(registry);
}

}  // namespace kitout
