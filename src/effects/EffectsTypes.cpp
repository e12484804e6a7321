#include "effects/EffectsTypes.h"

#include "core/SerializableDictionary.h"
#include "effects/ObjectPooler.h"
#include "effects/ParticlesPooler.h"
#include "effects/SimpleParticle.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterEffectsTypes(TypeRegistry& r) {
  r.Record<PoolItem>("PoolItem")
      .Field("itemName", &PoolItem::itemName)
      .Field("objectToPool", &PoolItem::objectToPool)
      .Field("amountToPool", &PoolItem::amountToPool)
      .Field("shouldExpand", &PoolItem::shouldExpand);
  r.Enum<ObjectPoolItems>("ObjectPoolItems")
      .Member("LandEffect", ObjectPoolItems::LandEffect)
      .Member("LoopAudioSource", ObjectPoolItems::LoopAudioSource)
      .Member("DeadEffect", ObjectPoolItems::DeadEffect);
  r.Class<ObjectPooler>("ObjectPooler")
      .Field("itemsToPool", &ObjectPooler::itemsToPool)
      .Method("disableAllPooled", &ObjectPooler::disableAllPooled)
      .StaticValue("Instance", &ObjectPooler::Instance);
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
