#pragma once
// Keeps a copy of the table and the language list during an import and puts them back unless the
// import commits, so an import that stops leaves the asset as it was.
#include <utility>
#include <vector>

#include "localization/LocalizationData.h"

namespace kitout {

class LocalizationImportGuard {
 public:
  explicit LocalizationImportGuard(LocalizationData& data)
      : m_data(data), m_dictionary(data.localizationDictionary), m_languages(data.languages) {}
  ~LocalizationImportGuard() {
    if (m_armed) {
      m_data.localizationDictionary = std::move(m_dictionary);
      m_data.languages = std::move(m_languages);
    }
  }
  LocalizationImportGuard(const LocalizationImportGuard&) = delete;
  LocalizationImportGuard& operator=(const LocalizationImportGuard&) = delete;
  void Commit() { m_armed = false; }

 private:
  LocalizationData& m_data;
  LocalizationDictionary m_dictionary;
  std::vector<LanguagesData> m_languages;
  bool m_armed = true;
};

}  // namespace kitout
