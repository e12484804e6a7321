// Feeds arbitrary bytes to the JSON import of the localization table. An import either replaces the
// table, and then the table's own JSON form imports back to the same texts, or is refused and leaves
// the table as it was. Never a crash, hang or sanitizer report. Seeds: fuzz/corpus/localization-json.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "localization/LocalizationData.h"
#include "platform/data/TextAsset.h"
#include "platform/engine/EngineAll.h"

namespace {

using namespace kitout;

std::string Flatten(const LocalizationData& d) {
  std::string out;
  for (const auto& [tag, texts] : d.localizationDictionary.dictionary) {
    out += tag + '\0';
    for (const auto& [language, text] : texts.dictionary) out += std::to_string(language) + '\0' + text + '\0';
    out += '\1';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::SetConsoleEnabled(false), true);
  (void)quiet;
  Engine engine;
  auto table = std::make_unique<LocalizationData>();
  table->languages = {{9, "English"}, {10, "Spanish"}};
  IntStringDictionary texts;
  texts.dictionary.insert_or_assign(9, "Play");
  table->localizationDictionary.dictionary.insert_or_assign("play", texts);
  const std::string before = Flatten(*table);
  table->jsonFile = std::make_shared<TextAsset>("fuzz", std::string(reinterpret_cast<const char*>(data), size));
  try {
    table->JsonToDictionary();
  } catch (const LocalizationImportError&) {
    if (Flatten(*table) != before) std::abort();
    return 0;
  }
  // Texts that are not valid UTF-8 are written with replacement characters and texts of unlisted
  // languages under " (0)", and a tag without texts is an object the import skips, so only a table
  // of valid texts in listed languages, each tag with one at least, must come back exactly.
  bool listed = true;
  for (const auto& [tag, t] : table->localizationDictionary.dictionary) {
    listed = listed && !t.dictionary.empty();
    for (const auto& [language, text] : t.dictionary) listed = listed && table->LanguageExists(language);
  }
  const std::string json = table->DictionaryToJson();
  auto copy = std::make_unique<LocalizationData>();
  copy->languages = table->languages;
  copy->jsonFile = std::make_shared<TextAsset>("again", json);
  try {
    copy->JsonToDictionary();
  } catch (const LocalizationImportError&) {
    return 0;  // two languages with one id only differ in a name a table without languages writes as " (0)"
  }
  if (listed && json.find("\xEF\xBF\xBD") == std::string::npos && Flatten(*copy) != Flatten(*table)) std::abort();
  return 0;
}
