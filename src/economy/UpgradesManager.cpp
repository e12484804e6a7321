/*
 * Answers upgrade queries from a data asset and passes purchases on to it. A missing asset is
 * treated like an unknown key, so callers get zero or false without checking for it themselves.
 */
#include "economy/UpgradesManager.h"

namespace kitout {

const UpgradesData::UpgradeTypeData* UpgradesManager::Find(std::string_view key) const {
  const UpgradesData* data = upgradesData.Get();
  return data ? data->GetUpgrade(key) : nullptr;
}

float UpgradesManager::GetUpgradeValue(std::string_view key) const {
  const auto* upgrade = Find(key);
  return upgrade ? upgrade->GetCurrentLevelAmount() : 0.0f;
}

int32_t UpgradesManager::GetUpgradeLevel(std::string_view upgradeName) const {
  const auto* upgrade = Find(upgradeName);
  return upgrade ? upgrade->CurrentLevel() : 0;
}

int32_t UpgradesManager::GetUpgradePrice(std::string_view upgradeName) const {
  const UpgradesData* data = upgradesData.Get();
  return data ? data->GetCarWeaponUpgradePrice(upgradeName) : 0;
}

bool UpgradesManager::TryPurchaseUpgrade(const std::string& upgradeName) {
  UpgradesData* data = upgradesData.Get();
  const bool bought = data && data->PurchaseCarUpgradeForWeapon(upgradeName);
  // Runs after the purchase, so listeners receive the new amount and level; after a refusal they
  // receive the unchanged ones. The amount has already been rounded for integer upgrades.
  if (!OnUpgraded.Empty()) OnUpgraded.Invoke(upgradeName, GetUpgradeAmount(upgradeName), GetUpgradeLevel(upgradeName));
  return bought;
}

bool UpgradesManager::NewUpgradeAvailable() const {
  const UpgradesData* data = upgradesData.Get();
  return data && data->CheckIfUpgradesAreAvailableForPurchase();
}

}  // namespace kitout
