#include "effects/EffectsTypes.h"

#include "core/SerializableDictionary.h"
#include "effects/MavoSoundManger.h"
#include "effects/ObjectPooler.h"
#include "effects/ParticlesPooler.h"
#include "effects/SimpleParticle.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterEffectsTypes(TypeRegistry& r) {
  r.Enum<ObjectPoolItems>("ObjectPoolItems")
      .Member("LandEffect", ObjectPoolItems::LandEffect)
      .Member("LoopAudioSource", ObjectPoolItems::LoopAudioSource)
      .Member("DeadEffect", ObjectPoolItems::DeadEffect);
  r.Record<PoolItem>("PoolItem")
      .Field("itemName", &PoolItem::itemName)
      .Field("objectToPool", &PoolItem::objectToPool)
      .Field("amountToPool", &PoolItem::amountToPool)
      .Field("shouldExpand", &PoolItem::shouldExpand);
  r.Class<ObjectPooler>("ObjectPooler")
      .Field("itemsToPool", &ObjectPooler::itemsToPool)
      .Method("disableAllPooled", &ObjectPooler::disableAllPooled)
      .StaticValue("Instance", &ObjectPooler::Instance);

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
  r.Class<SoundManager, MavoSoundManger>("SoundManager")
      .Field("isSoundOn", &SoundManager::isSoundOn)
      .Method("toggleSoundOnOff", &SoundManager::toggleSoundOnOff)
      .StaticValue("Instance", &SoundManager::Instance);
  r.Class<BackgroundSound>("BackgroundSound");
  r.Class<SimpleParticle>("SimpleParticle")
      .Field("particle", &SimpleParticle::particle)
      .Field("childParticles", &SimpleParticle::childParticles);
  // Stored form only: the pooler rebuilds the map when it wakes.
  r.Record<SimpleParticleDisctionary>("SimpleParticleDisctionary")
      .Field("keys", &SimpleParticleDisctionary::keys)
      .Field("values", &SimpleParticleDisctionary::values);
  r.Class<ParticlesPooler>("ParticlesPooler")
      .Field("minPoolSizePerParticle", &ParticlesPooler::minPoolSizePerParticle)
      .Field("particlesDictionary", &ParticlesPooler::particlesDictionary)
      .StaticValue("Instance", &ParticlesPooler::Instance);
}

}  // namespace kitout
