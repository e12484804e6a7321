// The saved player record against the peer runtime's binary formatter: the game's own PlayerData,
// saved through SaveData, is read by the peer; a file the peer wrote is loaded by Instance. Skipped,
// saying so, when mcs or mono is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageSystem.h"
#include "support/EngineFixture.h"
#include "support/PeerRuntime.h"
#include "support/SavedRecordSupport.h"

namespace kitout {
namespace {

// One PeerRuntime is made before the suite's first test and released after its last; the tests
// share it through s_peer, while the folder and the engine are set up anew in SetUp.
class PlayerDataPeerTest : public test::EngineFixture {
 protected:
  static void SetUpTestSuite() { s_peer = std::make_unique<test::PeerRuntime>(); }
  static void TearDownTestSuite() { s_peer.reset(); }
  void SetUp() override {
    EngineFixture::SetUp();
    // Skipping here leaves SetUp at once and keeps the test body from running, so the Compiled
    // check is reached only when the tools exist.
    if (!s_peer->Available())
      GTEST_SKIP() << "mcs or mono is not installed: the save file was not checked against the peer runtime";
    ASSERT_TRUE(s_peer->Compiled()) << "the peer program did not compile:\n" << s_peer->CompileLog();
    folder = tempDir() / "data";
    NewRun();
  }
  // Starts the game again on the same folder. The old engine goes before the new one is built, so
  // the two never overlap, and the next PlayerData::Instance() has to read the file instead of
  // reusing a record in memory.
  void NewRun() {
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    engine().AddSystem<StorageSystem>(std::make_unique<MemoryKeyValueStore>(), DataFolder(folder));
  }
  // Packs the list into one command argument: {3, 1, 4, 1, 5} becomes "3,1,4,1,5". An empty list
  // becomes "-", distinct from the "null" that stands for a list never created.
  static std::string Items(const PlayerData& r) {
    if (r.unlockedSkinItems.empty()) return "-";
    std::string s;
    for (size_t i = 0; i < r.unlockedSkinItems.size(); ++i) s += (i ? "," : "") + std::to_string(r.unlockedSkinItems[i]);
    return s;
  }
  static std::string Format(const PlayerData& r) {
    // The initialiser is positional, so the order of these fields must match the one
    // TestPlayerRecord declares.
    return test::FormatTestPlayerRecord(
        {r.score, r.highScore, r.cash, r.unlockedSkinItems, r.selectedSkinID, r.soundSetting, r.adsRemoved});
  }

  static inline std::unique_ptr<test::PeerRuntime> s_peer;
  std::filesystem::path folder;
};

// Fields not set here keep their defaults. Between them the records cover a negative amount, a
// repeated item, an empty list and both ends of the 32-bit range.
std::vector<PlayerData> Records() {
  std::vector<PlayerData> records(3);
  records[0].soundSetting = false;
  records[1].score = 1200;
  records[1].highScore = 98765;
  records[1].cash = -40;
  records[1].unlockedSkinItems = {3, 1, 4, 1, 5};
  records[1].selectedSkinID = 12;
  records[1].adsRemoved = true;
  records[2].score = INT32_MIN;
  records[2].highScore = INT32_MAX;
  records[2].unlockedSkinItems = {-7};
  return records;
}

TEST_F(PlayerDataPeerTest, PeerReadsWhatSaveDataWrote) {
  for (const PlayerData& r : Records()) {
    SCOPED_TRACE(Format(r));
    NewRun();
    *PlayerData::Instance() = r;
    ASSERT_TRUE(PlayerData::Instance()->SaveData());
    const auto read = s_peer->Run({"read", PlayerData::FilePath().string()});
    EXPECT_EQ(read.exitCode, 0) << read.out;
    EXPECT_EQ(read.out, Format(r));
  }
}

TEST_F(PlayerDataPeerTest, InstanceLoadsWhatThePeerWrote) {
  for (const PlayerData& r : Records()) {
    SCOPED_TRACE(Format(r));
    NewRun();
    // Nothing has saved yet in this run, so the folder may not exist; on later rounds the call
    // simply finds it there.
    std::filesystem::create_directories(folder);
    const auto written = s_peer->Run({"write", (folder / "gameData.sv").string(), std::to_string(r.score),
                                      std::to_string(r.highScore), std::to_string(r.cash), Items(r),
                                      std::to_string(r.selectedSkinID), r.soundSetting ? "True" : "False",
                                      r.adsRemoved ? "True" : "False"});
    ASSERT_EQ(written.exitCode, 0) << written.out;
    // The file must be written before this call, because the first Instance() of a run is what
    // loads it.
    EXPECT_EQ(*PlayerData::Instance(), r);
    EXPECT_TRUE(log().Entries().empty());
  }
  // A record whose list is null (the peer's default for a list never created) loads with an empty list.
  NewRun();
  // The numbers are score, high score, cash and selected skin in that order, so cash must come
  // back as 3.
  const auto written = s_peer->Run({"write", (folder / "gameData.sv").string(), "1", "2", "3", "null", "4", "False", "True"});
  ASSERT_EQ(written.exitCode, 0) << written.out;
  const PlayerData* loaded = PlayerData::Instance();
  EXPECT_EQ(loaded->cash, 3);
  EXPECT_TRUE(loaded->unlockedSkinItems.empty());
  EXPECT_TRUE(loaded->adsRemoved);
  EXPECT_TRUE(log().Entries().empty());
}

}  // namespace
}  // namespace kitout
