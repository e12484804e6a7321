#pragma once
// CurrencyController: the only writer of the player's money. The balance lives in the run's
// key-value store under "Money" (a new player reads defaultCoins; the key is written on the first
// change) beside the lifetime total of every amount added under "TotalRevenue"; both are stored as
// max(value, 0). A run without a key-value store keeps nothing (reads give the defaults).
//
// Adding raises the balance, the total and LastMatchMoney, then tells the balance listeners the new
// balance read back from the store. A subtraction the balance cannot pay is refused with false and
// changes nothing. Listeners follow Delegate's rules: one bound to a component never hears after the
// component is freed. EmitCoins shows coin particles from the pooled effects "CoinsParticles"
// (world) and "CoinsParticlesUI" (interface), one particle per visualCoinValue of money up to
// maxVisualCoinsQty, and adds the money.
// Main thread only.
#include <cstdint>

#include <glm/glm.hpp>

#include "core/LazySingleton.h"
#include "platform/engine/Delegate.h"

namespace kitout {

class CurrencyController : public LazySingleton<CurrencyController> {
 public:
  static constexpr const char* kCoinsParticles = "CoinsParticles";
  static constexpr const char* kCoinsParticlesUI = "CoinsParticlesUI";

  Delegate<void(int32_t)> OnCurrencyChanged;  // the new balance
  float currencyToSizeRatio = 0.05f;          // kept for designer data; nothing reads it
  int32_t visualCoinValue = 100;              // money per visible coin particle
  int32_t maxVisualCoinsQty = 15;             // the most coin particles one emission shows
  int32_t defaultCoins = 1000;                // the balance of a new player

  int32_t CurrentMoney() const;
  int32_t TotalRevenue() const;
  // The sum of the amounts added since this controller was created.
  int32_t LastMatchMoney() const { return m_lastMatchMoney; }

  // Adds `cash` (the flag is ignored).
  void Add(int32_t cash, bool multiplier);
  // Adds ceiling(max(1, multiplier) * cash), computed in single precision.
  void Add(int32_t cash, float multiplier);
  // Subtracts `cash` when the balance covers it; the total is not changed.
  bool Substract(int32_t cash);

  // floor(size / 20).
  int32_t GetCoinsFromSize(float size) const;
  void EmitCoins(const glm::vec3& position, int32_t coinsAmount);
  void EmitCoins(const glm::vec2& position, int32_t coinsAmount);

 private:
  void SetCurrentMoney(int64_t value);
  void SetTotalRevenue(int64_t value);
  void AddAmount(int64_t amount);
  void NotifyListeners();
  int32_t GetVisualCoinsQty(int32_t coinsAmount) const;
  void EmitFrom(const char* pooledEffect, const glm::vec3& position, int32_t coinsAmount);

  int32_t m_lastMatchMoney = 0;
};

}  // namespace kitout
