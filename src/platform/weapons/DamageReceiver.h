#pragma once
// DamageReceiver: hit points of a scene object. Damage lowers them; when they first run out the
// receiver is dead and the message "OnDead" goes to every component of its object (SendMessage),
// once: a dead receiver takes no more damage until ResetHealth. Damage of zero or less is ignored.
//
// Hit points start full: Health() is maxHealth minus the damage taken, so designer values set after
// creation count. Both ApplyDamage forms are virtual so that a derived receiver can react after the
// damage has been applied (call the base first).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/weapons/DamageData.h"

namespace kitout {

class DamageReceiver : public Component {
 public:
  static constexpr const char* kDeadMessage = "OnDead";

  int32_t maxHealth = 100;

  virtual void ApplyDamage(const DamageData& damage);
  virtual void ApplyDamage(int32_t damage);

  int32_t Health() const { return maxHealth - m_damageTaken > 0 ? maxHealth - m_damageTaken : 0; }
  bool IsDead() const { return m_dead; }
  // Full hit points again, alive (for pooled targets that come back).
  void ResetHealth();
  // The last hit that was applied (amount 0 before the first).
  const DamageData& LastDamage() const { return m_lastDamage; }

 private:
  int32_t m_damageTaken = 0;
  bool m_dead = false;
  DamageData m_lastDamage;
};

}  // namespace kitout
