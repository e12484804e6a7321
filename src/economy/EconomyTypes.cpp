/*
 * Describes the economy's classes, records and actions to the type registry under text names, so
 * that they can be found and filled by name. Each block opens with the type, gives its base where
 * one matters, and chains the members it exposes. The names are a contract with code that looks
 * types up by text: SalaryManager, for one, asks for "WeekSalary" and "Instance" on the types it
 * is given. Members that a component fills for itself at run time are left out.
 */
#include "economy/EconomyTypes.h"

#include "economy/CurrencyChangeController.h"
#include "economy/CurrencyController.h"
#include "economy/EconomyActions.h"
#include "economy/LevelSalarySource.h"
#include "economy/SalaryManager.h"
#include "economy/UpgradeAffordability.h"
#include "economy/UpgradeUIController.h"
#include "economy/UpgradesController.h"
#include "economy/UpgradesData.h"
#include "economy/UpgradesManager.h"
#include "economy/WeeklySalaryCashUIController.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kitout {

// The compiler checks the member pointers but not the strings beside them. Renaming a C++ member
// stops the build until its pointer is updated, while a changed string still compiles and breaks
// whatever looks up the old name.
void RegisterEconomyTypes(TypeRegistry& r) {
  // The three properties are bound to getters with no setter, so these entries offer the money for
  // reading and Substract for spending. Add and EmitCoins are overloaded, so a plain member
  // pointer to either would be ambiguous and need a cast; action lists add money through
  // ActionAddCurrency and ActionDisplaceCurrency instead.
  r.Class<CurrencyController>("CurrencyController")
      .Field("currencyToSizeRatio", &CurrencyController::currencyToSizeRatio)
      .Field("visualCoinValue", &CurrencyController::visualCoinValue)
      .Field("maxVisualCoinsQty", &CurrencyController::maxVisualCoinsQty)
      .Field("defaultCoins", &CurrencyController::defaultCoins)
      .Property("CurrentMoney", &CurrencyController::CurrentMoney)
      .Property("TotalRevenue", &CurrencyController::TotalRevenue)
      .Property("LastMatchMoney", &CurrencyController::LastMatchMoney)
      .Method("Substract", &CurrencyController::Substract)
      .StaticValue("Instance", &CurrencyController::Instance);
  // Exposes data members alone: there is no method to call by name and no "Instance" value.
  r.Class<CurrencyChangeController>("CurrencyChangeController")
      .Field("_labelText", &CurrencyChangeController::_labelText)
      .Field("onCurrencyDelta", &CurrencyChangeController::onCurrencyDelta);

  // Reading CurrentSalary sums the sources afresh and stores nothing; PopulateMonetaryReward is
  // the step that writes the result into SalaryVariable. The entries of unlockableDataNames are
  // type names, so they have to match the text under which a source is registered, such as
  // "LevelSalarySource" below.
  r.Class<SalaryManager>("SalaryManager")
      .Field("unlockableDataNames", &SalaryManager::unlockableDataNames)
      .Field("SalaryVariable", &SalaryManager::SalaryVariable)
      .Property("CurrentSalary", &SalaryManager::CurrentSalary)
      .Method("PopulateMonetaryReward", &SalaryManager::PopulateMonetaryReward)
      .StaticValue("Instance", &SalaryManager::Instance);
  // No "Instance" value is given here, so ActionSetWeeklySalaryMultiplier reaches the window
  // through a reference of its own. That action calls MoneyTweenText directly in C++, so a change
  // to its parameter affects both the caller there and this entry.
  r.Class<WeeklySalaryCashUIController>("WeeklySalaryCashUIController")
      .Field("_cashIconList", &WeeklySalaryCashUIController::_cashIconList)
      .Field("_targetTransform", &WeeklySalaryCashUIController::_targetTransform)
      .Field("_figureText", &WeeklySalaryCashUIController::_figureText)
      .Field("closeDelay", &WeeklySalaryCashUIController::closeDelay)
      .Field("_salaryVariable", &WeeklySalaryCashUIController::_salaryVariable)
      .Field("_targetKey", &WeeklySalaryCashUIController::_targetKey)
      .Field("shouldSkip", &WeeklySalaryCashUIController::shouldSkip)
      .Field("_Prototype", &WeeklySalaryCashUIController::_Prototype)
      .Field("onMoneyDispatchLvlSkip", &WeeklySalaryCashUIController::onMoneyDispatchLvlSkip)
      .Field("onMoneyDispatchLvlComplete", &WeeklySalaryCashUIController::onMoneyDispatchLvlComplete)
      .Field("onePayoutPerShow", &WeeklySalaryCashUIController::onePayoutPerShow)
      .Method("InitializeRewardValues", &WeeklySalaryCashUIController::InitializeRewardValues)
      .Method("SetSkippableState", &WeeklySalaryCashUIController::SetSkippableState)
      .Method("MoneyTweenText", &WeeklySalaryCashUIController::MoneyTweenText)
      .Method("SettlePayout", &WeeklySalaryCashUIController::SettlePayout);
  // "WeekSalary" and "Instance" are the exact names SalaryManager::CurrentSalary passes to its
  // lookup. If either were renamed here alone, this source would add 0 to the salary. Level is not
  // exposed, since it is just a step in computing WeekSalary.
  r.Class<LevelSalarySource, DataAsset>("LevelSalarySource")
      .Field("baseSalary", &LevelSalarySource::baseSalary)
      .Field("salaryPerLevel", &LevelSalarySource::salaryPerLevel)
      .Field("salaryBonus", &LevelSalarySource::salaryBonus)
      .Field("levelVariable", &LevelSalarySource::levelVariable)
      .Property("WeekSalary", &LevelSalarySource::WeekSalary)
      .StaticValue("Instance", &LevelSalarySource::Instance);

  using UpgradeTypeData = UpgradesData::UpgradeTypeData;
  // A nested struct gets two names, a simple one and a dotted one that includes its enclosing
  // class.
  r.Record<UpgradeTypeData>("UpgradeTypeData", "UpgradesData.UpgradeTypeData")
      .Field("levelKey", &UpgradeTypeData::levelKey)
      .Field("name", &UpgradeTypeData::name)
      .Field("isInteger", &UpgradeTypeData::isInteger)
      .Field("amountCurve", &UpgradeTypeData::amountCurve)
      .Field("upgradePriceCurve", &UpgradeTypeData::upgradePriceCurve)
      .Field("maxUpgradeLevels", &UpgradeTypeData::maxUpgradeLevels);
  // UpgradeUIController reaches this asset through UpgradesManager::upgradesData when it writes a
  // price.
  r.Class<UpgradesData, DataAsset>("UpgradesData").Field("upgradeDataList", &UpgradesData::upgradeDataList);
  // OnUpgraded is not exposed by name; the shop row components subscribe to it in C++ while they
  // are enabled. TryPurchaseUpgrade is the same method that a press on a row's buy button ends in.
  r.Class<UpgradesManager>("UpgradesManager")
      .Field("upgradesData", &UpgradesManager::upgradesData)
      .Method("TryPurchaseUpgrade", &UpgradesManager::TryPurchaseUpgrade)
      .Method("NewUpgradeAvailable", &UpgradesManager::NewUpgradeAvailable)
      .StaticValue("Instance", &UpgradesManager::Instance);
  // _buyButton is left out because OnEnable overwrites it with the Button on the component's own
  // object, so a value set from data would not last.
  r.Class<UpgradeUIController>("UpgradeUIController")
      .Field("invertAmountValue", &UpgradeUIController::invertAmountValue)
      .Field("showAsPercent", &UpgradeUIController::showAsPercent)
      .Field("basePercentValue", &UpgradeUIController::basePercentValue)
      .Field("amountSubFix", &UpgradeUIController::amountSubFix)
      .Field("priceSubFix", &UpgradeUIController::priceSubFix)
      .Field("levelSubFix", &UpgradeUIController::levelSubFix)
      .Field("upgradeName", &UpgradeUIController::upgradeName)
      .Field("iconSpriteName", &UpgradeUIController::iconSpriteName)
      .Field("upgradeCurrentAmountText", &UpgradeUIController::upgradeCurrentAmountText)
      .Field("currentUpgradePriceText", &UpgradeUIController::currentUpgradePriceText)
      .Field("currentLevelText", &UpgradeUIController::currentLevelText)
      .Field("iconImage", &UpgradeUIController::iconImage)
      .Method("TryPurchase", &UpgradeUIController::TryPurchase);
  // The last seen level is left out because OnEnable reads it from the manager. Refresh only
  // repaints the graphic, so calling it by name cannot run onPurchaseRefused.
  r.Class<UpgradeAffordability>("UpgradeAffordability")
      .Field("upgradeName", &UpgradeAffordability::upgradeName)
      .Field("graphic", &UpgradeAffordability::graphic)
      .Field("affordableColor", &UpgradeAffordability::affordableColor)
      .Field("unaffordableColor", &UpgradeAffordability::unaffordableColor)
      .Field("onPurchaseRefused", &UpgradeAffordability::onPurchaseRefused)
      .Method("Refresh", &UpgradeAffordability::Refresh);
  using Entry = DriveableUpgradeProperty::FieldWithUpgradeSettingsKey;
  // Also nested, so it carries a dotted name too. The strings keep the m_ prefix of the C++
  // members, and data has to use the same spelling.
  r.Record<Entry>("FieldWithUpgradeSettingsKey", "DriveableUpgradeProperty.FieldWithUpgradeSettingsKey")
      .Field("m_Target", &Entry::m_Target)
      .Field("m_FieldPath", &Entry::m_FieldPath)
      .Field("m_UpgradeKeyName", &Entry::m_UpgradeKeyName)
      .Field("m_IsInteger", &Entry::m_IsInteger);
  r.Record<DriveableUpgradeProperty>("DriveableUpgradeProperty").Field("m_Fields", &DriveableUpgradeProperty::m_Fields);
  r.Class<UpgradesController>("UpgradesController")
      .Field("driveableProperty", &UpgradesController::driveableProperty)
      .Method("ApplyValues", &UpgradesController::ApplyValues);

  // ActionDisplaceCurrency and ActionCurrency share this enum. The member name is spelled
  // "Substract" in the code and in the text alike, so both have to change together with any data
  // that uses it.
  r.Enum<CurrencyOperation>("CurrencyOperation")
      .Member("Add", CurrencyOperation::Add)
      .Member("Substract", CurrencyOperation::Substract);
  // Naming IAction as the base marks the record as an action. InstantExecute needs no entry
  // because it is a virtual method of that base.
  r.Record<ActionAddCurrency, IAction>("ActionAddCurrency").Field("amount", &ActionAddCurrency::amount);
  // For a subtraction, multiplier is the amount to take and variable can stay unset; for an
  // addition, variable is the amount and multiplier scales it.
  r.Record<ActionDisplaceCurrency, IAction>("ActionDisplaceCurrency")
      .Field("variable", &ActionDisplaceCurrency::variable)
      .Field("multiplier", &ActionDisplaceCurrency::multiplier)
      .Field("operand", &ActionDisplaceCurrency::operand);
  r.Record<ActionGetCurrency, IAction>("ActionGetCurrency").Field("_targetText", &ActionGetCurrency::_targetText);
  // Here amount is a number property resolved against the action's target on each run, unlike the
  // fixed integer in ActionAddCurrency.
  r.Record<ActionCurrency, IAction>("ActionCurrency")
      .Field("operation", &ActionCurrency::operation)
      .Field("amount", &ActionCurrency::amount);
  // Has no settings, but needs its entry so that an action list can name it.
  r.Record<ActionPopulateSalary, IAction>("ActionPopulateSalary");
  // The struct's own initialiser makes the multiplier 1 until something else is set.
  r.Record<ActionSetWeeklySalaryMultiplier, IAction>("ActionSetWeeklySalaryMultiplier")
      .Field("weeklySalaryCashUIController", &ActionSetWeeklySalaryMultiplier::weeklySalaryCashUIController)
      .Field("multiplier", &ActionSetWeeklySalaryMultiplier::multiplier);
}

}  // namespace kitout
