/*
 * Turns stored levels into amounts and prices, and sells the next level. The level is not cached
 * in the objects: each query reads it from the store and evaluates a curve at its normalised
 * position. Lookups by key go through an index map that OnAfterLoad fills, and find nothing before
 * that, while the affordability check walks the list directly.
 */
#include "economy/UpgradesData.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyController.h"
#include "economy/EconomyStore.h"

namespace kitout {
namespace {

// Half to even (2.5 -> 2, 3.5 -> 4): the default rounding mode of nearbyint.
float RoundHalfEven(float v) { return std::nearbyint(v); }

int32_t ToInt32(float v) {
  if (!(v == v)) return 0;  // NaN
  // 2147483520 is the largest float below 2^31. INT32_MAX itself would round up to 2147483648 as a
  // float, which the cast cannot hold.
  return static_cast<int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f));
}

}  // namespace

int32_t UpgradesData::UpgradeTypeData::CurrentLevel() const { return economy::GetStoredInt(levelKey, 0); }

void UpgradesData::UpgradeTypeData::SetCurrentLevel(int32_t level) { economy::SetStoredInt(levelKey, level); }

float UpgradesData::UpgradeTypeData::NormalisedLevel(int32_t level) const {
  // With 10 levels, level 3 gives 0.3 and level 12 gives 1.2; nothing is clamped here.
  return static_cast<float>(level) / static_cast<float>(maxUpgradeLevels);
}

float UpgradesData::UpgradeTypeData::GetCurrentLevelAmount() const {
  const float amount = amountCurve.Evaluate(NormalisedLevel(CurrentLevel()));
  return isInteger ? RoundHalfEven(amount) : amount;
}

int32_t UpgradesData::UpgradeTypeData::GetCurrentUpgradePrice() const {
  return ToInt32(RoundHalfEven(upgradePriceCurve.Evaluate(NormalisedLevel(CurrentLevel()))));
}

bool UpgradesData::UpgradeTypeData::PurchaseUpgrade() {
  const int32_t price = GetCurrentUpgradePrice();
  CurrencyController* currency = CurrencyController::Instance();
  // The money is taken before the level is touched, so a refusal leaves the level as it was. The
  // price belongs to the level being left, not the one being bought.
  if (!currency || !currency->Substract(price)) return false;
  const int32_t level = CurrentLevel();
  if (level < INT32_MAX) SetCurrentLevel(level + 1);
  return true;
}

void UpgradesData::OnAfterLoad() {
  _upgradeKeynameDictionary.clear();
  // Indices are stored rather than pointers, so they survive a reallocation of the list.
  for (size_t i = 0; i < upgradeDataList.size(); ++i) _upgradeKeynameDictionary.try_emplace(upgradeDataList[i].levelKey, i);
}

const UpgradesData::UpgradeTypeData* UpgradesData::GetUpgrade(std::string_view key) const {
  auto it = _upgradeKeynameDictionary.find(std::string(key));
  // The bounds test covers a list that has shrunk since the map was built.
  if (it == _upgradeKeynameDictionary.end() || it->second >= upgradeDataList.size()) return nullptr;
  return &upgradeDataList[it->second];
}

UpgradesData::UpgradeTypeData* UpgradesData::GetUpgrade(std::string_view key) {
  return const_cast<UpgradeTypeData*>(std::as_const(*this).GetUpgrade(key));
}

std::vector<std::pair<std::string, UpgradesData::UpgradeTypeData*>> UpgradesData::GetUpgrades() {
  std::vector<std::pair<std::string, UpgradeTypeData*>> out;
  for (size_t i = 0; i < upgradeDataList.size(); ++i) {
    auto it = _upgradeKeynameDictionary.find(upgradeDataList[i].levelKey);
    // The index test drops later duplicates: for keys a, b, a the map holds a at 0, so entry 2 is
    // left out.
    if (it != _upgradeKeynameDictionary.end() && it->second == i) out.emplace_back(it->first, &upgradeDataList[i]);
  }
  return out;
}

bool UpgradesData::PurchaseCarUpgradeForWeapon(std::string_view upgradeKey) {
  UpgradeTypeData* upgrade = GetUpgrade(upgradeKey);
  return upgrade && upgrade->PurchaseUpgrade();
}

int32_t UpgradesData::GetCarWeaponUpgradePrice(std::string_view upgradeKey) const {
  const UpgradeTypeData* upgrade = GetUpgrade(upgradeKey);
  return upgrade ? upgrade->GetCurrentUpgradePrice() : 0;
}

bool UpgradesData::CheckIfUpgradesAreAvailableForPurchase() const {
  const CurrencyController* currency = CurrencyController::Instance();
  if (!currency) return false;
  const int32_t money = currency->CurrentMoney();
  for (const UpgradeTypeData& upgrade : upgradeDataList)
    if (upgrade.GetCurrentUpgradePrice() <= money) return true;
  return false;
}

}  // namespace kitout
