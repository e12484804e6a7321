/*
 * Lets the base class apply the hit before firing onDamage, so listeners run after its effects.
 */
#include "minigames/OnApplyDamage.h"

namespace kitout {

void OnApplyDamage::ApplyDamage(const DamageData& damage) {
  DamageReceiver::ApplyDamage(damage);
  onDamage.Invoke();
}

void OnApplyDamage::ApplyDamage(int32_t damage) {
  DamageReceiver::ApplyDamage(damage);
  onDamage.Invoke();
}

}  // namespace kitout
