#include "gameflow/LevelsDatabase.h"

#include "gameflow/LevelCounters.h"

namespace kitout {

int32_t LevelsDatabase::CurrentLevel() { return levels::ReadTruncated(kLevelVariable); }

const LevelsDatabase::Level* LevelsDatabase::GetLevel() { return GetLevel(CurrentLevel()); }

const LevelsDatabase::Level* LevelsDatabase::GetLevel(int32_t level) {
  const LevelsDatabase* database = Instance();
  if (!database || database->levels.empty()) return nullptr;
  if (level > database->LevelCount()) {
    levels::WriteNumber(kLevelVariable, 1);
    level = 1;
  }
  // Level numbers count from 1; what lies below is not a level, so the first one is played.
  if (level < 1) level = 1;
  return &database->levels[static_cast<size_t>(level - 1)];
}

}  // namespace kitout
