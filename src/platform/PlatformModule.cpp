/*
 * Fills the type registry with the platform layer's types. Each area, such as tweens, rendering or
 * physics, adds its own through a function from its registration header, and all of them write to
 * the same registry passed in by the caller. A new area needs its call added here as well.
 */
#include "platform/PlatformModule.h"

#include "platform/animation/AnimationRegistration.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/camera/CameraRegistration.h"
#include "platform/data/AssetList.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/script/ScriptRegistration.h"
#include "platform/script/CharacterRegistration.h"
#include "platform/services/PlatformServices.h"
#include "platform/tween/TweenRegistration.h"
#include "platform/ui/UiRegistration.h"
#include "platform/weapons/WeaponsRegistration.h"

namespace kitout {

void RegisterPlatformTypes(TypeRegistry& registry) {
  RegisterTweenTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterCameraTypes(registry);
  RegisterAnimationTypes(registry);
  RegisterAudioTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterScriptTypes(registry);
  RegisterCharacterTypes(registry);
  RegisterWeaponsTypes(registry);
  RegisterServicesTypes(registry);
  // AssetList is registered directly, with its one field, instead of through an area's function.
  registry.Class<AssetList>("AssetList").Field("assets", &AssetList::assets);
}

}  // namespace kitout
