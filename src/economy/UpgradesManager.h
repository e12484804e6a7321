#pragma once
// UpgradesManager: answers upgrade queries from its UpgradesData, performs purchases and announces
// every purchase attempt (also a refused one, so rows and controllers refresh) through OnUpgraded
// with the key, its amount and its level. Keys that are not in the table give 0 for values, prices,
// amounts and levels and false for purchases. The one manager is found on first use (Instance).
// Listeners follow Delegate's rules: a component that listens never hears once it is freed.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LazySingleton.h"
#include "economy/UpgradesData.h"
#include "platform/engine/Delegate.h"

namespace kitout {

class UpgradesManager : public LazySingleton<UpgradesManager> {
 public:
  Ref<UpgradesData> upgradesData;
  Delegate<void(const std::string&, float, int32_t)> OnUpgraded;  // key, amount, level

  float GetUpgradeValue(std::string_view key) const;
  float GetUpgradeAmount(std::string_view upgradeName) const { return GetUpgradeValue(upgradeName); }
  int32_t GetUpgradeLevel(std::string_view upgradeName) const;
  int32_t GetUpgradePrice(std::string_view upgradeName) const;
  bool TryPurchaseUpgrade(const std::string& upgradeName);
  // True when some upgrade costs at most the current money (for scene scripts).
  bool NewUpgradeAvailable() const;

 private:
  const UpgradesData::UpgradeTypeData* Find(std::string_view key) const;
};

}  // namespace kitout
