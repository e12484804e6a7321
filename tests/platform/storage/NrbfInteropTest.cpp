// Interop with a real peer: a small C# program (compiled here with mcs, run with mono) writes and reads
// the saved player record with the runtime's binary formatter. Our reader reads what it wrote, it reads
// what our writer wrote, and both write the same bytes. Skipped, saying so, when Mono is missing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/EngineFixture.h"
#include "support/SavedRecordSupport.h"

extern char** environ;

namespace kitout::test {
namespace {

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

struct RunResult {
  int exitCode = -1;
  std::string out;
};

// Runs a program with an argument vector (no shell); stdout and stderr go to `outFile`.
RunResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  RunResult r;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(outFile);
  std::stringstream text;
  text << in.rdbuf();
  r.out = text.str();
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r;
}

class PeerInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_mono = FindProgram("mono");
    const std::string mcs = FindProgram("mcs");
    if (s_mono.empty() || mcs.empty()) return;
    s_dir = MakeTempDir("kitout-peer");
    const auto source = StorageTestData("PlayerDataPeer.cs");
    const auto result = RunProgram({mcs, "-nologo", "-out:" + (s_dir / "Kitout.exe").string(), source.string()}, s_dir / "mcs.txt");
    s_compiled = result.exitCode == 0;
    s_compileLog = result.out;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!s_dir.empty()) std::filesystem::remove_all(s_dir, ec);
  }
  void SetUp() override {
    if (s_mono.empty() || s_dir.empty()) GTEST_SKIP() << "mcs or mono is not installed: the save format was not checked against the peer runtime";
    ASSERT_TRUE(s_compiled) << "the peer program did not compile:\n" << s_compileLog;
  }

  RunResult Peer(std::vector<std::string> args) {
    args.insert(args.begin(), {s_mono, (s_dir / "Kitout.exe").string()});
    return RunProgram(args, s_dir / "peer.txt");
  }

  static inline std::string s_mono;
  static inline std::filesystem::path s_dir;
  static inline bool s_compiled = false;
  static inline std::string s_compileLog;
};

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
