#pragma once
// LocalizationData: the game's single table of player-facing texts, one text per tag and language
// (languages by LCID), a singleton data asset (Localization/LocalizationData in content).
//
// At run time the table is only read, apart from Init (run once by the localization manager). The
// exchange forms serve the authoring side (the `kitout texts` tool):
//   JSON text  [{"Tags": "level.title.text", "English (9)": "Level {0}", "Spanish (10)": "Nivel {0}"}, ...]
//              one object per tag in table order, "Tags" first, then one member per text under its
//              language's FullName (DictionaryToJson / JsonToDictionary from jsonFile).
//   rows       header ["Tags", "English (9)", "Spanish (10)"], then [tag, text, text, ...] per tag
//              (GetDataAsList / UpdateLocalizationDictionary).
// An import that stops (a parse failure, a tag twice, a language twice in one header or object, a
// language header whose id is not a decimal integer) throws LocalizationImportError and leaves the
// table and the language list exactly as they were.
//
// Both dictionaries keep insertion order, and every enumeration below uses it. Main thread only.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/SerializableDictionary.h"
#include "core/SingletonDataAsset.h"
#include "localization/LanguagesData.h"
#include "platform/data/TextAsset.h"

namespace kitout {

// An import refused as a whole. `row` is the 0-based row of the row form (the header is row 0) or
// -1; `pointer` the JSON pointer of the offending value of the JSON form, or empty.
class LocalizationImportError : public std::runtime_error {
 public:
  explicit LocalizationImportError(const std::string& what, int row = -1, std::string pointer = {})
      : std::runtime_error(what), row(row), pointer(std::move(pointer)) {}
  int row;
  std::string pointer;
};

class LocalizationData : public SingletonDataAsset<LocalizationData> {
 public:
  // A grid of cells as a spreadsheet delivers it.
  using Row = std::vector<std::string>;
  using Rows = std::vector<Row>;

  // Name of the tag column and of the tag member in the JSON form.
  static constexpr const char* Tags = "Tags";

  // A tag picked in the editor; LocalizedText is its text in the current language (the tag itself
  // when it has none, or when no localization manager is loaded).
  struct LocalizationTagId {
    std::string tagId;
    std::string LocalizedText() const;
  };

  // A language picked in the editor. Set makes it the current language (through the manager).
  struct LocalizationLanguage {
    int32_t id = 0;
    std::optional<std::string> Name() const;
    std::string FullName() const;
    void Set() const;
  };

  LocalizationData() = default;

  std::string spreadSheetID;
  std::vector<LanguagesData> languages;
  LocalizationDictionary localizationDictionary;
  TextAssetPtr jsonFile;

  // Rebuilds the run-time maps from the stored lists of the asset file.
  void OnAfterLoad() override;
  // Fills the stored lists of both dictionaries from the maps (before the asset is written).
  void OnBeforeSerialize();

  // Every "\n" (reverse solidus, n) in every text becomes a line feed.
  void Init();

  std::string GetLocalizedEntry(const std::string& tag, int32_t language) const;
  // In the first listed language (LCID 0 when none is listed).
  std::string GetLocalizedEntry(const std::string& tag) const;
  bool HasLocalizedEntry(const std::string& tag, int32_t language) const;
  bool LanguageExists(int32_t languageCode) const;
  std::optional<std::string> GetLanguageName(int32_t languageCode) const;
  std::string GetLanguageNameFullName(int32_t languageCode) const;
  // The listed language that matches the culture `languageCode` best: itself, else the first listed
  // language of the same ISO 639-1 code, else the first listed language (0 when none is listed).
  int32_t GetPrimaryLanguage(int32_t languageCode) const;
  // The next listed language, cyclic; the first for an unlisted id; the id itself when none is listed.
  int32_t GetNextLanguage(int32_t currentLanguageId) const;
  std::vector<std::string> GetAllTags() const;
  std::vector<std::string> GetLanguagesFullName() const;
  std::vector<std::string> GetLanguagesNames() const;
  std::vector<int32_t> GetLanguagesIds() const;

  // The JSON form of the whole table (two-space indented).
  std::string DictionaryToJson() const;
  // Replaces the table from jsonFile (nothing without one). Throws LocalizationImportError.
  void JsonToDictionary();

  Rows GetDataAsList() const;
  // Replaces the table from the row form and adds new languages; removes the header row from
  // `newData` once it has been read. Throws LocalizationImportError.
  void UpdateLocalizationDictionary(Rows& newData);
  // Reads the header row: the LCID of every language column, appending unlisted languages.
  std::vector<int32_t> UpdateLanguages(const Rows& newData);
  // Fills the table from data rows (no header); `languageData` are the LCIDs of the columns.
  void UpdateLocalizationDicationary(const Rows& newData, const std::vector<int32_t>& languageData);
  // "English ( 9 )" gives "English " and 9. Throws LocalizationImportError when the id is not a
  // decimal 32-bit integer.
  static std::string GetLanguageSplit(const std::string& stringHeader, int32_t& languageCode);

  const std::string& SpreadSheetId() const { return spreadSheetID; }
  void SetSpreadsheetId(std::string id) { spreadSheetID = std::move(id); }

 private:
  const LanguagesData* FindLanguage(int32_t id) const;
};

}  // namespace kitout
