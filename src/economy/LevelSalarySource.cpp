/*
 * Computes the weekly salary from the current level counter on every call, keeping no copy, so a
 * changed level or bonus shows in the next read.
 */
#include "economy/LevelSalarySource.h"

#include <algorithm>
#include <cmath>

#include "platform/script/GlobalVariablesManager.h"

namespace kitout {

int32_t LevelSalarySource::Level() const {
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  if (!globals) return 0;
  const auto number = globals->Get(levelVariable).NumberOrNone();
  if (!number || !std::isfinite(*number)) return 0;
  // A level of 3.9 counts as 3, and a negative one as 0.
  return static_cast<int32_t>(std::clamp(std::floor(*number), 0.0, 2147483647.0));
}

int32_t LevelSalarySource::WeekSalary() const {
  // With the default fields, level 3 gives (200 + 50 * 3) * 1 = 350. Double arithmetic keeps large
  // products from overflowing before the clamp.
  const double salary =
      std::floor((static_cast<double>(baseSalary) + static_cast<double>(salaryPerLevel) * Level()) * salaryBonus);
  if (!std::isfinite(salary)) return 0;
  return static_cast<int32_t>(std::clamp(salary, 0.0, 2147483647.0));
}

}  // namespace kitout
