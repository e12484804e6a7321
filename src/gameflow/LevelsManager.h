#pragma once
// LevelsManager: the player's level counter, the script package's global variable "CurrentLevel".
// The game loop advances it on a win; the scene catalogue reads it for its unlocks. A scene
// component reached through LazySingleton::Instance(). Main thread only.
#include <cstdint>

#include "core/LazySingleton.h"
#include "platform/data/CallbackList.h"

namespace kitout {

class LevelsManager : public LazySingleton<LevelsManager> {
 public:
  static constexpr const char* kCurrentLevelVariable = "CurrentLevel";

  // Run after the counter has been increased.
  CallbackList<> onLevelChanged;

  // "CurrentLevel" as a 32-bit integer: a fractional value is rounded to the nearest integer, halves
  // to the even neighbour (2.5 reads 2, 3.5 reads 4); missing or not a number reads 0.
  static int32_t CurrentLevel();
  // CurrentLevel = CurrentLevel + 1, then runs onLevelChanged.
  void IncreaseLevel();

 private:
  static void SetCurrentLevel(int32_t value);
};

}  // namespace kitout
