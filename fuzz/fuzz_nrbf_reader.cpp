// Fuzz target for the binary object stream reader: any input is read without undefined behaviour;
// what it accepts must write back, and the written form must read and write to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfRecordReader.h"
#include "platform/storage/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kitout::NrbfReader reader;
  kitout::NrbfDocument doc;
  if (!reader.Read(std::span(data, size), doc)) return 0;

  // Exercise the typed member reads the saved record uses.
  kitout::NrbfRecordReader record(doc, *doc.Root());
  (void)record.Int32("score");
  (void)record.Boolean("soundSetting");
  (void)record.Int32List("unlockedSkinItems");

  kitout::NrbfWriter writer;
  std::vector<uint8_t> once, twice;
  if (!writer.Write(doc, once)) std::abort();
  kitout::NrbfDocument again;
  if (!reader.Read(once, again)) std::abort();
  if (!writer.Write(again, twice) || twice != once) std::abort();
  return 0;
}
