#pragma once
// LevelSalarySource: the game's salary source (list its type name "LevelSalarySource" among the
// salary manager's sources). The weekly salary grows with the player's level counter, the scripting
// package's global number "CurrentLevel" (levels won so far):
//   WeekSalary = floor((baseSalary + salaryPerLevel * CurrentLevel) * salaryBonus)
// salaryBonus is the salary-bonus upgrade's amount, written into it through a member path.
// The asset is found under the game's resources on first use (Instance). Main thread only.
#include <cstdint>
#include <string>

#include "core/SingletonDataAsset.h"

namespace kitout {

class LevelSalarySource : public SingletonDataAsset<LevelSalarySource> {
 public:
  int32_t baseSalary = 200;
  int32_t salaryPerLevel = 50;
  float salaryBonus = 1.0f;
  std::string levelVariable = "CurrentLevel";

  // The level counter's value (0 when the variable is missing or not a number).
  int32_t Level() const;
  int32_t WeekSalary() const;
};

}  // namespace kitout
