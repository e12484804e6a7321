#include "core/PlayerData.h"

#include "platform/storage/NrbfRecordReader.h"

namespace kitout {

NrbfDocument PlayerData::ToDocument() const {
  NrbfDocument doc;
  NrbfClass& record = doc.NewClass("PlayerData", std::string(kLibraryName));
  record.Add("score", score).Add("highScore", highScore).Add("cash", cash);
  record.AddObject("unlockedSkinItems", doc, doc.NewInt32List(unlockedSkinItems));
  record.Add("selectedSkinID", selectedSkinID).Add("soundSetting", soundSetting).Add("adsRemoved", adsRemoved);
  doc.SetRoot(doc.IndexOf(record));
  return doc;
}

bool PlayerData::FromDocument(const NrbfDocument& doc, PlayerData& out, std::string& error) {
  const NrbfClass* root = doc.Root();
  if (!root) {
    error = "the file holds no object";
    return false;
  }
  if (root->name != "PlayerData") {
    error = "the file holds a " + root->name + ", not a PlayerData";
    return false;
  }
  // Fallbacks come from the member initialisers, so a record without "cash" loads with 10, not 0.
  const PlayerData defaults;
  NrbfRecordReader r(doc, *root);
  PlayerData read;
  read.score = r.Int32("score", defaults.score);
  read.highScore = r.Int32("highScore", defaults.highScore);
  read.cash = r.Int32("cash", defaults.cash);
  read.unlockedSkinItems = r.Int32List("unlockedSkinItems");
  read.selectedSkinID = r.Int32("selectedSkinID", defaults.selectedSkinID);
  read.soundSetting = r.Boolean("soundSetting", defaults.soundSetting);
  read.adsRemoved = r.Boolean("adsRemoved", defaults.adsRemoved);
  // Checked once after the reads; returning here leaves `out` as the caller passed it.
  if (!r.Ok()) {
    error = r.Error().ToString();
    return false;
  }
  out = std::move(read);
  return true;
}

}  // namespace kitout
