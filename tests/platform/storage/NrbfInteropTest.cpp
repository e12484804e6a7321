// Interop with a real peer: a small C# program (compiled here with mcs, run with mono) writes and reads
// the saved player record with the runtime's binary formatter. Our reader reads what it wrote, it reads
// what our writer wrote, and both write the same bytes. Skipped, saying so, when Mono is missing.
#include <gtest/gtest.h>

#include <memory>

#include "support/PeerRuntime.h"
#include "support/SavedRecordSupport.h"

namespace kitout::test {
namespace {

// Runs the saved record through both our code and a separate peer program and compares the
// results. One PeerRuntime is shared by the suite, and SetUp checks it before a test body starts,
// then takes its folder as the place for exchanged files. In the round-trip test a record goes
// from the peer's writer to our reader, then from our writer to the peer's reader, with the two
// byte streams compared in between. The other test hands both readers the same shortened stream.
class PeerInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_peer = std::make_unique<PeerRuntime>(); }
  static void TearDownTestSuite() { s_peer.reset(); }
  void SetUp() override {
    // Availability is checked before compilation, so a machine without the tools skips instead of
    // failing. Either outcome ends SetUp, and the test body does not run.
    if (!s_peer->Available())
      GTEST_SKIP() << "mcs or mono is not installed: the save format was not checked against the peer runtime";
    ASSERT_TRUE(s_peer->Compiled()) << "the peer program did not compile:\n" << s_peer->CompileLog();
    s_dir = s_peer->Folder();
  }
  PeerRunResult Peer(std::vector<std::string> args) { return s_peer->Run(std::move(args)); }

  static inline std::unique_ptr<PeerRuntime> s_peer;
  std::filesystem::path s_dir;
};

// Keeps a null list apart from an empty one on the command line: null becomes "null", empty
// becomes "-", and {3, 1, 4, 1, 5} becomes "3,1,4,1,5".
std::string ItemsArg(const TestPlayerRecord& r) {
  if (!r.unlockedSkinItems) return "null";
  if (r.unlockedSkinItems->empty()) return "-";
  std::string s;
  for (size_t i = 0; i < r.unlockedSkinItems->size(); ++i) {
    if (i) s += ',';
    s += std::to_string((*r.unlockedSkinItems)[i]);
  }
  return s;
}

TEST_F(PeerInterop, BothSidesReadWhatTheOtherWrote) {
  const std::vector<TestPlayerRecord> records = {
      TestPlayerRecord{},
      TestPlayerRecord{1200, 98765, -40, std::vector<int32_t>{3, 1, 4, 1, 5}, 12, false, true},
      TestPlayerRecord{INT32_MIN, INT32_MAX, 0, std::vector<int32_t>{-7}, -1, true, true},
      TestPlayerRecord{5, 6, 7, std::nullopt, 8, false, false},
  };
  for (const auto& r : records) {
    const std::string expected = FormatTestPlayerRecord(r);
    SCOPED_TRACE(expected);
    const auto monoFile = s_dir / "mono.sv";
    const auto ourFile = s_dir / "ours.sv";
    const auto written = Peer({"write", monoFile.string(), std::to_string(r.score), std::to_string(r.highScore),
                               std::to_string(r.cash), ItemsArg(r), std::to_string(r.selectedSkinID),
                               r.soundSetting ? "True" : "False", r.adsRemoved ? "True" : "False"});
    // The same mono.sv is written again for each record, so going on after a failed write could
    // compare the previous record's file.
    ASSERT_EQ(written.exitCode, 0) << written.out;

    const auto monoBytes = ReadBytes(monoFile);
    TestPlayerRecord read;
    std::string error;
    ASSERT_TRUE(ReadTestPlayerRecord(monoBytes, read, error)) << error;
    EXPECT_EQ(read, r);

    const auto ourBytes = WriteTestPlayerRecord(r);
    EXPECT_EQ(ourBytes, monoBytes);
    WriteBytes(ourFile, ourBytes);
    const auto peerRead = Peer({"read", ourFile.string()});
    EXPECT_EQ(peerRead.exitCode, 0);
    EXPECT_EQ(peerRead.out, expected);
  }
}

TEST_F(PeerInterop, PeerRefusesADamagedFileAsOurReaderDoes) {
  auto bytes = WriteTestPlayerRecord(TestPlayerRecord{});
  // 0x150 falls two bytes into the third Int32 of the root record, which spans 0x14e to 0x151, so
  // the stream ends in the middle of a value.
  bytes.resize(0x150);
  WriteBytes(s_dir / "cut.sv", bytes);
  const auto peerRead = Peer({"read", (s_dir / "cut.sv").string()});
  EXPECT_EQ(peerRead.exitCode, 1) << peerRead.out;
  TestPlayerRecord read;
  std::string error;
  EXPECT_FALSE(ReadTestPlayerRecord(bytes, read, error));
}

}  // namespace
}  // namespace kitout::test
