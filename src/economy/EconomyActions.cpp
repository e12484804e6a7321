/*
 * Connects scripted action lists to the money, the inventory currency and the salary payout. Each
 * action finds its target when it runs and returns true whether or not the target was there or the
 * operation succeeded. Script numbers become integers here, by floor in ActionDisplaceCurrency and
 * by truncation in the other actions that read a number property.
 */
#include "economy/EconomyActions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/CurrencyController.h"
#include "economy/SalaryManager.h"
#include "economy/WeeklySalaryCashUIController.h"
#include "platform/script/Inventory.h"
#include "platform/ui/Text.h"

namespace kitout {
namespace {

// floor(v) within 32 bits (NaN reads 0).
int32_t FloorToInt32(double v) {
  // NaN is the one value unequal to itself. It has to leave here because clamp would pass it
  // through to an integer cast with no defined result.
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(std::floor(v), -2147483648.0, 2147483647.0));
}

// A number property read as an integer: truncated towards zero, as a float converts to an int.
int32_t TruncToInt32(float v) {
  // Differs from FloorToInt32 below zero: -2.7 becomes -2 here and -3 there.
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(static_cast<double>(v)), -2147483648.0, 2147483647.0));
}

}  // namespace

bool ActionAddCurrency::InstantExecute(ActionContext& /*context*/) {
  if (CurrencyController* currency = CurrencyController::Instance()) currency->Add(amount, false);
  return true;
}

bool ActionDisplaceCurrency::InstantExecute(ActionContext& context) {
  CurrencyController* currency = CurrencyController::Instance();
  if (!currency) return true;
  switch (operand) {
    case CurrencyOperation::Add: {
      // A variable that holds no value counts as 0; one of another type is reported by the reference.
      const Value value = variable.IsSet() ? variable.Get(context.Target()) : Value();
      // Stays 0 for an empty or non-numeric variable. Add still runs with 0, so the balance
      // listeners are notified although the balance is unchanged.
      double number = 0.0;
      if (!value.IsNone()) {
        if (const auto n = value.NumberOrNone()) {
          // Narrowing to float comes before the floor, so 2.9999999999 becomes 3 and counts as 3,
          // not 2.
          number = static_cast<float>(*n);
        } else {
          variable.Report(variable.Describe(context.Target()) + " holds " + DescribeValueType(value) + ", not a Number");
        }
      }
      // The float overload is chosen, so a variable of 10.7 with multiplier 1.5 adds 15: floor
      // gives 10, then 10 * 1.5.
      currency->Add(FloorToInt32(number), multiplier);
      break;
    }
    case CurrencyOperation::Substract:
      // The amount comes from the multiplier field, so 49.9 takes 49. A refusal is not passed on
      // to the action list.
      currency->Substract(FloorToInt32(multiplier));
      break;
  }
  return true;
}

bool ActionGetCurrency::InstantExecute(ActionContext& /*context*/) {
  Text* text = _targetText.Get();
  CurrencyController* currency = CurrencyController::Instance();
  if (text && currency) text->SetText(std::to_string(currency->CurrentMoney()));
  return true;
}

bool ActionCurrency::InstantExecute(ActionContext& context) {
  const int32_t value = TruncToInt32(amount.Get(context.Target()));
  switch (operation) {
    case CurrencyOperation::Add: Inventory::Current().AddCurrency(value); break;
    case CurrencyOperation::Substract: Inventory::Current().SubtractCurrency(value); break;
  }
  return true;
}

bool ActionPopulateSalary::InstantExecute(ActionContext& /*context*/) {
  if (SalaryManager* salary = SalaryManager::Instance()) salary->PopulateMonetaryReward();
  return true;
}

bool ActionSetWeeklySalaryMultiplier::InstantExecute(ActionContext& context) {
  // The multiplier is resolved only when the payout reference is set, and loses its fraction: 2.5
  // starts the payout with 2.
  if (WeeklySalaryCashUIController* payout = weeklySalaryCashUIController.Get())
    payout->MoneyTweenText(TruncToInt32(multiplier.Get(context.Target())));
  return true;
}

}  // namespace kitout
