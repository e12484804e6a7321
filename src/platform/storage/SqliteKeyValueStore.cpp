#include "platform/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/engine/Log.h"

namespace kitout {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

bool Step(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  error = sqlite3_errmsg(db);
  return false;
}

// A file name as an SQLite URI path: everything but plain path characters percent-encoded, so that no
// character of the path can add a query parameter of its own.
std::string UriPath(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) absolute = file;
  std::string out = "file:";
  for (const unsigned char c : absolute.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '_' || c == '-' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// A cleanly closed store keeps everything in its main file (no write-ahead log, or an empty one).
bool ClosedCleanly(const std::filesystem::path& file) {
  std::error_code ec;
  const auto wal = std::filesystem::path(file.string() + "-wal");
  if (!std::filesystem::exists(wal, ec)) return true;
  return std::filesystem::file_size(wal, ec) == 0 && !ec;
}

enum class Schema { Empty, Ours, Unreadable };

// Reads the schema without writing anything: a file is only adopted or changed once it is known to
// be empty or this store's own.
Schema ReadSchema(sqlite3* db, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT (SELECT count(*) FROM sqlite_master), "
      "(SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('entries') ORDER BY cid))";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return Schema::Unreadable;
  }
  Schema schema = Schema::Unreadable;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const int64_t objects = sqlite3_column_int64(stmt, 0);
    const auto* columns = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (objects == 0)
      schema = Schema::Empty;
    else if (columns && std::string_view(columns) == "key,type,value")
      schema = Schema::Ours;
    else
      error = "a database of something else (no key-value table of this game); left as it is";
  } else {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return schema;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file, std::string& error,
                                                                Options options) {
  // Named problems first: SQLite reports a folder as a disk I/O error.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = file.string() + ": not a file (" +
            (std::filesystem::is_directory(status) ? "a folder" : "a special file") + ")";
    return nullptr;
  }
  std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore());
  store->m_readOnly = options.readOnly;
  int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  std::string name = file.string();
  if (options.readOnly && ClosedCleanly(file)) {
    // Immutable: no locks and no -wal/-shm files, so a read-only folder can be read and nothing in it
    // changes. Only sound without a write-ahead log to read (a running game or a crash keeps one).
    name = UriPath(file) + "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  if (sqlite3_open_v2(name.c_str(), &store->m_db, flags, nullptr) != SQLITE_OK) {
    error = file.string() + ": " + (store->m_db ? sqlite3_errmsg(store->m_db) : "cannot open");
    return nullptr;
  }
  sqlite3_extended_result_codes(store->m_db, 1);
  sqlite3_busy_timeout(store->m_db, options.busyTimeoutMs);
  std::string why;
  if (!options.readOnly && sqlite3_db_readonly(store->m_db, "main") == 1) {
    // SQLite falls back to reading a file it may not write; every commit of the run would then fail.
    error = file.string() + ": the file is read-only, so nothing could be stored";
    return nullptr;
  }
  const Schema schema = ReadSchema(store->m_db, why);
  bool ok = schema != Schema::Unreadable;
  if (ok && !options.readOnly) {
    // WAL keeps readers and the writer apart; FULL syncs the log on every commit so a committed frame
    // survives a power cut too, not only a crash of the process.
    ok = Exec(store->m_db, "PRAGMA journal_mode=WAL", why) && Exec(store->m_db, "PRAGMA synchronous=FULL", why) &&
         Exec(store->m_db, kSchema, why);
  }
  // A read-only look at a store that was never written: no table yet means no keys.
  const bool nothingToLoad = options.readOnly && schema == Schema::Empty;
  ok = ok && (nothingToLoad || store->LoadRows(why)) && (options.readOnly || store->Prepare(why));
  if (!ok) {
    error = file.string() + ": " + why;
    return nullptr;
  }
  return store;
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  for (sqlite3_stmt* s : {m_begin, m_commit, m_rollback, m_put, m_delete, m_clear}) sqlite3_finalize(s);
  sqlite3_close(m_db);
}

bool SqliteKeyValueStore::Prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&m_begin, "BEGIN IMMEDIATE"},
      {&m_commit, "COMMIT"},
      {&m_rollback, "ROLLBACK"},
      {&m_put, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)"},
      {&m_delete, "DELETE FROM entries WHERE key = ?1"},
      {&m_clear, "DELETE FROM entries"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(m_db);
      return false;
    }
  }
  return true;
}

bool SqliteKeyValueStore::LoadRows(std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  const int prepared = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM entries", -1, &stmt, nullptr);
  if (prepared != SQLITE_OK) {
    error = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string_view key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const int64_t type = sqlite3_column_int64(stmt, 1);
    const int valueType = sqlite3_column_type(stmt, 2);
    if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT && type == 0 && valueType == SQLITE_INTEGER) {
      const int64_t v = sqlite3_column_int64(stmt, 2);
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        LoadEntry(key, KeyValueType::Int, static_cast<int32_t>(v), {});
        continue;
      }
    } else if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT && type == 1 && valueType == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      LoadEntry(key, KeyValueType::String, 0,
                std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
      continue;
    }
    Log::Warning("Key-value store: skipped the unreadable entry '" + std::string(key) + "'");
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(m_db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

bool SqliteKeyValueStore::WriteChanges(bool clearAll, std::span<const Change> changes, std::string& error) {
  if (m_readOnly) {
    error = "the store is open read-only";
    return false;
  }
  if (!Step(m_db, m_begin, error)) return false;
  bool ok = !clearAll || Step(m_db, m_clear, error);
  for (size_t i = 0; ok && i < changes.size(); ++i) {
    const Change& c = changes[i];
    const auto keyLength = static_cast<int>(c.key.size());
    if (c.slot == nullptr) {
      sqlite3_bind_text(m_delete, 1, c.key.data(), keyLength, SQLITE_STATIC);
      ok = Step(m_db, m_delete, error);
      continue;
    }
    sqlite3_bind_text(m_put, 1, c.key.data(), keyLength, SQLITE_STATIC);
    sqlite3_bind_int(m_put, 2, static_cast<int>(c.slot->type));
    if (c.slot->type == KeyValueType::Int)
      sqlite3_bind_int(m_put, 3, c.slot->intValue);
    else
      sqlite3_bind_text(m_put, 3, c.slot->text.data(), static_cast<int>(c.slot->text.size()), SQLITE_STATIC);
    ok = Step(m_db, m_put, error);
  }
  ok = ok && Step(m_db, m_commit, error);
  if (!ok) {
    std::string ignored;
    if (!sqlite3_get_autocommit(m_db)) Step(m_db, m_rollback, ignored);
  }
  sqlite3_clear_bindings(m_put);
  sqlite3_clear_bindings(m_delete);
  return ok;
}

}  // namespace kitout
