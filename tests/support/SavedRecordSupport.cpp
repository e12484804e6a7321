/*
 * Converts a player record to NRBF bytes and back, and to one line of text. Writing builds a
 * document and serializes it; reading parses the bytes into a document, checks the root class and
 * takes the members by name. Both directions must therefore use the same class and member names.
 * Writing and the file helpers throw on failure, while reading returns false with a message.
 */
#include "support/SavedRecordSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfRecordReader.h"
#include "platform/storage/NrbfWriter.h"

namespace kitout::test {

NrbfDocument BuildTestPlayerRecord(const TestPlayerRecord& r, const std::string& library) {
  NrbfDocument doc;
  // pd is held across the NewInt32List call on the same document, so the reference must survive
  // it.
  NrbfClass& pd = doc.NewClass("PlayerData", library);
  pd.Add("score", r.score).Add("highScore", r.highScore).Add("cash", r.cash);
  // An empty list is written as a list object, while nullopt becomes a null member that still
  // declares the list type.
  if (r.unlockedSkinItems)
    pd.AddObject("unlockedSkinItems", doc, doc.NewInt32List(*r.unlockedSkinItems));
  else
    pd.AddNull("unlockedSkinItems", NrbfMemberKind::SystemClass, std::string(NrbfDocument::kInt32ListName));
  pd.Add("selectedSkinID", r.selectedSkinID).Add("soundSetting", r.soundSetting).Add("adsRemoved", r.adsRemoved);
  doc.SetRoot(doc.IndexOf(pd));
  return doc;
}

std::vector<uint8_t> WriteTestPlayerRecord(const TestPlayerRecord& r) {
  std::string error;
  auto bytes = NrbfWriter::ToBytes(BuildTestPlayerRecord(r), &error);
  // Empty output is the sign of a failed write; error then holds the reason.
  if (bytes.empty()) throw std::runtime_error("writing the test record failed: " + error);
  return bytes;
}

// A parse failure or a wrong root class leaves out untouched, but a member error can return false
// after some fields have been assigned.
bool ReadTestPlayerRecord(const std::vector<uint8_t>& bytes, TestPlayerRecord& out, std::string& error) {
  NrbfDocument doc;
  NrbfReader reader;
  if (!reader.Read(bytes, doc)) {
    error = reader.Error().ToString();
    return false;
  }
  if (doc.Root()->name != "PlayerData") {
    error = "the root object is a " + doc.Root()->name;
    return false;
  }
  NrbfRecordReader r(doc, *doc.Root());
  out.score = r.Int32("score");
  out.highScore = r.Int32("highScore");
  out.cash = r.Int32("cash");
  // Null and absent both become nullopt, and Int32List is called only for a member that is present
  // and not null.
  if (r.IsNull("unlockedSkinItems") || !r.Has("unlockedSkinItems"))
    out.unlockedSkinItems.reset();
  else
    out.unlockedSkinItems = r.Int32List("unlockedSkinItems");
  out.selectedSkinID = r.Int32("selectedSkinID");
  out.soundSetting = r.Boolean("soundSetting");
  out.adsRemoved = r.Boolean("adsRemoved");
  if (!r.Ok()) error = r.Error().ToString();
  return r.Ok();
}

// Items 3 and 5 print as "unlockedSkinItems=3,5", an empty list prints nothing after the equals
// sign, and nullopt prints "null".
std::string FormatTestPlayerRecord(const TestPlayerRecord& r) {
  std::string items = "null";
  if (r.unlockedSkinItems) {
    items.clear();
    for (size_t i = 0; i < r.unlockedSkinItems->size(); ++i)
    {
      if (i) items += ',';
      items += std::to_string((*r.unlockedSkinItems)[i]);
    }
  }
  return "score=" + std::to_string(r.score) + ";highScore=" + std::to_string(r.highScore) +
         ";cash=" + std::to_string(r.cash) + ";unlockedSkinItems=" + items +
         ";selectedSkinID=" + std::to_string(r.selectedSkinID) + ";soundSetting=" + (r.soundSetting ? "True" : "False") +
         ";adsRemoved=" + (r.adsRemoved ? "True" : "False");
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path StorageTestData(const std::string& name) {
  return std::filesystem::path(KITOUT_TEST_DATA_DIR) / "storage" / name;
}

}  // namespace kitout::test
