#pragma once
// PlayerData: the saved player record ("gameData.sv"). Saved members, in this order: score,
// highScore, cash, unlockedSkinItems, selectedSkinID, soundSetting, adsRemoved. Only soundSetting is
// used by the game (the sound toggle saves it); money and the no-ads state live in the key-value store.
//
// The file holds one class record "PlayerData" of the binary object stream with the list as a nested
// list object, as the peer runtime's binary formatter writes and reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/PlayerDataHandler.h"

namespace kitout {

class PlayerData : public PlayerDataHandler<PlayerData> {
 public:
  // The library name the class record carries beside the class name; readers do not depend on it.
  static constexpr const char* kLibraryName = "Kitout, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  PlayerData() = default;  // not an aggregate: built through its defaults

  int32_t score = 0;
  int32_t highScore = 0;
  int32_t cash = 10;
  std::vector<int32_t> unlockedSkinItems;
  int32_t selectedSkinID = 0;
  bool soundSetting = true;
  bool adsRemoved = false;

  NrbfDocument ToDocument() const;
  // Accepts only a root class record named PlayerData with members of the saved types; members that
  // are missing keep their defaults, a null list reads as empty.
  static bool FromDocument(const NrbfDocument& doc, PlayerData& out, std::string& error);

  friend bool operator==(const PlayerData& a, const PlayerData& b) {
    return a.score == b.score && a.highScore == b.highScore && a.cash == b.cash &&
           a.unlockedSkinItems == b.unlockedSkinItems && a.selectedSkinID == b.selectedSkinID &&
           a.soundSetting == b.soundSetting && a.adsRemoved == b.adsRemoved;
  }
};

}  // namespace kitout
