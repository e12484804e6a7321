// Storage benchmarks.
//   BM_KvWrites: 1,000 integer writes in one engine frame and the frame's commit, against the same writes
//     done directly in one SQLite transaction with a prepared statement (same file settings).
//   BM_SaveRecord: writing the saved player record to bytes and reading it back by member name, against
//     a fixed byte template with values poked in and read at fixed offsets.
//   BM_SaveRecordFile: the same record written atomically to the data folder and read back, against a
//     plain write and flush of the same bytes to one open file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfRecordReader.h"
#include "platform/storage/NrbfWriter.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {
namespace {

// Sets both the number of keys and the items reported per iteration, so the two write benchmarks
// stay comparable when it changes.
constexpr int kWrites = 1000;

// Returns a new, uniquely named folder that the caller has to remove. Failure aborts the process,
// so callers never receive a path that does not exist.
std::filesystem::path TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kitout-bench-XXXXXX").string();
  // mkdtemp overwrites the trailing XXXXXX in place, so it needs the string's own writable buffer,
  // and pattern then holds the final name.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// Built on the first call and kept for the life of the process, so later calls cost no string
// building and pointers into the keys stay valid.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kWrites; ++i) k.push_back("MiniGameIndex-key-" + std::to_string(i));
    return k;
  }();
  return keys;
}

// Turns each engine step into one burst of writes through the current store. A StorageSystem must
// be installed before the first Update, because the result of Current() is used unchecked.
class WriteBurst final : public Component {
 public:
  int32_t frame = 0;

 protected:
  void Update() override {
    // A new number each frame means every write changes the stored value, just as the baseline's
    // counter does.
    ++frame;
    KeyValueStore& store = StorageSystem::Current()->Store();
    for (const auto& key : Keys()) store.SetInt(key, frame);
  }
};

void BM_KvWrites(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const auto dir = TempFolder();
  {
    // Scoped to the inner block so that the engine is destroyed before remove_all deletes the
    // folder its database file is in.
    Engine engine;
    std::string error;
    auto store = SqliteKeyValueStore::Open(dir / "kv.sqlite", error);
    if (!store) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Ownership of the open store passes to the system here; the local pointer must not be used
    // afterwards.
    engine.AddSystem<StorageSystem>(std::move(store), DataFolder(dir));
    SceneObject::Create("writer")->AddComponent<WriteBurst>();
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // keys exist, buffers sized
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    bench::ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kWrites);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KvWrites)->Unit(benchmark::kMicrosecond);

