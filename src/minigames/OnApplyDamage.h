#pragma once
// OnApplyDamage: a damage receiver that tells designers about every hit: each damage entry point
// first lets the receiver apply the damage (hit points, the "OnDead" report), then fires `onDamage`.
#include "platform/data/CallbackList.h"
#include "platform/weapons/DamageReceiver.h"

namespace kitout {

class OnApplyDamage : public DamageReceiver {
 public:
  CallbackList<> onDamage;

  void ApplyDamage(const DamageData& damage) override;
  void ApplyDamage(int32_t damage) override;
};

}  // namespace kitout
