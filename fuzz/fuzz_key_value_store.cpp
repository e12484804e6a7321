// Writes arbitrary bytes as the key-value store's database file and opens it as the game does (read
// and write, then read-only as `data show` does). A file that opens must give its entries, take a new
// value and commit it; a file that is refused must say why. Never a crash, hang or sanitizer report.
// Seeds: fuzz/corpus/key-value-store (small databases of this store).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("kitout-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void RemoveFiles(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kitout;
  static const bool quiet = (Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const fs::path file = Folder() / "keyvalue.sqlite";
  for (const bool readOnly : {true, false}) {
    RemoveFiles(file);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    SqliteKeyValueStore::Options options;
    options.readOnly = readOnly;
    options.busyTimeoutMs = 0;
    auto store = SqliteKeyValueStore::Open(file, error, options);
    if (!store) {
      if (error.empty()) std::abort();
      continue;
    }
    for (const auto& entry : store->Entries())
      if (store->TypeOf(entry.key) != entry.type) std::abort();
    if (readOnly) continue;
    store->SetInt("Money", 42);
    store->SetString("fuzz", "value");
    if (store->Commit() && (store->GetInt("Money") != 42 || store->HasPendingChanges())) std::abort();
  }
  RemoveFiles(file);
  return 0;
}
