/*
 * Scans the scene catalogue for places that unlock at the current level and queues one pop-up for
 * each.
 */
#include "minigames/ThemeUnlockPopup.h"

#include <vector>

#include "gameflow/LevelsManager.h"
#include "minigames/MiniGamesData.h"
#include "minigames/ThemeNames.h"
#include "ui/InfoPopup.h"

namespace kitout {

void ThemeUnlockPopup::RequestForCurrentLevel() {
  MiniGamesData* catalogue = MiniGamesData::Instance();
  std::vector<MiniGamesData::Data>* entries = catalogue ? catalogue->dataList() : nullptr;
  if (!entries) return;
  const int32_t level = LevelsManager::CurrentLevel();
  if (level <= 0) return;
  for (const MiniGamesData::Data& entry : *entries) {
    // The match is exact: a place with unlock level 5 is announced at level 5 only, and a request
    // made at level 6 passes over it.
    if (entry.UnlockLevel() != level || !entry.Sprite()) continue;
    InfoPopup::Request(InfoPopup::Make(titleTag.LocalizedText(), LocalizedThemeName(entry.Name()), entry.Name(),
                                       buttonTag.LocalizedText(), priority));
  }
}

}  // namespace kitout
