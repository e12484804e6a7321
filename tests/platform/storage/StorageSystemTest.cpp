// The store in the frame: commits at the end of the frame and on quit, a failure logged once per
// run of failures, and a writer killed in the middle of a burst keeping every committed frame.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageSystem.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout::test {
namespace {

std::string Key(const char* prefix, int i) {
  std::string key(prefix);
  key += std::to_string(i);
  return key;
}

// Writes `count` keys in the Update of the frames listed.
class FrameWriter final : public Component {
 public:
  std::vector<int> frames;
  int count = 3;
  int frame = 0;

 protected:
  void Update() override {
    ++frame;
    if (std::find(frames.begin(), frames.end(), frame) == frames.end()) return;
    for (int i = 0; i < count; ++i)
      StorageSystem::Current()->Store().SetInt(Key("k", i), frame);
  }
};

class StorageFrames : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InstallTestStorage(engine(), tempDir(), m_backing);
  }
  std::shared_ptr<MemoryKeyValueStore::Backing> m_backing = std::make_shared<MemoryKeyValueStore::Backing>();
};

TEST_F(StorageFrames, WritesOfAFrameAreCommittedTogetherAtItsEnd) {
  auto* writer = SceneObject::Create("writer")->AddComponent<FrameWriter>();
  writer->frames = {2, 3};
  struct After {
    int commits;
    size_t rows;
    int value;
  };
  // Frame 1 writes nothing and commits nothing; frames 2 and 3 each commit their 3 writes at once.
  for (const After expected : {After{0, 0, 0}, After{1, 3, 2}, After{2, 3, 3}, After{2, 3, 3}}) {
    Step();
    EXPECT_EQ(m_backing->commits, expected.commits) << "frame " << writer->frame;
    EXPECT_EQ(m_backing->rows.size(), expected.rows);
    if (expected.rows) {
      EXPECT_EQ(m_backing->rows["k2"].intValue, expected.value);
    }
  }
}

TEST_F(StorageFrames, QuitCommitsWhatNoFrameHasYet) {
  StorageSystem::Current()->Store().SetString("UserLanguage", "es");
  EXPECT_TRUE(m_backing->rows.empty());
  engine().Quit();
  EXPECT_EQ(m_backing->rows["UserLanguage"].text, "es");
}

TEST_F(StorageFrames, AFailingCommitIsLoggedOncePerRunOfFailuresAndRetried) {
  const std::string line = "Key-value store: commit failed, the changes stay pending: writes are switched off";
  KeyValueStore& store = StorageSystem::Current()->Store();
  m_backing->failWrites = true;
  store.SetInt("Money", 5);
  Step(3);
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{line});
  m_backing->failWrites = false;
  Step();
  EXPECT_EQ(m_backing->rows["Money"].intValue, 5);
  m_backing->failWrites = true;
  store.SetInt("Money", 6);
  Step(2);
  EXPECT_EQ(log().Messages(LogLevel::Error), (std::vector<std::string>{line, line}));
}

// --- The crash test: a child process writes bursts and is killed with SIGKILL. ---

constexpr int kSlots = 300;

// Each frame writes every slot, a per-frame key and the frame number. Halfway through the burst it
// tells the parent that the previous frame is committed and waits for the parent's answer, so the
// parent's kill always lands in the middle of a burst, however loaded the machine is.
class BurstWriter final : public Component {
 public:
  int frame = 0;
  int reportFd = -1;
  int ackFd = -1;

 protected:
  void Update() override {
    ++frame;
    KeyValueStore& store = StorageSystem::Current()->Store();
    for (int i = 0; i < kSlots; ++i) {
      store.SetInt(Key("slot-", i), frame);
      if (i == kSlots / 2) {
        const int32_t committed = frame - 1;
        if (write(reportFd, &committed, sizeof committed) != sizeof committed) _exit(4);
        char ack = 0;
        if (read(ackFd, &ack, 1) != 1) _exit(6);
      }
    }
    store.SetInt(Key("done-", frame), frame);
    store.SetInt("frame", frame);
  }
};

[[noreturn]] void RunBurstWriter(const std::filesystem::path& file, int reportFd, int ackFd) {
  std::string error;
  auto store = SqliteKeyValueStore::Open(file, error);
  if (!store) _exit(3);
  {
    Engine engine;
    engine.AddSystem<StorageSystem>(std::move(store), DataFolder(file.parent_path()));
    auto* writer = SceneObject::Create("writer")->AddComponent<BurstWriter>();
    writer->reportFd = reportFd;
    writer->ackFd = ackFd;
    for (int i = 0; i < 100000; ++i) engine.Step(1.0f / 60.0f);
  }
  _exit(5);  // never reached in the test: the parent kills first
}

TEST(StorageCrash, SigkillInABurstKeepsEveryCommittedFrameAndNoPartOfTheNext) {
  Log::SetConsoleEnabled(false);
  const auto dir = MakeTempDir("kitout-crash");
  const auto file = dir / "kv.sqlite";
  int fds[2], acks[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(pipe(acks), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    close(acks[1]);
    RunBurstWriter(file, fds[1], acks[0]);
  }
  close(fds[1]);
  close(acks[0]);
  // Kill at a varying point, between 4 and 11 committed frames.
  const int32_t target = 4 + static_cast<int32_t>(getpid() % 8);
  int32_t reported = 0;
  while (reported < target) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    int32_t frame = 0;
    if (read(fds[0], &frame, sizeof frame) != sizeof frame) break;
    reported = frame;
    if (reported < target && write(acks[1], "", 1) != 1) break;
  }
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(fds[0]);
  close(acks[1]);
  ASSERT_EQ(reported, target) << "the writer did not report its frames";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);

  std::string error;
  auto store = SqliteKeyValueStore::Open(file, error);
  ASSERT_NE(store, nullptr) << error;
  // Every frame up to the reported one is there; nothing of the burst the kill interrupted.
  const int32_t frame = store->GetInt("frame");
  EXPECT_EQ(frame, reported);
  for (int f = 1; f <= frame + 1; ++f)
    EXPECT_EQ(store->GetInt(Key("done-", f), -1), f <= frame ? f : -1) << "frame " << f;
  for (int i = 0; i < kSlots; ++i) ASSERT_EQ(store->GetInt(Key("slot-", i)), frame) << "slot " << i;
  store.reset();
  std::filesystem::remove_all(dir);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace kitout::test
