#pragma once
// Plugs persistence into the frame: the key-value store and the data folder of one run. The store is
// committed at the end of every frame and when the run quits, so every write is stored within the frame
// in which it happens (writes made outside a frame go with the next frame's commit).
//
// A failed commit keeps the changes pending for the next frame and logs one error per run of failures:
//   "Key-value store: commit failed, the changes stay pending: <reason>"
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"

namespace kitout {

class StorageSystem final : public EngineSystem {
 public:
  // The store's database file in the data folder.
  static constexpr const char* kKeyValueFileName = "keyvalue.sqlite";

  // The SQLite store in `folder` (created on first use). When the folder or the file cannot be used,
  // logs an error and returns an in-memory store for this run, leaving the file as it is.
  static std::unique_ptr<KeyValueStore> OpenStore(const DataFolder& folder);
  StorageSystem(std::unique_ptr<KeyValueStore> store, DataFolder folder);

  // The storage of the current run, nullptr when it has none.
  static StorageSystem* Current();

  // Last: the commit at the end of the frame takes the writes of every other system.
  int32_t Order() const override { return SystemOrder::Storage; }
  KeyValueStore& Store() { return *m_store; }
  const DataFolder& Folder() const { return m_folder; }

  void EndFrame() override { CommitNow(); }
  void Shutdown() override { CommitNow(); }
  bool CommitNow();

 private:
  std::unique_ptr<KeyValueStore> m_store;
  DataFolder m_folder;
  bool m_failing = false;
};

}  // namespace kitout
