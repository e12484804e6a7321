/*
 * Describes the effects' enums, records and components to the type registry, one call chain per
 * type. Each chain pairs a text name with a C++ member, method or static accessor, so designers'
 * data and callbacks can refer to them by name. The records for pool items, sounds, stored
 * particles and mesh overrides are registered before the components whose fields hold them. State
 * that is built while the game runs, such as the pools' lists, is left out.
 */
#include "effects/EffectsTypes.h"

#include "core/SerializableDictionary.h"
#include "effects/BloblShadowController.h"
#include "effects/CameraFinder.h"
#include "effects/CameraShakeEnforcer.h"
#include "effects/GateType.h"
#include "effects/MavoSoundManger.h"
#include "effects/ObjectPooler.h"
#include "effects/ParticlesPooler.h"
#include "effects/SimpleParticle.h"
#include "effects/SoloVirtualCameraController.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

// The registered names are separate string literals: renaming a C++ member does not change them,
// and changing a literal breaks whatever still uses the old name. Odd spellings such as
// "MavoSoundManger" are therefore part of the names and must match exactly.
void RegisterEffectsTypes(TypeRegistry& r) {
  // A new member has to be added here and in the switch of ObjectPoolItemName, which supplies the
  // name used for the pool look-up.
  r.Enum<ObjectPoolItems>("ObjectPoolItems")
      .Member("LandEffect", ObjectPoolItems::LandEffect)
      .Member("LoopAudioSource", ObjectPoolItems::LoopAudioSource)
      .Member("DeadEffect", ObjectPoolItems::DeadEffect);
  // itemName is free text, compared exactly. Code that asks for ObjectPoolItems::LoopAudioSource
  // finds an entry only if its itemName is "LoopAudioSource".
  r.Record<PoolItem>("PoolItem")
      .Field("itemName", &PoolItem::itemName)
      .Field("objectToPool", &PoolItem::objectToPool)
      .Field("amountToPool", &PoolItem::amountToPool)
      .Field("shouldExpand", &PoolItem::shouldExpand);
  // pooledItemsList is public but not registered, because Awake clears it and builds it from
  // itemsToPool.
  r.Class<ObjectPooler>("ObjectPooler")
      .Field("itemsToPool", &ObjectPooler::itemsToPool)
      .Method("disableAllPooled", &ObjectPooler::disableAllPooled)
      .StaticValue("Instance", &ObjectPooler::Instance);

  // Same pairing as for the pool items: these names match what AudioClipName returns, and an Audio
  // entry must carry one of them as audioName to be played through the enum.
  r.Enum<AudioClips>("AudioClips")
      .Member("Jump", AudioClips::Jump)
      .Member("Land", AudioClips::Land)
      .Member("Dead", AudioClips::Dead)
      .Member("UI", AudioClips::UI)
      .Member("ChangeColor", AudioClips::ChangeColor)
      .Member("MusicGamePlay", AudioClips::MusicGamePlay);
  r.Record<Audio>("Audio").Field("audioName", &Audio::audioName).Field("clip", &Audio::clip);
  // Designers bind PlaySound("UI") (and the others) in button callbacks.
  r.Class<MavoSoundManger>("MavoSoundManger")
      .Field("audios", &MavoSoundManger::audios)
      .Method("PlaySound", &MavoSoundManger::PlaySound)
      .Method("playSoundAt", static_cast<void (MavoSoundManger::*)(int32_t)>(&MavoSoundManger::playSound))
      .Method("StopLoopSound", static_cast<void (MavoSoundManger::*)(const std::string&)>(
                                   &MavoSoundManger::StopLoopSound));
  // MavoSoundManger is given as the base, so audios and the play methods are registered once,
  // above, and not repeated here.
  r.Class<SoundManager, MavoSoundManger>("SoundManager")
      .Field("isSoundOn", &SoundManager::isSoundOn)
      .Method("toggleSoundOnOff", &SoundManager::toggleSoundOnOff)
      .StaticValue("Instance", &SoundManager::Instance);
  // Nothing to set in the editor: the clip and its volume of 0.7 are fixed in Start.
  r.Class<BackgroundSound>("BackgroundSound");
  r.Class<SimpleParticle>("SimpleParticle")
      .Field("particle", &SimpleParticle::particle)
      .Field("childParticles", &SimpleParticle::childParticles);
  // Stored form only: the pooler rebuilds the map when it wakes.
  r.Record<SimpleParticleDisctionary>("SimpleParticleDisctionary")
      .Field("keys", &SimpleParticleDisctionary::keys)
      .Field("values", &SimpleParticleDisctionary::values);
  // The minimum counts per effect, not in total: 3 effects with a minimum of 2 make 6 copies when
  // the pooler wakes.
  r.Class<ParticlesPooler>("ParticlesPooler")
      .Field("minPoolSizePerParticle", &ParticlesPooler::minPoolSizePerParticle)
      .Field("particlesDictionary", &ParticlesPooler::particlesDictionary)
      .StaticValue("Instance", &ParticlesPooler::Instance);

  // Visual helpers.
  r.Record<MeshProperties>("MeshProperties")
      .Field("meshRenderer", &MeshProperties::meshRenderer)
      .Field("color", &MeshProperties::color)
      .Field("colorPropertyName", &MeshProperties::colorPropertyName)
      .Field("texture", &MeshProperties::texture)
      .Field("texturePropertyName", &MeshProperties::texturePropertyName);
  // The two mesh records do not expose their property block, since Awake creates it through
  // Initialize.
  r.Class<GateType>("GateType")
      .Field("jobSpriteRenderer", &GateType::jobSpriteRenderer)
      .Field("jobSprite", &GateType::jobSprite)
      .Field("meshProperties", &GateType::meshProperties)
      .Field("meshPortalProperties", &GateType::meshPortalProperties);
  r.Class<BloblShadowController>("BloblShadowController")
      .Field("shadowObject", &BloblShadowController::shadowObject)
      .Field("minScale", &BloblShadowController::minScale)
      .Field("maxScale", &BloblShadowController::maxScale)
      .Field("MaxHeightColor", &BloblShadowController::MaxHeightColor)
      .Field("layerMask", &BloblShadowController::layerMask);
  // ShakeCamera is overloaded, so the cast picks the version without arguments, which uses
  // f_intensity and f_time. The running shaketimer is not registered.
  r.Class<CameraShakeEnforcer>("CameraShakeEnforcer")
      .Field("m_vCam", &CameraShakeEnforcer::m_vCam)
      .Field("f_intensity", &CameraShakeEnforcer::f_intensity)
      .Field("f_time", &CameraShakeEnforcer::f_time)
      .Method("ShakeCamera", static_cast<void (CameraShakeEnforcer::*)()>(&CameraShakeEnforcer::ShakeCamera));
  r.Class<SoloVirtualCameraController>("SoloVirtualCameraController")
      .Field("virtualCamera", &SoloVirtualCameraController::virtualCamera)
      .Method("SetVirtualCameraAsSolo", &SoloVirtualCameraController::SetVirtualCameraAsSolo)
      .Method("SetVirtualCameraAsSoloOff", &SoloVirtualCameraController::SetVirtualCameraAsSoloOff);
}

}  // namespace kitout
