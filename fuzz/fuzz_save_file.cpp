// Feeds arbitrary bytes to the saved player record's reader, as the game reads gameData.sv: the binary
// object stream first, then the record's own shape check. A record that reads must save and read back
// as the same record. Never a crash, hang or sanitizer report. Seeds: fuzz/corpus/save-file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kitout;
  NrbfReader reader;
  NrbfDocument doc;
  if (!reader.Read(std::span(data, size), doc)) {
    if (reader.Error().ToString().empty()) std::abort();
    return 0;
  }
  PlayerData record;
  std::string error;
  if (!PlayerData::FromDocument(doc, record, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string writeError;
  const std::vector<uint8_t> saved = NrbfWriter::ToBytes(record.ToDocument(), &writeError);
  if (saved.empty()) std::abort();
  NrbfDocument again;
  PlayerData reread;
  if (!reader.Read(saved, again) || !PlayerData::FromDocument(again, reread, error) || !(reread == record))
    std::abort();
  return 0;
}
