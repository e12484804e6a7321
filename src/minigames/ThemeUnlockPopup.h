#pragma once
// ThemeUnlockPopup: when a won level reaches the unlock level of a place of the scene catalogue, a
// pop-up says so: the title from the texts table, the place's name in the player's language
// (ThemeNames.h), and its picture from the interface atlas under the place's plain name. Scene
// scripts call RequestForCurrentLevel after the win has advanced "CurrentLevel" (the game manager's
// win callbacks run after it). Entries without a picture are not announced (they never count as
// unlocks), nor the ones unlocked from the start (level 0). The request goes through the pop-up
// window, so it waits in its queue while pop-ups are held back. Main thread only.
#include <cstdint>

#include "localization/LocalizationData.h"
#include "platform/engine/Component.h"

namespace kitout {

class ThemeUnlockPopup final : public Component {
 public:
  LocalizationData::LocalizationTagId titleTag;
  LocalizationData::LocalizationTagId buttonTag;
  int32_t priority = 0;

  // One request per catalogue entry that unlocks exactly at the current level.
  void RequestForCurrentLevel();
};

}  // namespace kitout
