/*
 * Picks a run's key-value store, falling back from SQLite to memory so the run can go on without a
 * usable disk, and sends commits through CommitNow, where m_failing carries the outcome of one
 * commit to the next.
 */
#include "platform/storage/StorageSystem.h"

#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"

namespace kitout {

StorageSystem::StorageSystem(std::unique_ptr<KeyValueStore> store, DataFolder folder)
    : m_store(std::move(store)), m_folder(std::move(folder)) {
  KITOUT_ASSERT(m_store != nullptr, "storage needs a key-value store");
}

std::unique_ptr<KeyValueStore> StorageSystem::OpenStore(const DataFolder& folder) {
  // Filled by whichever step fails, the folder check or the database open.
  std::string error;
  if (folder.Ensure(&error)) {
    if (auto store = SqliteKeyValueStore::Open(folder.FilePath(kKeyValueFileName), error)) return store;
  }
  Log::Error("Key-value store: cannot open, this run keeps its values in memory only: " + error);
  return std::make_unique<MemoryKeyValueStore>();
}

StorageSystem* StorageSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<StorageSystem>() : nullptr;
}

bool StorageSystem::CommitNow() {
  if (m_store->Commit()) {
    // Re-arms the log: fail, fail, succeed, fail gives two errors, not three.
    m_failing = false;
    return true;
  }
  if (!m_failing) Log::Error("Key-value store: commit failed, the changes stay pending: " + m_store->LastError());
  m_failing = true;
  return false;
}

}  // namespace kitout
