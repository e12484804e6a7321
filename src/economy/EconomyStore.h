#pragma once
// The economy's persistent integers (money, revenue, upgrade levels) in the run's key-value store.
// A run without a StorageSystem keeps nothing: reads give the default and writes are dropped.
#include <cstdint>
#include <string_view>

#include "platform/storage/StorageSystem.h"

namespace kitout::economy {

inline int32_t GetStoredInt(std::string_view key, int32_t defaultValue) {
  StorageSystem* storage = StorageSystem::Current();
  return storage ? storage->Store().GetInt(key, defaultValue) : defaultValue;
}

inline void SetStoredInt(std::string_view key, int32_t value) {
  if (StorageSystem* storage = StorageSystem::Current()) storage->Store().SetInt(key, value);
}

}  // namespace kitout::economy
