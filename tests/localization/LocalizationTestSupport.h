#pragma once
// A small table built in code for the localization tests.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "localization/LocalizationData.h"

namespace kitout::test {

using TagTexts = std::vector<std::pair<int32_t, std::string>>;

inline void AddTag(LocalizationData& data, const std::string& tag, const TagTexts& texts) {
  IntStringDictionary d;
  for (const auto& [language, text] : texts) d.dictionary.insert_or_assign(language, text);
  data.localizationDictionary.dictionary.insert_or_assign(tag, d);
}

// English (9) and Spanish (10); "play" in both, "quit" only in English.
inline std::unique_ptr<LocalizationData> MakeTable() {
  auto data = std::make_unique<LocalizationData>();
  data->languages = {{9, "English"}, {10, "Spanish"}};
  AddTag(*data, "play", {{9, "Play"}, {10, "Jugar"}});
  AddTag(*data, "quit", {{9, "Quit"}});
  return data;
}

// (tag, [(language, text)]) in table order, for comparing whole tables.
inline std::vector<std::pair<std::string, TagTexts>> Contents(const LocalizationData& data) {
  std::vector<std::pair<std::string, TagTexts>> out;
  for (const auto& [tag, texts] : data.localizationDictionary.dictionary) {
    TagTexts t;
    for (const auto& [language, text] : texts.dictionary) t.emplace_back(language, text);
    out.emplace_back(tag, std::move(t));
  }
  return out;
}

}  // namespace kitout::test
