#include "platform/weapons/DamageReceiver.h"

#include <limits>

#include "platform/data/SendMessage.h"

namespace kitout {

void DamageReceiver::ApplyDamage(const DamageData& damage) {
  if (m_dead || damage.amount <= 0) return;
  m_lastDamage = damage;
  // Saturating: a huge hit must not wrap the running total around to full health.
  const int32_t room = std::numeric_limits<int32_t>::max() - m_damageTaken;
  m_damageTaken += damage.amount < room ? damage.amount : room;
  if (Health() > 0) return;
  m_dead = true;
  SendMessage(Owner(), kDeadMessage);
}

// Qualified: a derived receiver's record form must not run a second time for one hit.
void DamageReceiver::ApplyDamage(int32_t damage) { DamageReceiver::ApplyDamage(DamageData(damage)); }

void DamageReceiver::ResetHealth() {
  m_damageTaken = 0;
  m_dead = false;
  m_lastDamage = DamageData();
}

}  // namespace kitout
