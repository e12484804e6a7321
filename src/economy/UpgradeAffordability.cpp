/*
 * Keeps a buy button's tint in step with the money and reports refused purchases. Two
 * subscriptions drive it while enabled: balance changes repaint, and upgrade announcements repaint
 * and also compare levels to detect a refusal.
 */
#include "economy/UpgradeAffordability.h"

#include "economy/CurrencyController.h"
#include "economy/UpgradesManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace kitout {

bool UpgradeAffordability::Affordable() const {
  const UpgradesManager* upgrades = UpgradesManager::Instance();
  const CurrencyController* money = CurrencyController::Instance();
  // A balance equal to the price is enough, matching CurrencyController::Substract.
  return upgrades && money && upgrades->GetUpgradePrice(upgradeName) <= money->CurrentMoney();
}

Graphic* UpgradeAffordability::Target() {
  // The found Graphic is kept in the field, so the search is repeated only while the field is
  // empty.
  if (!graphic) graphic = GetComponent<Graphic>();
  return graphic.Get();
}

void UpgradeAffordability::Refresh() {
  if (Graphic* g = Target()) g->SetColor(Affordable() ? affordableColor : unaffordableColor);
}

void UpgradeAffordability::OnEnable() {
  if (CurrencyController* money = CurrencyController::Instance())
    money->OnCurrencyChanged.Add(this, &UpgradeAffordability::OnCurrencyChanged);
  if (UpgradesManager* upgrades = UpgradesManager::Instance()) {
    upgrades->OnUpgraded.Add(this, &UpgradeAffordability::OnUpgraded);
    // Without this starting level, a refused first attempt at level 3 would be compared with 0 and
    // pass for a purchase. It also catches up on levels bought while disabled.
    m_level = upgrades->GetUpgradeLevel(upgradeName);
  }
  Refresh();
}

void UpgradeAffordability::OnDisable() {
  if (CurrencyController* money = CurrencyController::Instance())
    money->OnCurrencyChanged.Remove(this, &UpgradeAffordability::OnCurrencyChanged);
  if (UpgradesManager* upgrades = UpgradesManager::Instance())
    upgrades->OnUpgraded.Remove(this, &UpgradeAffordability::OnUpgraded);
}

void UpgradeAffordability::OnCurrencyChanged(int32_t /*balance*/) { Refresh(); }

void UpgradeAffordability::OnUpgraded(const std::string& upgrade, float /*amount*/, int32_t level) {
  if (upgrade != upgradeName) return;
  // The announcement follows every attempt: an unchanged level is a refused purchase.
  const bool refused = level == m_level;
  // The level and tint are updated before the callbacks run, so a callback that starts another
  // attempt is compared with the current level.
  m_level = level;
  Refresh();
  if (refused) onPurchaseRefused.Invoke();
}

}  // namespace kitout
