// The support view of a data folder: exact output, escaped texts, damaged files with exit code 1, and
// looking never creating anything.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/storage/DataShow.h"
#include "platform/storage/NrbfWriter.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageSystem.h"
#include "support/EngineFixture.h"
#include "support/SavedRecordSupport.h"

namespace kitout::test {
namespace {

// Gives each test its own temporary data folder. Tests put a record, a store or neither into it,
// call Show and compare the exit code and the two captured streams.
class DataShow : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = MakeTempDir("kitout-show"); }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  int Show() {
    // Both streams are emptied first, so after several calls in one test they hold only the output
    // of the last one.
    m_out.str("");
    m_err.str("");
    return ShowDataFolder(m_dir, "gameData.sv", m_out, m_err);
  }
  void PutStore() {
    std::string error;
    // The store is closed when this pointer leaves scope, so Show later opens a file that no other
    // connection holds.
    auto store = SqliteKeyValueStore::Open(m_dir / StorageSystem::kKeyValueFileName, error);
    ASSERT_NE(store, nullptr) << error;
    store->SetInt("Money", 120);
    store->SetString("UserLanguage", "es");
    // Holds what could upset a terminal or blur the output: an escape byte in the key, and a line
    // break, quotes and the control character U+009B, written as two UTF-8 bytes, in the text.
    store->SetString("odd\x1b[2J", "line\nbreak \"q\" \xc2\x9b");
    ASSERT_TRUE(store->Commit());
  }

  std::filesystem::path m_dir;
  std::ostringstream m_out, m_err;
};

TEST_F(DataShow, PrintsTheRecordAndEveryKeyWithEscapedTexts) {
  std::filesystem::copy_file(StorageTestData("nrbf/mono-custom.sv"), m_dir / "gameData.sv");
  PutStore();
  EXPECT_EQ(Show(), 0) << m_err.str();
  EXPECT_EQ(m_out.str(), "Data folder: " + m_dir.string() +
                             "\n"
                             "Saved player record (gameData.sv): PlayerData (library \"Kitout, Version=0.0.0.0, "
                             "Culture=neutral, PublicKeyToken=null\")\n"
                             "  score: Int32 = -3\n"
                             "  highScore: Int32 = 2147483647\n"
                             "  cash: Int32 = -2147483648\n"
                             "  unlockedSkinItems: List<Int32> = [1, 2, 3]\n"
                             "  selectedSkinID: Int32 = 7\n"
                             "  soundSetting: Boolean = false\n"
                             "  adsRemoved: Boolean = true\n"
                             "Key-value store (keyvalue.sqlite): 3 keys\n"
                             "  Money: int = 120\n"
                             "  UserLanguage: string = \"es\"\n"
                             "  odd\\x1b[2J: string = \"line\\x0abreak \\\"q\\\" \\u009b\"\n");
  EXPECT_EQ(m_err.str(), "");
}

TEST_F(DataShow, DamagedRecordsFailWithTheReadersError) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"truncated",
       [] {
         auto b = ReadBytes(StorageTestData("nrbf/mono-custom.sv"));
         // 0x150 is 336, so only two bytes remain from offset 334, where the reader starts a value
         // that needs more. The error names the start of that value, not the end of the file.
         b.resize(0x150);
         return b;
       },
       "kitout: gameData.sv is damaged: offset 334 (0x14e): the stream ends inside a primitive value\n"},
      {"list size past its array",
       [] {
         auto b = ReadBytes(StorageTestData("nrbf/mono-custom.sv"));
         // This byte belongs to the size of the list. With 9 there, the size exceeds the four
         // slots of the item array. The error gives offset 338, that of the member, not the
         // changed byte at 518.
         b[0x206] = 9;
         return b;
       },
       "kitout: gameData.sv is damaged: offset 338 (0x152): member 'unlockedSkinItems' has size 9 but its item "
       "array holds 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(m_dir / "gameData.sv", c.bytes());
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(m_err.str(), c.error);
    // A damaged record does not end the view: the store section is still printed, and the damage
    // shows in the exit code and the error stream.
    EXPECT_NE(m_out.str().find("Key-value store (keyvalue.sqlite): none"), std::string::npos) << m_out.str();
  }
}

