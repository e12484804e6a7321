#pragma once
// The persistent key-value store: 32-bit integers and texts by key. A key holds one type at a time
// (the last one written); reading it as the other type gives the caller's default.
//
// Writes go to an in-memory table at once and are visible to reads immediately; Commit writes every
// change made since the last commit in one transaction. Writing the value a key already holds is no
// change, so a frame that changes nothing commits nothing. StorageSystem commits at the end of every frame
// and when the run quits, so a crash loses at most the writes of the frame it happens in. A failed
// commit keeps the changes pending (the next commit retries them) and reports false. Destroying a
// store does not commit: uncommitted changes are dropped as a crash would drop them.
//
// Main thread only. Writes to existing keys and integer reads do not allocate (texts keep their
// capacity), so a frame that only updates known keys costs no heap use.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kitout {

enum class KeyValueType : uint8_t { Int = 0, String = 1 };
const char* KeyValueTypeName(KeyValueType type);

class KeyValueStore {
 public:
  struct Entry {
    std::string key;
    KeyValueType type = KeyValueType::Int;
    int32_t intValue = 0;
    std::string text;
  };

  virtual ~KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  std::optional<KeyValueType> TypeOf(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the pending changes in one transaction; true when they are stored (or none were pending).
  bool Commit();
  // The explicit save of the game code: the same as Commit.
  bool Save() { return Commit(); }
  bool HasPendingChanges() const { return m_clearAll || !m_dirty.empty(); }
  // Why the last commit failed; empty after a successful one.
  const std::string& LastError() const { return m_lastError; }

  // Every key with its value, sorted by key.
  std::vector<Entry> Entries() const;
  size_t Count() const;

 protected:
  KeyValueStore() = default;

  struct Slot {
    KeyValueType type = KeyValueType::Int;
    bool live = false;   // false: deleted, removed from the table after the next commit
    bool dirty = false;  // changed since the last commit
    int32_t intValue = 0;
    std::string text;
  };
  struct Change {
    std::string_view key;
    const Slot* slot;  // nullptr: the key is deleted
  };

  // For a derived class while it loads its rows; not a change.
  void LoadEntry(std::string_view key, KeyValueType type, int32_t intValue, std::string_view text);
  // Stores `changes` (after removing every row first when `clearAll`) atomically: all or nothing.
  virtual bool WriteChanges(bool clearAll, std::span<const Change> changes, std::string& error) = 0;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };
  using Table = std::unordered_map<std::string, Slot, Hash, Eq>;

  // The live slot of `key` when it holds a value of `type`, else nullptr.
  const Slot* Held(std::string_view key, KeyValueType type) const;
  Slot& SlotFor(std::string_view key);
  void MarkDirty(const std::string& key, Slot& slot);

  Table m_table;
  // Keys changed since the last commit. Map nodes never move, so the pointers stay valid until the
  // commit removes deleted slots.
  std::vector<std::pair<const std::string*, Slot*>> m_dirty;
  std::vector<Change> m_changes;  // scratch, keeps its capacity
  bool m_clearAll = false;
  std::string m_lastError;
};

}  // namespace kitout
