/*
 * Holds the key-value table in memory and gathers changes until Commit passes them to
 * WriteChanges. Setters and deletes alter a slot at once, so reads see uncommitted values, and
 * list the slot as dirty. A deleted key stays in the table as a slot that is not live until a
 * commit succeeds, which is why each lookup tests live.
 */
#include "platform/storage/KeyValueStore.h"

#include <algorithm>

namespace kitout {

const char* KeyValueTypeName(KeyValueType type) { return type == KeyValueType::Int ? "int" : "string"; }

bool KeyValueStore::HasKey(std::string_view key) const {
  const auto it = m_table.find(key);
  return it != m_table.end() && it->second.live;
}

std::optional<KeyValueType> KeyValueStore::TypeOf(std::string_view key) const {
  const auto it = m_table.find(key);
  if (it == m_table.end() || !it->second.live) return std::nullopt;
  return it->second.type;
}

// A key that holds a string also yields the default; nothing is converted.
int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto it = m_table.find(key);
  if (it == m_table.end() || !it->second.live || it->second.type != KeyValueType::Int) return defaultValue;
  return it->second.intValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = m_table.find(key);
  if (it == m_table.end() || !it->second.live || it->second.type != KeyValueType::String)
    return std::string(defaultValue);
  return it->second.text;
}

const KeyValueStore::Slot* KeyValueStore::Held(std::string_view key, KeyValueType type) const {
  const auto it = m_table.find(key);
  return it != m_table.end() && it->second.live && it->second.type == type ? &it->second : nullptr;
}

// Marks the slot dirty before the caller fills it in, so callers must first rule out an unchanged
// value.
KeyValueStore::Slot& KeyValueStore::SlotFor(std::string_view key) {
  auto it = m_table.find(key);
  if (it == m_table.end()) it = m_table.emplace(std::string(key), Slot{}).first;
  MarkDirty(it->first, it->second);
  return it->second;
}

void KeyValueStore::MarkDirty(const std::string& key, Slot& slot) {
  if (slot.dirty) return;
  slot.dirty = true;
  // Stores addresses of the key and slot, so table elements must neither move nor be erased until
  // Commit has emptied this list.
  m_dirty.emplace_back(&key, &slot);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  // Writing the value a key already holds is no change: nothing to commit, no write to the file.
  if (const Slot* held = Held(key, KeyValueType::Int); held && held->intValue == value) return;
  Slot& s = SlotFor(key);
  s.live = true;
  s.type = KeyValueType::Int;
  s.intValue = value;
  // The field of the other type is reset, so a key that changes type keeps no stale value.
  s.text.clear();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (const Slot* held = Held(key, KeyValueType::String); held && held->text == value) return;
  Slot& s = SlotFor(key);
  s.live = true;
  s.type = KeyValueType::String;
  s.intValue = 0;
  s.text.assign(value);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = m_table.find(key);
  if (it == m_table.end() || !it->second.live) return;
  it->second.live = false;
  MarkDirty(it->first, it->second);
}

void KeyValueStore::DeleteAll() {
  // Every row goes, including rows the table never loaded (unreadable ones).
  for (auto& [key, slot] : m_table) slot.live = false;
  m_clearAll = true;
  // Listing each slot lets Commit erase the dead ones. A key set again after the clear is live by
  // then and is written as a new row.
  for (auto& [key, slot] : m_table) MarkDirty(key, slot);
}

bool KeyValueStore::Commit() {
  if (!HasPendingChanges()) {
    m_lastError.clear();
    return true;
  }
  m_changes.clear();
  for (const auto& [key, slot] : m_dirty) {
    // After a clear, deleted keys need no row deletes of their own.
    if (!slot->live && m_clearAll) continue;
    // A null slot stands for a row delete. Setting "a" and deleting "b" gives a change with a slot
    // for "a" and one with null for "b"; after DeleteAll and a new "a", only the clear and "a" are
    // passed on.
    m_changes.push_back(Change{*key, slot->live ? slot : nullptr});
  }
  std::string error;
  if (!WriteChanges(m_clearAll, m_changes, error)) {
    m_lastError = error.empty() ? "the store refused the changes" : std::move(error);
    // The dirty list and the clear flag are left as they are, so the next Commit tries the same
    // changes again.
    return false;
  }
  m_lastError.clear();
  for (const auto& [key, slot] : m_dirty) {
    slot->dirty = false;
    // Erasing destroys the key and slot this pair points to, so it must be the pair's last use.
    if (!slot->live) m_table.erase(m_table.find(std::string_view(*key)));
  }
  m_dirty.clear();
  m_clearAll = false;
  return true;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> out;
  for (const auto& [key, slot] : m_table)
    if (slot.live) out.push_back(Entry{key, slot.type, slot.intValue, slot.text});
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

size_t KeyValueStore::Count() const {
  return static_cast<size_t>(std::count_if(m_table.begin(), m_table.end(), [](const auto& e) { return e.second.live; }));
}

// Fills in a stored value without marking it dirty, so it is not written back. It belongs before
// any change to the key, as it resets dirty without removing an entry from m_dirty.
void KeyValueStore::LoadEntry(std::string_view key, KeyValueType type, int32_t intValue, std::string_view text) {
  Slot& s = m_table[std::string(key)];
  s.live = true;
  s.dirty = false;
  s.type = type;
  s.intValue = type == KeyValueType::Int ? intValue : 0;
  s.text.assign(type == KeyValueType::String ? text : std::string_view{});
}

}  // namespace kitout
