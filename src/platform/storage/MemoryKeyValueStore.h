#pragma once
// The key-value store kept in memory, for tests. Its committed rows live in a Backing that several
// stores can share: opening a new store on the same backing is what reopening the database file is
// for the SQLite store, so a test can check what a crash or a restart would keep.
#include <map>
#include <memory>
#include <string>

#include "platform/storage/KeyValueStore.h"

namespace kitout {

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  struct Backing {
    std::map<std::string, Entry, std::less<>> rows;
    bool failWrites = false;  // makes every commit fail, to test the failure path
    int commits = 0;          // transactions written
  };

  explicit MemoryKeyValueStore(std::shared_ptr<Backing> backing = std::make_shared<Backing>());
  const std::shared_ptr<Backing>& GetBacking() const { return m_backing; }

 protected:
  bool WriteChanges(bool clearAll, std::span<const Change> changes, std::string& error) override;

 private:
  std::shared_ptr<Backing> m_backing;
};

}  // namespace kitout
