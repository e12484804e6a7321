#include "gameflow/LevelsManager.h"

#include "gameflow/LevelCounters.h"

namespace kitout {

int32_t LevelsManager::CurrentLevel() { return levels::ReadRounded(kCurrentLevelVariable); }

void LevelsManager::SetCurrentLevel(int32_t value) { levels::WriteNumber(kCurrentLevelVariable, value); }

void LevelsManager::IncreaseLevel() {
  const int32_t current = CurrentLevel();
  // The counter saturates instead of wrapping round to a negative level.
  SetCurrentLevel(current == INT32_MAX ? current : current + 1);
  onLevelChanged.Invoke();
}

}  // namespace kitout
