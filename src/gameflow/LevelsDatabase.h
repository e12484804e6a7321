#pragma once
// LevelsDatabase: the roads of the levels, designer data (one asset of this type under the content
// root). Level number L (counted from 1) is levels[L - 1].
//
// The road's level number is the script package's global variable "level" (a Number), read truncated
// toward zero; GetLevel resets it to 1 when it is beyond the database. The player's own counter is
// "CurrentLevel" (LevelsManager). Main thread only.
#include <cstdint>
#include <vector>

#include "core/SingletonDataAsset.h"
#include "gameflow/RoadChunk.h"
#include "platform/data/Color.h"
#include "platform/data/TemplateOf.h"

namespace kitout {

class LevelsDatabase : public SingletonDataAsset<LevelsDatabase> {
 public:
  struct Level {
    // The road of the level, in order from the start.
    std::vector<TemplateOf<RoadChunk>> chunks;
  };

  static constexpr const char* kLevelVariable = "level";

  // Not read by the game.
  std::vector<Color> colors;
  std::vector<Level> levels;

  // The global variable "level" read as a number and truncated toward zero (0 when it is missing or
  // not a number; saturated at the int32 range).
  static int32_t CurrentLevel();
  // GetLevel(CurrentLevel()).
  static const Level* GetLevel();
  // levels[level - 1]. A level beyond the database stores 1 into "level" and gives level 1; a level
  // of 0 or below gives level 1 without touching "level". nullptr when there is no database or it
  // holds no levels.
  static const Level* GetLevel(int32_t level);

  int32_t LevelCount() const { return static_cast<int32_t>(levels.size()); }
};

}  // namespace kitout
