/*
 * Keeps committed rows in a map that several stores can share: construction loads every row into
 * the base class's table, and each later commit applies its changes to the same map.
 */
#include "platform/storage/MemoryKeyValueStore.h"

namespace kitout {

MemoryKeyValueStore::MemoryKeyValueStore(std::shared_ptr<Backing> backing) : m_backing(std::move(backing)) {
  for (const auto& [key, e] : m_backing->rows) LoadEntry(key, e.type, e.intValue, e.text);
}

bool MemoryKeyValueStore::WriteChanges(bool clearAll, std::span<const Change> changes, std::string& error) {
  // Tested before any row is touched, so a refused commit leaves the rows as they were.
  if (m_backing->failWrites) {
    error = "writes are switched off";
    return false;
  }
  if (clearAll) m_backing->rows.clear();
  for (const Change& c : changes) {
    if (c.slot == nullptr) {
      const auto it = m_backing->rows.find(c.key);
      if (it != m_backing->rows.end()) m_backing->rows.erase(it);
      continue;
    }
    Entry& e = m_backing->rows[std::string(c.key)];
    e.key = std::string(c.key);
    e.type = c.slot->type;
    e.intValue = c.slot->intValue;
    e.text = c.slot->text;
  }
  ++m_backing->commits;
  return true;
}

}  // namespace kitout