TEST_F(DataShow, NestedAndCyclicObjectsPrintWithinLimits) {
  // A chain of 200 objects by reference (not inline, so the reader's nesting limit does not apply),
  // and the last one refers back to the root.
  NrbfDocument doc;
  // Objects are numbered from 0 in the order they are made, so node i carries the value i and the
  // links below can name it by that index.
  for (int i = 0; i < 200; ++i) doc.NewClass("Node", "L").Add("i", int32_t{i});
  // Links nodes 0 to 198 each to the next one. The condition i + 1 < 200 leaves out node 199,
  // which gets its link back to the root separately.
  for (NrbfIndex i = 0; i + 1 < 200; ++i) std::get<NrbfClass>(doc.At(i).body).AddObject("next", doc, i + 1);
  std::get<NrbfClass>(doc.At(199).body).AddObject("next", doc, 0);
  doc.SetRoot(0);
  WriteBytes(m_dir / "gameData.sv", NrbfWriter::ToBytes(doc));
  EXPECT_EQ(Show(), 0) << m_err.str();
  const std::string out = m_out.str();
  // Each level is indented by two more spaces: the root's fields by two, those of the node below
  // it by four.
  EXPECT_NE(out.find("  next: Node = \n    i: Int32 = 1\n"), std::string::npos) << out.substr(0, 300);
  EXPECT_NE(out.find("(nested too deep to show)"), std::string::npos);
  // The depth limit must stop the output before node 40, so a long chain cannot make it grow
  // without end.
  EXPECT_EQ(out.find("i: Int32 = 40\n"), std::string::npos);

  // A fresh document starts its numbering again, so A is object 0 and B is object 1 in the links
  // below.
  doc = NrbfDocument{};
  NrbfClass& a = doc.NewClass("A", "L");
  NrbfClass& b = doc.NewClass("B", "L");
  a.AddObject("b", doc, 1);
  b.AddObject("a", doc, 0);
  doc.SetRoot(0);
  WriteBytes(m_dir / "gameData.sv", NrbfWriter::ToBytes(doc));
  EXPECT_EQ(Show(), 0) << m_err.str();
  // The short cycle ends for another reason than the long chain: A is met a second time and is
  // named as shown above, well before the depth limit.
  EXPECT_NE(m_out.str().find("A (library \"L\")\n  b: B = \n    a: A = (shown above)\n"), std::string::npos) << m_out.str();
}

TEST_F(DataShow, LookingAtAMissingFolderCreatesNothing) {
  const auto missing = m_dir / "none";
  // Show always looks at m_dir, so this call uses its own streams and the path that does not
  // exist. A missing folder counts as empty, not as an error, hence exit code 0.
  std::ostringstream out, err;
  EXPECT_EQ(ShowDataFolder(missing, "gameData.sv", out, err), 0);
  EXPECT_EQ(out.str(), "Data folder: " + missing.string() +
                           "\nSaved player record (gameData.sv): none\nKey-value store (keyvalue.sqlite): none\n");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Every file of a folder with its bytes: what "changes nothing" is checked against.
std::map<std::string, std::vector<uint8_t>> FolderContents(const std::filesystem::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  // Reads the direct entries only and keys them by name, so two snapshots compare equal whatever
  // order the iterator gives.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files[entry.path().filename().string()] = ReadBytes(entry.path());
  return files;
}

TEST_F(DataShow, LookingAtACleanlyClosedStoreWritesNothingInTheFolder) {
  PutStore();  // closed: no write-ahead log left
  const auto before = FolderContents(m_dir);
  // Makes sure that closing the store left the database file alone, or the comparison below would
  // start from a folder with extra files.
  ASSERT_EQ(before.size(), 1u);
  // A read-only folder: with the write permission gone (where permissions bind, i.e. not as root)
  // any file the look created would fail; as root the unchanged folder shows the same.
  std::filesystem::permissions(m_dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  // The result is kept so the write permission can come back before the checks; TearDown needs it
  // to delete the folder's contents.
  const int rc = Show();
  std::filesystem::permissions(m_dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(rc, 0) << m_err.str();
  EXPECT_NE(m_out.str().find("Key-value store (keyvalue.sqlite): 3 keys\n  Money: int = 120\n"), std::string::npos)
      << m_out.str();
  // The comparison covers names and bytes, so an added file fails it just as a changed one does.
  EXPECT_EQ(FolderContents(m_dir), before) << "no -wal or -shm file, no changed byte";
}

TEST_F(DataShow, AStoreThatIsAFolderIsNamedAsSuch) {
  // There is no record in this folder, and that alone is no error, so the exit code 1 comes from
  // the store.
  std::filesystem::create_directory(m_dir / StorageSystem::kKeyValueFileName);
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(m_err.str(), "kitout: " + (m_dir / StorageSystem::kKeyValueFileName).string() + ": not a file (a folder)\n");
}

}  // namespace
}  // namespace kitout::test
