/*
 * Checks how the player record is loaded, saved, cleared and recovered, using real files in a
 * temporary folder. Each test works through PlayerData's shared instance, which loads on first use
 * in an engine run; replacing the engine therefore forces the next access back to disk. Saved
 * bytes are also compared with a reference writer, and damaged files are fed in to see that they
 * are moved aside. One test lowers a limit of the whole process for a moment and has to restore it
 * before it checks results.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/NrbfWriter.h"
#include "platform/storage/StorageSystem.h"
#include "support/EngineFixture.h"
#include "support/SavedRecordSupport.h"

namespace kitout {
namespace {

// Storage is added in SetUp, so a test can call PlayerData::Instance() straight away. The folder
// itself is not created here; tests that plant a file must make it first.
class PlayerDataTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    folder = tempDir() / "data";
    AddStorage();
  }
  void AddStorage() {
    engine().AddSystem<StorageSystem>(std::make_unique<MemoryKeyValueStore>(), DataFolder(folder));
  }
  // A new run with storage on the same folder, as when the game starts again.
  void Restart() {
    // The old engine is released before its successor is constructed. The files in the folder
    // stay, and they are all that carries over to the new run.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    AddStorage();
  }
  std::filesystem::path SaveFilePath() const { return folder / "gameData.sv"; }

  std::filesystem::path folder;
};

TEST_F(PlayerDataTest, FirstRunUsesDefaultsAndWritesNothing) {
  PlayerData* data = PlayerData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->soundSetting);
  // 10 is the default cash, which the clearing test below expects again after a reset.
  EXPECT_EQ(data->cash, 10);
  EXPECT_TRUE(data->unlockedSkinItems.empty());
  EXPECT_EQ(PlayerData::Instance(), data);  // loaded once
  EXPECT_EQ(PlayerData::FilePath(), SaveFilePath());
  EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
  EXPECT_TRUE(log().Entries().empty());
}

TEST_F(PlayerDataTest, SavedRecordIsLoadedAfterARestart) {
  std::vector<PlayerData> records(3);
  records[0].soundSetting = false;  // the sound toggle
  records[1].score = -5;
  records[1].highScore = 2147483647;
  records[1].cash = 0;
  records[1].unlockedSkinItems = {3, 1, 4, 1, 5};
  records[1].selectedSkinID = 7;
  records[1].adsRemoved = true;
  records[2].unlockedSkinItems = {42};
  for (const PlayerData& r : records) {
    *PlayerData::Instance() = r;
    ASSERT_TRUE(PlayerData::Instance()->SaveData());
    // Without the restart the comparison would only see the record still held in memory. It also
    // means the next round assigns over a record loaded from the previous round's file.
    Restart();
    EXPECT_EQ(*PlayerData::Instance(), r);
    // The bytes are the peer runtime's own for this record (checked against it in the interop test).
    test::TestPlayerRecord shape{r.score, r.highScore, r.cash, r.unlockedSkinItems, r.selectedSkinID,
                                 r.soundSetting, r.adsRemoved};
    EXPECT_EQ(test::ReadBytes(SaveFilePath()), test::WriteTestPlayerRecord(shape));
  }
  EXPECT_TRUE(log().Entries().empty());
}

TEST_F(PlayerDataTest, UnreadableFileIsKeptAsideAndDefaultsAreUsed) {
  const std::vector<uint8_t> good = test::WriteTestPlayerRecord({});
  // Keeps the first 0x150 (336) bytes, so the default record must stay longer than that for the
  // iterator range to be valid and the file to be really cut.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 0x150);
  // A well-formed stream whose root has the wrong class name, so it fails on the class check and
  // not on parsing.
  NrbfDocument other;
  other.SetRoot(other.IndexOf(other.NewClass("Inventory", std::string(PlayerData::kLibraryName)).Add("score", 1)));
  // Here the class name is right, but score holds a boolean where the record has a number.
  NrbfDocument wrongType;
  wrongType.SetRoot(wrongType.IndexOf(
      wrongType.NewClass("PlayerData", std::string(PlayerData::kLibraryName)).Add("score", true)));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the logged reason
  };
  const std::vector<Case> cases = {
      {"cut short", cut, "offset"},
      {"not a stream", {'h', 'e', 'l', 'l', 'o'}, "offset"},
      {"empty", {}, "offset"},
      {"another class", NrbfWriter::ToBytes(other), "holds a Inventory, not a PlayerData"},
      {"member of another type", NrbfWriter::ToBytes(wrongType), "score"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the record cached by the previous case. The damaged copy of that case is still in the
    // folder, so setting a file aside must also replace an older copy.
    Restart();
    // The check below wants exactly one error, so messages of earlier cases have to go.
    log().Clear();
    std::filesystem::create_directories(folder);
    test::WriteBytes(SaveFilePath(), c.bytes);

    PlayerData* data = PlayerData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, PlayerData{});
    const auto errors = log().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Saved data " + SaveFilePath().string() + " could not be read: "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("it was kept as gameData.sv.damaged and a new record with the defaults is used."),
              std::string::npos)
        << errors[0];
    // The damaged bytes are kept beside, nothing new is written.
    EXPECT_EQ(test::ReadBytes(folder / "gameData.sv.damaged"), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    // The next save writes a good file and leaves the damaged one alone.
    ASSERT_TRUE(data->SaveData());
    Restart();
    EXPECT_EQ(*PlayerData::Instance(), PlayerData{});
    EXPECT_EQ(test::ReadBytes(folder / "gameData.sv.damaged"), c.bytes);
  }
}

TEST_F(PlayerDataTest, FailedSaveKeepsThePreviousFile) {
  PlayerData::Instance()->cash = 77;
  ASSERT_TRUE(PlayerData::Save());
  const std::vector<uint8_t> before = test::ReadBytes(SaveFilePath());

  // Files may not grow past 64 bytes for a moment: the write of the new record fails part-way.
  PlayerData::Instance()->cash = 78;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; while it is ignored, the
  // write fails with an error that Save can report.
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
  // back without special rights.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, because the limit covers every file the process writes
  // and must be lifted before anything else can fail or return.
  const bool saved = PlayerData::Save();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(test::ReadBytes(SaveFilePath()), before);
  ASSERT_EQ(log().Messages(LogLevel::Error).size(), 1u);
  EXPECT_NE(log().Messages(LogLevel::Error)[0].find("could not be written"), std::string::npos);
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
  Restart();
  // 77 comes from the first save; the 78 that failed to save existed only in memory.
  EXPECT_EQ(PlayerData::Instance()->cash, 77);
}

TEST_F(PlayerDataTest, ClearDeletesTheFileAndResetsTheRecord) {
  PlayerData::Instance()->soundSetting = false;
  ASSERT_TRUE(PlayerData::Save());
  PlayerData::Clear();
  EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
  EXPECT_TRUE(PlayerData::Instance()->soundSetting);
  PlayerData::Clear();  // nothing to delete: no error
  EXPECT_TRUE(log().Entries().empty());

  // A failure to delete is logged as an exception and otherwise ignored.
  std::filesystem::create_directories(SaveFilePath() / "blocker");
  PlayerData::Instance()->cash = 1;
  // The save path is now a directory with something in it, which cannot be removed like a file, so
  // the deletion fails.
  PlayerData::Clear();
  EXPECT_EQ(log().Messages(LogLevel::Exception).size(), 1u);
  // The record in memory goes back to its default of 10 even though the deletion failed.
  EXPECT_EQ(PlayerData::Instance()->cash, 10);
}

}  // namespace
}  // namespace kitout
