#pragma once
// Storage for a test's engine: an in-memory key-value store (committed like the real one at the end
// of each frame) and the given folder as the data folder. The backing shows what was committed, and
// a new store on it is what the next run would see.
#include <filesystem>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageSystem.h"

namespace kitout::test {

inline StorageSystem& InstallTestStorage(
    Engine& engine, const std::filesystem::path& dataFolder,
    std::shared_ptr<MemoryKeyValueStore::Backing> backing = std::make_shared<MemoryKeyValueStore::Backing>()) {
  return engine.AddSystem<StorageSystem>(std::make_unique<MemoryKeyValueStore>(std::move(backing)),
                                         DataFolder(dataFolder));
}

}  // namespace kitout::test
