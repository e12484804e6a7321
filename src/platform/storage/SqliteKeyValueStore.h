#pragma once
// The key-value store in one SQLite database file (WAL journal, full sync on commit). All rows are
// loaded when the store opens; a commit is one IMMEDIATE transaction with prepared statements, so it
// is either wholly stored or not at all, and a crash at any moment leaves the last committed state.
// Keys and values are always bound as parameters, never spliced into SQL.
//
// Rows that this store did not write in a form it reads (another type code, an integer outside 32
// bits) are skipped with a warning and left as they are.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kitout {

class SqliteKeyValueStore final : public KeyValueStore {
 public:
  struct Options {
    // Opens an existing file without creating or changing anything in its folder (a cleanly closed
    // store is opened immutable, so a read-only folder works too).
    bool readOnly = false;
    int busyTimeoutMs = 100;  // how long a commit waits for another connection's lock
  };

  // Opens (or creates) the database; nullptr with `error` set when the file cannot be used: a path
  // that is not a file, a file that is read-only (when opening for writing), or a file that is not an
  // empty database or one of this store, which is refused before anything in it changes.
  static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file, std::string& error,
                                                   Options options);
  static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file, std::string& error) {
    return Open(file, error, Options{});
  }
  ~SqliteKeyValueStore() override;

 protected:
  bool WriteChanges(bool clearAll, std::span<const Change> changes, std::string& error) override;

 private:
  SqliteKeyValueStore() = default;
  bool Prepare(std::string& error);
  bool LoadRows(std::string& error);

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_begin = nullptr;
  sqlite3_stmt* m_commit = nullptr;
  sqlite3_stmt* m_rollback = nullptr;
  sqlite3_stmt* m_put = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_clear = nullptr;
  bool m_readOnly = false;
};

}  // namespace kitout
