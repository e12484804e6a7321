#pragma once
// The economy's actions for the scripting package's action lists; each does its work in its instant
// step and finishes at once:
//   ActionAddCurrency                adds `amount` money
//   ActionDisplaceCurrency           Add: adds floor(variable) money with `multiplier`;
//                                    Substract: subtracts floor(multiplier) (the variable is not read)
//   ActionGetCurrency                writes the balance in plain digits into `_targetText`
//   ActionCurrency                   adds `amount` to, or subtracts it from, the inventory's own
//                                    currency (not the money)
//   ActionPopulateSalary             publishes the salary (SalaryManager::PopulateMonetaryReward)
//   ActionSetWeeklySalaryMultiplier  starts the payout with `multiplier`
// A missing controller or component makes the action do nothing. Main thread only.
#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/script/Action.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class Text;
class WeeklySalaryCashUIController;

enum class CurrencyOperation : int32_t { Add = 0, Substract = 1 };

struct ActionAddCurrency : IAction {
  int32_t amount = 0;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionDisplaceCurrency : IAction {
  VariableReference variable;  // a global variable unless set otherwise
  float multiplier = 1.0f;
  CurrencyOperation operand = CurrencyOperation::Add;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionGetCurrency : IAction {
  Ref<Text> _targetText;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCurrency : IAction {
  CurrencyOperation operation = CurrencyOperation::Add;
  NumberProperty amount;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionPopulateSalary : IAction {
  bool InstantExecute(ActionContext& context) override;
};

struct ActionSetWeeklySalaryMultiplier : IAction {
  Ref<WeeklySalaryCashUIController> weeklySalaryCashUIController;
  NumberProperty multiplier{1.0f, {}};
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout
