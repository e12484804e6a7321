#pragma once
// UpgradesData: the data asset of every upgrade type, looked up by its level key. Each type's level
// (levels bought, default 0) is kept in the key-value store under its level key; its amount and price
// are its two curves evaluated at t = level / maxUpgradeLevels in single precision, rounded half to
// even when the amount is an integer (the price always). Levels are not capped: past
// maxUpgradeLevels each curve answers with its own behaviour after its last key.
// A purchase pays the current price through the currency controller and raises the level by one;
// when the money does not suffice nothing changes.
// The look-up map is rebuilt from the list when the asset is loaded (the first of two entries with the
// same key wins); code that changes the list calls OnAfterLoad again. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/tween/Curve.h"

namespace kitout {

class UpgradesData : public DataAsset {
 public:
  class UpgradeTypeData {
   public:
    std::string levelKey;  // the upgrade's key everywhere, and the persistent key of its level
    std::string name;      // display name
    bool isInteger = false;
    Curve amountCurve;
    Curve upgradePriceCurve;
    int32_t maxUpgradeLevels = 10;  // the level that maps to t = 1

    int32_t CurrentLevel() const;
    const std::string& Name() const { return name; }
    bool IsInteger() const { return isInteger; }
    const std::string& LevelKey() const { return levelKey; }
    float GetCurrentLevelAmount() const;
    int32_t GetCurrentUpgradePrice() const;
    // Pays the current price and stores the next level; false (nothing changed) when it cannot be paid.
    bool PurchaseUpgrade();
    bool IsName(std::string_view carName) const { return name == carName; }

    // The curve point of `level`.
    float NormalisedLevel(int32_t level) const;

   private:
    void SetCurrentLevel(int32_t level);
  };

  std::vector<UpgradeTypeData> upgradeDataList;

  void OnAfterLoad() override;

  bool UpgradeExists(std::string_view key) const { return GetUpgrade(key) != nullptr; }
  // (key, upgrade) of every key, in list order.
  std::vector<std::pair<std::string, UpgradeTypeData*>> GetUpgrades();
  UpgradeTypeData* GetUpgrade(std::string_view key);
  const UpgradeTypeData* GetUpgrade(std::string_view key) const;
  // Buys one level; false for a key that is not in the table or a purchase that cannot be paid.
  bool PurchaseCarUpgradeForWeapon(std::string_view upgradeKey);
  // The current price; 0 for a key that is not in the table.
  int32_t GetCarWeaponUpgradePrice(std::string_view upgradeKey) const;
  // True as soon as one upgrade, in list order, costs at most the current money.
  bool CheckIfUpgradesAreAvailableForPurchase() const;

 private:
  std::unordered_map<std::string, size_t> _upgradeKeynameDictionary;  // key -> index in upgradeDataList
};

}  // namespace kitout
