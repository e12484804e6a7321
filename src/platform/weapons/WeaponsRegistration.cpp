/*
 * Tells the type registry about the damage record and the receiver, projectile and weapon classes,
 * pairing name strings with member pointers. Nothing is created or fired here: one call walks the
 * four types in turn and uses nothing but the registry passed in.
 */
#include "platform/weapons/WeaponsRegistration.h"

#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/weapons/DamageReceiver.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/Weapon.h"

namespace kitout {

void RegisterWeaponsTypes(TypeRegistry& r) {
  r.Record<DamageData>("DamageData")
      .Field("amount", &DamageData::amount)
      .Field("point", &DamageData::point)
      .Field("direction", &DamageData::direction)
      .Field("instigator", &DamageData::instigator);
  // ApplyDamage goes in twice under one name. It is overloaded, so each static_cast picks the
  // overload whose address is taken: a plain int32_t amount, or a whole DamageData.
  r.Class<DamageReceiver>("DamageReceiver")
      .Field("maxHealth", &DamageReceiver::maxHealth)
      .Property("Health", &DamageReceiver::Health)
      .Property("IsDead", &DamageReceiver::IsDead)
      .Method("ApplyDamage", static_cast<void (DamageReceiver::*)(int32_t)>(&DamageReceiver::ApplyDamage))
      .Method("ApplyDamage", static_cast<void (DamageReceiver::*)(const DamageData&)>(&DamageReceiver::ApplyDamage))
      .Method("ResetHealth", &DamageReceiver::ResetHealth);
  r.Class<Projectile>("Projectile")
      .Field("speed", &Projectile::speed)
      .Field("damage", &Projectile::damage)
      .Field("lifetime", &Projectile::lifetime)
      .Field("hitLayers", &Projectile::hitLayers);
  // Fire is the one callable entry; the other six are plain data members.
  r.Class<Weapon>("Weapon")
      .Field("projectileTemplate", &Weapon::projectileTemplate)
      .Field("fireRate", &Weapon::fireRate)
      .Field("poolSize", &Weapon::poolSize)
      .Field("muzzleOffset", &Weapon::muzzleOffset)
      .Field("fireDirection", &Weapon::fireDirection)
      .Field("onFire", &Weapon::onFire)
      .Method("Fire", &Weapon::Fire);
}

}  // namespace kitout
