// The key-value store, run against both kinds (memory and SQLite) with the same expectations.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>

#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "support/EngineFixture.h"
#include "support/SavedRecordSupport.h"

namespace kitout::test {
namespace {

// Each TEST_P runs once per kind. Open makes a new store over the same lasting rows, which are
// m_backing for memory and one file for SQLite, so opening again plays a restart. Lock and Unlock
// make commits fail and work again for either kind.
class StoreKinds : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The console setting is shared by the whole process, so TearDown turns it on again for later
    // tests.
    Log::SetConsoleEnabled(false);
    m_dir = MakeTempDir("kitout-kv");
  }
  void TearDown() override {
    // Also covers a test that stopped at a failed ASSERT while holding the lock: the second
    // connection is closed before its file is deleted.
    Unlock();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
    Log::SetConsoleEnabled(true);
  }

  bool IsSqlite() const { return GetParam() == "sqlite"; }
  std::filesystem::path File() const { return m_dir / "kv.sqlite"; }

  // A new store on the same rows: what a restart after a crash would see.
  std::unique_ptr<KeyValueStore> Open() {
    // Stores made here share one backing, so the rows outlive each store as a file would.
    if (!IsSqlite()) return std::make_unique<MemoryKeyValueStore>(m_backing);
    std::string error;
    SqliteKeyValueStore::Options options;
    // With no waiting time a commit that meets the lock fails at once. Waiting could not help,
    // since the same thread holds the lock and releases it later.
    options.busyTimeoutMs = 0;
    auto store = SqliteKeyValueStore::Open(File(), error, options);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  // Makes commits fail: the memory kind refuses writes; for SQLite another connection holds the lock.
  void Lock() {
    if (!IsSqlite()) {
      // The flag is in the shared backing, so it stops the writes of every store opened on it.
      m_backing->failWrites = true;
      return;
    }
    ASSERT_EQ(sqlite3_open(File().c_str(), &m_locker), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until Unlock rolls it back.
    // The test opens no new store while it is held.
    ASSERT_EQ(sqlite3_exec(m_locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Unlock() {
    // May be called at any time and more than once: the pointer is cleared after closing, so the
    // call from TearDown then finds nothing to close.
    m_backing->failWrites = false;
    if (m_locker) {
      sqlite3_exec(m_locker, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(m_locker);
      m_locker = nullptr;
    }
  }

  std::filesystem::path m_dir;
  // Made for the SQLite kind too, so Unlock and the clearing of rows between cases need not ask
  // which kind runs.
  std::shared_ptr<MemoryKeyValueStore::Backing> m_backing = std::make_shared<MemoryKeyValueStore::Backing>();
  sqlite3* m_locker = nullptr;
};

// What the reads of one key must give. No type means the key is absent, and then both reads give
// their defaults, -7 and none.
struct Expect {
  std::string key;
  std::optional<KeyValueType> type;
  int32_t intValue;  // GetInt(key, -7)
  std::string text;  // GetString(key, "none")
};

// Checks that the four ways to ask about a key agree. Reading with the wrong type gives the
// default and converts nothing: a text key reads as -7 through GetInt.
void CheckReads(const KeyValueStore& s, const std::vector<Expect>& expects) {
  for (const auto& e : expects) {
    SCOPED_TRACE("key '" + e.key + "'");
    EXPECT_EQ(s.TypeOf(e.key), e.type);
    EXPECT_EQ(s.HasKey(e.key), e.type.has_value());
    EXPECT_EQ(s.GetInt(e.key, -7), e.intValue);
    EXPECT_EQ(s.GetString(e.key, "none"), e.text);
  }
}

TEST_P(StoreKinds, KeyHoldsTheLastTypeWrittenAndSurvivesReopen) {
  // The length is given because a literal alone would end at its zero byte and become just a. The
  // case that uses it checks that the key a stays absent, so a shortened key would be noticed.
  const std::string nul("a\0b", 3);
  struct Case {
    const char* name;
    std::function<void(KeyValueStore&)> writes;
    std::vector<Expect> expects;
  };
  const std::vector<Case> cases = {
      {"int", [](KeyValueStore& s) { s.SetInt("Money", 120); }, {{"Money", KeyValueType::Int, 120, "none"}}},
      {"extremes",
       [](KeyValueStore& s) {
         s.SetInt("min", INT32_MIN);
         s.SetInt("max", INT32_MAX);
       },
       {{"min", KeyValueType::Int, INT32_MIN, "none"}, {"max", KeyValueType::Int, INT32_MAX, "none"}}},
      {"string over int",
       [](KeyValueStore& s) {
         s.SetInt("k", 5);
         s.SetString("k", "x");
       },
       {{"k", KeyValueType::String, -7, "x"}}},
      {"int over string",
       [](KeyValueStore& s) {
         s.SetString("k", "x");
         // Zero is a stored value, not a sign of absence: the type is Int and the read gives 0,
         // not the default -7.
         s.SetInt("k", 0);
       },
       {{"k", KeyValueType::Int, 0, "none"}}},
      {"empty text is a value",
       [](KeyValueStore& s) { s.SetString("UserLanguage", ""); },
       {{"UserLanguage", KeyValueType::String, -7, ""}}},
      {"texts keep every byte",
       [&](KeyValueStore& s) {
         s.SetString("utf8", "Español ✓");
         s.SetString(nul, nul);
       },
       {{"utf8", KeyValueType::String, -7, "Español ✓"}, {nul, KeyValueType::String, -7, nul}, {"a", {}, -7, "none"}}},
      {"keys are data, not SQL",
       [](KeyValueStore& s) { s.SetInt("x'); DROP TABLE entries;--", 3); },
       {{"x'); DROP TABLE entries;--", KeyValueType::Int, 3, "none"}}},
      {"delete",
       [](KeyValueStore& s) {
         s.SetInt("gone", 1);
         s.SetInt("kept", 2);
         // Commits first, so that the delete has to remove a stored row and not merely a pending
         // write.
         s.Commit();
         s.DeleteKey("gone");
         // Deleting a key that never existed is allowed, and the key stays absent.
         s.DeleteKey("never");
       },
       {{"gone", {}, -7, "none"}, {"kept", KeyValueType::Int, 2, "none"}, {"never", {}, -7, "none"}}},
      {"delete all then write",
       [](KeyValueStore& s) {
         s.SetInt("old", 1);
         s.Commit();
         // Clears the committed row but not the write after it, so the order of pending changes
         // has to be kept.
         s.DeleteAll();
         s.SetString("new", "n");
       },
       {{"old", {}, -7, "none"}, {"new", KeyValueType::String, -7, "n"}}},
      {"set after delete",
       [](KeyValueStore& s) {
         s.SetInt("k", 1);
         s.Commit();
         s.DeleteKey("k");
         // Delete and set fall into the same commit; the later one must win, giving 2.
         s.SetInt("k", 2);
       },
       {{"k", KeyValueType::Int, 2, "none"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without rows, whichever kind runs. Removing a file that does not exist yet
    // is no error.
    std::filesystem::remove(File());
    m_backing->rows.clear();
    auto store = Open();
    c.writes(*store);
    // The same reads are checked three times: with the changes pending, after the commit and from
    // a new store. Pending changes must therefore already be visible in the store that made them.
    CheckReads(*store, c.expects);
    ASSERT_TRUE(store->Commit()) << store->LastError();
    EXPECT_FALSE(store->HasPendingChanges());
    CheckReads(*store, c.expects);
    // The first store is closed before the next is opened, so the last check can only see what was
    // stored.
    store.reset();
    CheckReads(*Open(), c.expects);
  }
}

TEST_P(StoreKinds, OnlyCommittedChangesSurviveAndAFailedCommitKeepsThemPending) {
  auto store = Open();
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Commit());
  // Four pending changes come down to a = 3 and b = two. The delete in between must not swallow
  // the set that follows it.
  store->SetInt("a", 2);
  store->SetString("b", "two");
  store->DeleteKey("a");
  store->SetInt("a", 3);
  // A restart now sees only the first commit.
  CheckReads(*Open(), {{"a", KeyValueType::Int, 1, "none"}, {"b", {}, -7, "none"}});

  Lock();
  EXPECT_FALSE(store->Commit());
  EXPECT_FALSE(store->LastError().empty());
  EXPECT_TRUE(store->HasPendingChanges());
  // After the failed commit the store still reads its own pending values, so the running program
  // loses nothing.
  CheckReads(*store, {{"a", KeyValueType::Int, 3, "none"}, {"b", KeyValueType::String, -7, "two"}});
  Unlock();
  // A failed commit leaves no part behind: a is still 1 and b is still absent.
  CheckReads(*Open(), {{"a", KeyValueType::Int, 1, "none"}, {"b", {}, -7, "none"}});

  // The retry writes the same pending changes without their being set again, and success also
  // clears the last error.
  EXPECT_TRUE(store->Commit()) << store->LastError();
  EXPECT_TRUE(store->LastError().empty());
  EXPECT_FALSE(store->HasPendingChanges());
  CheckReads(*Open(), {{"a", KeyValueType::Int, 3, "none"}, {"b", KeyValueType::String, -7, "two"}});
}

TEST_P(StoreKinds, WritingTheValueAKeyHoldsIsNoChange) {
  struct Case {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    bool pending;
  };
  // Every case starts from the committed values n = 5 and t = five. The comparison must include
  // the type, since writing 0 to a text key or an empty text to an int key is a change. After a
  // delete the key holds nothing, so writing its old value back counts as a change as well.
  const Case cases[] = {
      {"same int", [](KeyValueStore& s) { s.SetInt("n", 5); }, false},
      {"same text", [](KeyValueStore& s) { s.SetString("t", "five"); }, false},
      {"other int", [](KeyValueStore& s) { s.SetInt("n", 6); }, true},
      {"other text", [](KeyValueStore& s) { s.SetString("t", "fiv"); }, true},
      {"int as text", [](KeyValueStore& s) { s.SetString("n", ""); }, true},
      {"text key given the int 0", [](KeyValueStore& s) { s.SetInt("t", 0); }, true},
      {"new key with the default", [](KeyValueStore& s) { s.SetInt("new", 0); }, true},
      {"deleted then the same value", [](KeyValueStore& s) { s.DeleteKey("n"), s.SetInt("n", 5); }, true},
      {"all deleted then the same value", [](KeyValueStore& s) { s.DeleteAll(), s.SetString("t", "five"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(File());
    m_backing->rows.clear();
    auto store = Open();
    store->SetInt("n", 5);
    store->SetString("t", "five");
    ASSERT_TRUE(store->Commit()) << store->LastError();
    // Nothing is pending after the commit above, so the flag checked next comes from this write
    // alone.
    c.write(*store);
    EXPECT_EQ(store->HasPendingChanges(), c.pending);
  }
}

// The last argument names each run after its parameter, so test names end in memory or sqlite
// instead of a number.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreKinds, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return info.param; });

TEST(SqliteStore, RefusesAFileThatIsNotItsDatabaseAndLeavesItAlone) {
  const auto dir = MakeTempDir("kitout-kv");
  const auto file = dir / "kv.sqlite";
  // Bytes that do not begin with the SQLite file header, so the file cannot be opened as a
  // database.
  const std::vector<uint8_t> junk(4096, 0x5a);
  WriteBytes(file, junk);
  std::string error;
  EXPECT_EQ(SqliteKeyValueStore::Open(file, error), nullptr);
  EXPECT_NE(error.find("kv.sqlite"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(file), junk);
  std::filesystem::remove_all(dir);
}

TEST(SqliteStore, RefusesForeignDatabasesWithoutChangingAByte) {
  struct Case {
    const char* what;
    const char* sql;
  };
  // One database has no table called entries, the other has one with different columns, so finding
  // the name alone is not enough to accept a file.
  const Case cases[] = {
      {"other tables", "CREATE TABLE settings(name TEXT, value); INSERT INTO settings VALUES('a', 1);"},
      {"another entries table", "CREATE TABLE entries(id INTEGER PRIMARY KEY, payload BLOB);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = MakeTempDir("kitout-kv");
    const auto file = dir / "kv.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto bytes = ReadBytes(file);
    // Both ways of opening must refuse with the same message, and the bytes are compared after
    // each, because a writable open could change the file before refusing it.
    for (const bool readOnly : {false, true}) {
      std::string error;
      SqliteKeyValueStore::Options options;
      options.readOnly = readOnly;
      EXPECT_EQ(SqliteKeyValueStore::Open(file, error, options), nullptr);
      EXPECT_EQ(error, file.string() + ": a database of something else (no key-value table of this game); left as it is");
      EXPECT_EQ(ReadBytes(file), bytes) << "the journal mode in the header, or a table, was changed";
    }
    // The folder holds just the database, so the refused opens left no journal or other side file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
  }
}

TEST(SqliteStore, NamesAPathThatIsNotAFile) {
  const auto dir = MakeTempDir("kitout-kv");
  std::string error;
  EXPECT_EQ(SqliteKeyValueStore::Open(dir, error), nullptr);
  EXPECT_EQ(error, dir.string() + ": not a file (a folder)");
  std::filesystem::remove_all(dir);
}

TEST(SqliteStore, RefusesAReadOnlyFileAtOpen) {
  const auto dir = MakeTempDir("kitout-kv");
  const auto file = dir / "kv.sqlite";
  std::string error;
  { ASSERT_NE(SqliteKeyValueStore::Open(file, error), nullptr) << error; }
  // Together with the next line this leaves only read permission for the owner, mode 0400.
  std::filesystem::permissions(file, std::filesystem::perms::all, std::filesystem::perm_options::remove);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
  // Tries whether the permissions bind this user, since root can write anyway. Append mode keeps
  // the content if the open succeeds.
  const bool permissionsBind = !std::ofstream(file, std::ios::app).is_open();
  if (permissionsBind) {
    EXPECT_EQ(SqliteKeyValueStore::Open(file, error), nullptr);
    EXPECT_EQ(error, file.string() + ": the file is read-only, so nothing could be stored");
  }
  std::filesystem::remove_all(dir);
  // GTEST_SKIP returns from the test, so the folder is removed before it.
  if (!permissionsBind) GTEST_SKIP() << "file permissions do not bind this user (root); the app test covers it";
}

TEST(SqliteStore, SkipsRowsItCannotReadAndKeepsThem) {
  Log::SetConsoleEnabled(false);
  auto log = std::make_shared<CaptureSink>();
  // Added before the store is opened, because the unreadable rows are reported during the open,
  // and removed at the end so later tests do not write into it.
  Log::AddSink(log);
  const auto dir = MakeTempDir("kitout-kv");
  const auto file = dir / "kv.sqlite";
  std::string error;
  { ASSERT_NE(SqliteKeyValueStore::Open(file, error), nullptr) << error; }
  // A plain connection writes rows that the store's own setters could not produce, and later
  // counts the rows behind the store's back.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Only ok can be read, as type 0 is the int type. 4294967296 is 2^32 and exceeds 32 bits, 1.5 is
  // no integer, and 7 is not a known type.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO entries VALUES('big', 0, 4294967296), ('odd', 7, 1), ('ok', 0, 4), "
                         "('float', 0, 1.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    auto store = SqliteKeyValueStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Count(), 1u);
    EXPECT_EQ(store->GetInt("ok"), 4);
    // A skipped entry reads as absent. Cutting 2^32 down to 32 bits would give 0, so the -1 also
    // rules out silent truncation.
    EXPECT_EQ(store->GetInt("big", -1), -1);
    // Changes one row and commits, to show that a commit writes its own changes and does not
    // replace the table with the rows it could read.
    store->SetInt("ok", 5);
    ASSERT_TRUE(store->Commit());
  }
  // The messages come in key order, big, float, odd, not in the order of insertion.
  EXPECT_EQ(log->Messages(LogLevel::Warning),
            (std::vector<std::string>{"Key-value store: skipped the unreadable entry 'big'",
                                      "Key-value store: skipped the unreadable entry 'float'",
                                      "Key-value store: skipped the unreadable entry 'odd'"}));
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // All four rows remain: the three skipped ones and ok.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinalized statement.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  Log::RemoveSink(log);
  Log::SetConsoleEnabled(true);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kitout::test
