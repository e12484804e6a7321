/*
 * Moves the player's money between the economy store and the rest of the game. Both Add overloads
 * and both EmitCoins overloads end in AddAmount, which writes the balance, the total and the
 * in-memory sum before it notifies, so a listener sees all three updated. Substract writes the
 * balance alone. The balance is not cached in a member; it is read from the store each time it is
 * needed.
 */
#include "economy/CurrencyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Constants.h"
#include "effects/ObjectPooler.h"
#include "platform/render/ParticleSystem.h"
#include "economy/EconomyStore.h"

namespace kitout {
namespace {

// Stored values are 32-bit and never negative.
int32_t StoredForm(int64_t value) {
  // The clamp runs in 64 bits before the cast, so a sum above 2147483647 stays at that maximum
  // instead of wrapping to a negative balance.
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// A single-precision amount as a whole number of money, rounded up and kept within 32 bits.
int64_t CeilingAmount(float amount) {
  const float up = std::ceil(amount);
  if (!(up == up)) return 0;  // NaN
  // 2147483520 is the largest float below 2^31; 2147483647 has no exact float form and would round
  // up out of the 32-bit range.
  return static_cast<int64_t>(std::clamp(up, -2147483648.0f, 2147483520.0f));
}

}  // namespace

int32_t CurrencyController::CurrentMoney() const {
  return economy::GetStoredInt(Constants::UserKeys::moneyStoreKey, defaultCoins);
}

int32_t CurrencyController::TotalRevenue() const { return economy::GetStoredInt(Constants::UserKeys::TotalRevenue, 0); }

void CurrencyController::SetCurrentMoney(int64_t value) {
  economy::SetStoredInt(Constants::UserKeys::moneyStoreKey, StoredForm(value));
}

void CurrencyController::SetTotalRevenue(int64_t value) {
  economy::SetStoredInt(Constants::UserKeys::TotalRevenue, StoredForm(value));
}

void CurrencyController::AddAmount(int64_t amount) {
  SetCurrentMoney(CurrentMoney() + amount);
  SetTotalRevenue(TotalRevenue() + amount);
  // Unlike the stored values, this sum is clamped to the full signed range, so it may go below
  // zero.
  m_lastMatchMoney = static_cast<int32_t>(std::clamp<int64_t>(m_lastMatchMoney + amount, std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max()));
  NotifyListeners();
}

void CurrencyController::Add(int32_t cash, bool /*multiplier*/) { AddAmount(CeilingAmount(static_cast<float>(cash))); }

// A multiplier below 1, or NaN, counts as 1. With cash 10, a multiplier of 1.25 gives 12.5 and
// adds 13, while 0.5 adds 10.
void CurrencyController::Add(int32_t cash, float multiplier) {
  AddAmount(CeilingAmount(std::max(1.0f, multiplier) * static_cast<float>(cash)));
}

bool CurrencyController::Substract(int32_t cash) {
  const int32_t balance = CurrentMoney();
  if (balance < cash) return false;
  SetCurrentMoney(static_cast<int64_t>(balance) - cash);
  NotifyListeners();
  return true;
}

void CurrencyController::NotifyListeners() {
  if (!OnCurrencyChanged.Empty()) OnCurrencyChanged.Invoke(CurrentMoney());
}

int32_t CurrencyController::GetCoinsFromSize(float size) const {
  const float coins = std::floor(size / 20.0f);
  if (!(coins == coins)) return 0;
  return static_cast<int32_t>(std::clamp(coins, -2147483648.0f, 2147483520.0f));
}

// With the default fields, 250 gives 2 particles, 99 gives none, and 5000 gives 50, which is
// capped at 15.
int32_t CurrencyController::GetVisualCoinsQty(int32_t coinsAmount) const {
  if (visualCoinValue == 0) return 0;
  // int64: INT32_MIN / -1 does not fit in 32 bits.
  return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(coinsAmount) / visualCoinValue, maxVisualCoinsQty));
}

// The particles are optional but the money is not: Add runs even when the pooler, the effect or
// its particle system is missing.
void CurrencyController::EmitFrom(const char* pooledEffect, const glm::vec3& position, int32_t coinsAmount) {
  const int32_t particles = GetVisualCoinsQty(coinsAmount);
  if (ObjectPooler* pooler = ObjectPooler::Instance()) {
    if (SceneObject* effect = pooler->GetPooledObject(pooledEffect, position, true)) {
      ParticleSystem* system = effect->GetComponent<ParticleSystem>();
      if (!system) system = effect->GetComponentInChildren<ParticleSystem>();
      if (system && particles > 0) system->Emit(particles);
    }
  }
  Add(coinsAmount, false);
}

void CurrencyController::EmitCoins(const glm::vec3& position, int32_t coinsAmount) {
  EmitFrom(kCoinsParticles, position, coinsAmount);
}

void CurrencyController::EmitCoins(const glm::vec2& position, int32_t coinsAmount) {
  EmitFrom(kCoinsParticlesUI, glm::vec3(position, 0.0f), coinsAmount);
}

}  // namespace kitout
