// Feeds arbitrary bytes to the CSV reader of the localization table's row form. Text that reads must
// write back to text that reads as the same rows, and importing the rows must either fill the table
// or be refused as a whole. Never a crash, hang or sanitizer report. Seeds: fuzz/corpus/localization-csv.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "localization/LocalizationCsv.h"
#include "localization/LocalizationData.h"
#include "platform/engine/EngineAll.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kitout;
  static const bool quiet = (Log::SetConsoleEnabled(false), true);
  (void)quiet;
  Engine engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CsvTable table;
  std::string error;
  if (!ReadCsv(text, table, error)) {
    if (error.empty() || !table.rows.empty()) std::abort();
    return 0;
  }
  CsvTable again;
  if (!ReadCsv(WriteCsv(table.rows), again, error) || again.rows != table.rows) std::abort();
  auto localization = std::make_unique<LocalizationData>();
  try {
    localization->UpdateLocalizationDictionary(table.rows);
    (void)localization->GetDataAsList();
  } catch (const LocalizationImportError&) {
    if (!localization->localizationDictionary.dictionary.empty() || !localization->languages.empty()) std::abort();
  }
  return 0;
}