void BM_KvWrites_Baseline(benchmark::State& state) {
  const auto dir = TempFolder();
  sqlite3* db = nullptr;
  sqlite3_open((dir / "kv.sqlite").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // In WAL mode, FULL syncs the log on every commit, so each iteration pays for one durable
  // commit.
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // WITHOUT ROWID keeps the rows in the primary key's own tree, so a write updates one tree
  // instead of a table plus a separate index.
  sqlite3_exec(db,
               "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  // The first iteration inserts the 1,000 rows and later ones replace them, so the table stops
  // growing after one pass.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr);
  int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    // One explicit transaction makes all the writes share a single commit; without it each
    // statement would commit on its own. IMMEDIATE takes the write lock at the start.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& key : Keys()) {
      // SQLITE_STATIC tells SQLite not to copy the text, which is allowed because the strings from
      // Keys() outlive the statement.
      sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(put, 2, 0);
      sqlite3_bind_int(put, 3, frame);
      sqlite3_step(put);
      // A stepped statement must be reset before its parameters can be bound again for the next
      // key.
      sqlite3_reset(put);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(put);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kWrites);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KvWrites_Baseline)->Unit(benchmark::kMicrosecond);

struct Record {
  int32_t score = 1200, highScore = 98765, cash = 40;
  std::vector<int32_t> items{3, 1, 4, 1, 5};
  int32_t selectedSkinID = 12;
  bool soundSetting = false, adsRemoved = true;
};

// The order in which members are added fixes their place in the bytes, and BM_SaveRecord_Baseline
// relies on that place through its fixed offsets. Adding, renaming or reordering members moves
// them.
NrbfDocument BuildRecord(const Record& r) {
  NrbfDocument doc;
  NrbfClass& pd = doc.NewClass("PlayerData", "Kitout, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  pd.Add("score", r.score).Add("highScore", r.highScore).Add("cash", r.cash);
  // The list is a separate object in the document and the class holds only a reference to it, so
  // its items lie apart from the other values.
  pd.AddObject("unlockedSkinItems", doc, doc.NewInt32List(r.items));
  pd.Add("selectedSkinID", r.selectedSkinID).Add("soundSetting", r.soundSetting).Add("adsRemoved", r.adsRemoved);
  doc.SetRoot(doc.IndexOf(pd));
  return doc;
}

// Looks members up by name, so the names must match BuildRecord exactly while the order is free.
// The document must have a root, as it is dereferenced directly.
Record ReadRecord(const NrbfDocument& doc) {
  NrbfRecordReader rr(doc, *doc.Root());
  Record r;
  r.score = rr.Int32("score");
  r.highScore = rr.Int32("highScore");
  r.cash = rr.Int32("cash");
  r.items = rr.Int32List("unlockedSkinItems");
  r.selectedSkinID = rr.Int32("selectedSkinID");
  r.soundSetting = rr.Boolean("soundSetting");
  r.adsRemoved = rr.Boolean("adsRemoved");
  return r;
}

// Writer, reader and buffers live outside the loop for reuse, while building the document and
// extracting the record are part of the timed work.
void BM_SaveRecord(benchmark::State& state) {
  const Record r;
  NrbfWriter writer;
  NrbfReader reader;
  std::vector<uint8_t> bytes;
  NrbfDocument back;
  for (auto _ : state) {
    // Drops the previous record but keeps the capacity, so the buffer does not have to grow again.
    bytes.clear();
    writer.Write(BuildRecord(r), bytes);
    reader.Read(bytes, back);
    benchmark::DoNotOptimize(ReadRecord(back));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveRecord);

// The plain baseline: the record's bytes as a template with the values poked in, and read back from
// fixed offsets (what a writer and reader for exactly one shape could do).
void PutI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
// Copying through memcpy allows any alignment, which is needed here: 0x146 is 326, not a multiple
// of 4.
int32_t GetI32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void BM_SaveRecord_Baseline(benchmark::State& state) {
  const Record r;
  const std::vector<uint8_t> templ = NrbfWriter::ToBytes(BuildRecord(r));
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.assign(templ.begin(), templ.end());
    // The three integers sit 4 bytes apart, up to 0x152. The list reference fills the next 5 bytes
    // (a type byte and a 4-byte id), which puts selectedSkinID at 0x157 and the two flags right
    // after it.
    PutI32(&bytes[0x146], r.score);
    PutI32(&bytes[0x14a], r.highScore);
    PutI32(&bytes[0x14e], r.cash);
    PutI32(&bytes[0x157], r.selectedSkinID);
    bytes[0x15b] = r.soundSetting;
    bytes[0x15c] = r.adsRemoved;
    PutI32(&bytes[0x206], static_cast<int32_t>(r.items.size()));
    // Items are packed from 0x218, so the fifth is at 0x228. The template has room for exactly the
    // number of items it was built with.
    for (size_t i = 0; i < r.items.size(); ++i) PutI32(&bytes[0x218 + 4 * i], r.items[i]);
    Record back;
    back.score = GetI32(&bytes[0x146]);
    back.highScore = GetI32(&bytes[0x14a]);
    back.cash = GetI32(&bytes[0x14e]);
    back.selectedSkinID = GetI32(&bytes[0x157]);
    back.soundSetting = bytes[0x15b];
    back.adsRemoved = bytes[0x15c];
    // The length comes from the bytes just written, 5 here, and the vector must have that size
    // before the loop assigns by index.
    back.items.resize(static_cast<size_t>(GetI32(&bytes[0x206])));
    for (size_t i = 0; i < back.items.size(); ++i) back.items[i] = GetI32(&bytes[0x218 + 4 * i]);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_SaveRecord_Baseline);

void BM_SaveRecordFile(benchmark::State& state) {
  const auto dir = TempFolder();
  const DataFolder folder(dir);
  const Record r;
  std::vector<uint8_t> bytes, read;
  NrbfWriter writer;
  NrbfReader reader;
  NrbfDocument back;
  for (auto _ : state) {
    bytes.clear();
    writer.Write(BuildRecord(r), bytes);
    folder.WriteFile("gameData.sv", bytes);
    // Reads into a separate buffer, so the record parsed below comes from the file and not from
    // the bytes still in memory.
    folder.ReadFile("gameData.sv", read);
    reader.Read(read, back);
    benchmark::DoNotOptimize(ReadRecord(back));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveRecordFile)->Unit(benchmark::kMicrosecond);

void BM_SaveRecordFile_Baseline(benchmark::State& state) {
  const auto dir = TempFolder();
  const std::vector<uint8_t> bytes = NrbfWriter::ToBytes(BuildRecord(Record{}));
  // Opened once outside the loop, so the baseline pays for no open, rename or close per iteration.
  const int fd = ::open((dir / "gameData.sv").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  std::vector<uint8_t> read(bytes.size());
  for (auto _ : state) {
    // Writing at offset 0 each time overwrites the same bytes, so the file keeps its size; pwrite
    // and pread take explicit offsets and need no seek between them.
    benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), 0));
    ::fsync(fd);
    benchmark::DoNotOptimize(::pread(fd, read.data(), read.size(), 0));
  }
  ::close(fd);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveRecordFile_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kitout
