/*
 * Sums the salary sources by name and publishes the result on request; SalaryVariable keeps its
 * old value until PopulateMonetaryReward runs again.
 */
#include "economy/SalaryManager.h"

#include <algorithm>
#include <limits>

#include "core/Utility.h"

namespace kitout {

int32_t SalaryManager::CurrentSalary() const {
  // Summed in 64 bits so that only the final total is clamped.
  int64_t sum = 0;
  for (const std::string& name : unlockableDataNames) sum += Utility::GetSingletonPropertyResult(name, "WeekSalary", "Instance");
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void SalaryManager::PopulateMonetaryReward() { SalaryVariable.Set(Owner(), Value(CurrentSalary())); }

}  // namespace kitout
