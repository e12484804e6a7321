#pragma once
// SalaryManager: the weekly salary, summed over named salary sources, published into a number
// variable of the scripting package where action lists and the payout window read it.
//
// A salary source is a registered type, found by its type name (simple or full), with a class-level
// value "Instance" (its singleton) and on that an integer value "WeekSalary". A name without such a
// type, instance or value contributes 0, so with the default names (which no type of the game
// carries) the salary is 0. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LazySingleton.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class SalaryManager : public LazySingleton<SalaryManager> {
 public:
  std::vector<std::string> unlockableDataNames{"RankingData", "DispatchData", "OfficeIdleData"};
  VariableReference SalaryVariable;

  // The sum of every source's WeekSalary, in order (kept within 32 bits).
  int32_t CurrentSalary() const;
  // Stores CurrentSalary into SalaryVariable.
  void PopulateMonetaryReward();
};

}  // namespace kitout
