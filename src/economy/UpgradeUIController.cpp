/*
 * Fills one shop row and turns button presses into purchase attempts. A press goes to
 * UpgradesManager, and the row is not rewritten by the press itself but by the OnUpgraded
 * announcement that comes back. OnEnable writes the row once at the start, so it is complete
 * before the first announcement.
 */
#include "economy/UpgradeUIController.h"

#include "core/Extensions.h"
#include "core/StringExtensions.h"
#include "economy/UpgradesManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIAtlasController.h"

namespace kitout {

// Inversion comes before the percentage: 0.8 inverted is 1.25, which against a basePercentValue of
// 1 shows as 125.
std::string UpgradeUIController::AmountText(float amount) const {
  float v = invertAmountValue ? 1.0f / amount : amount;
  if (showAsPercent) v = v / basePercentValue * 100.0f;
  return StringExtensions::FormatNumber(v) + amountSubFix;
}

std::string UpgradeUIController::PriceText(int32_t price) const {
  return priceSubFix + StringExtensions::FormatNumber(price);
}

// With the default prefix, level 3 reads "Lv 3".
std::string UpgradeUIController::LevelText(int32_t level) const { return levelSubFix + " " + std::to_string(level); }

void UpgradeUIController::OnEnable() {
  _buyButton = GetComponent<Button>();
  if (Button* button = _buyButton.Get()) button->OnClick().AddListener(this, &UpgradeUIController::TryPurchase);
  UpgradesManager* manager = UpgradesManager::Instance();
  // Without a manager the press listener stays bound, but TryPurchase then does nothing and the
  // texts keep what they had.
  if (!manager) return;
  manager->OnUpgraded.Add(this, &UpgradeUIController::OnUpgraded);
  Extensions::TrySetText(upgradeCurrentAmountText.Get(), AmountText(manager->GetUpgradeAmount(upgradeName)));
  WritePriceAndLevel();
  if (Image* icon = iconImage.Get())
    if (const UIAtlasController* atlas = UIAtlasController::Instance()) icon->SetSprite(atlas->GetSprite(iconSpriteName));
}

void UpgradeUIController::OnDisable() {
  if (Button* button = _buyButton.Get()) button->OnClick().RemoveAllListeners();
  if (UpgradesManager* manager = UpgradesManager::Instance())
    manager->OnUpgraded.Remove(this, &UpgradeUIController::OnUpgraded);
}

void UpgradeUIController::TryPurchase() {
  if (UpgradesManager* manager = UpgradesManager::Instance()) manager->TryPurchaseUpgrade(upgradeName);
}

void UpgradeUIController::OnUpgraded(const std::string& upgrade, float currentAmount, int32_t /*level*/) {
  // The manager announces every upgrade to every row, so each row has to pick out its own.
  if (upgrade != upgradeName) return;
  // The amount comes with the announcement, while the price and level are read back from the
  // manager, so they have to be up to date there before it announces.
  Extensions::TrySetText(upgradeCurrentAmountText.Get(), AmountText(currentAmount));
  WritePriceAndLevel();
}

void UpgradeUIController::WritePriceAndLevel() {
  UpgradesManager* manager = UpgradesManager::Instance();
  if (!manager) return;
  const UpgradesData* data = manager->upgradesData.Get();
  // Without an upgrades asset the price is written as 0 rather than left at its old text.
  Extensions::TrySetText(currentUpgradePriceText.Get(), PriceText(data ? data->GetCarWeaponUpgradePrice(upgradeName) : 0));
  Extensions::TrySetText(currentLevelText.Get(), LevelText(manager->GetUpgradeLevel(upgradeName)));
}

}  // namespace kitout
