/*
 * Answers text and language lookups from a two-level map (tag, then LCID, then text) and converts
 * the table to and from rows of cells. A lookup that misses falls back to the tag, the first
 * listed language or an empty optional instead of failing. A row import runs in a fixed order:
 * UpdateLanguages reads the header and extends the language list, the header is removed, and
 * UpdateLocalizationDicationary fills the cleared map, while a guard restores map and list if a
 * step throws.
 */
#include "localization/LocalizationData.h"

#include <charconv>

#include "localization/LocalizationImportGuard.h"
#include "localization/LocalizationManager.h"
#include "platform/engine/Log.h"

namespace kitout {

namespace {

std::string_view TrimSpace(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string LocalizationData::LocalizationTagId::LocalizedText() const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) return manager->GetLocalizedEntry(tagId);
  return tagId;
}

// Without a manager the data asset is asked directly, so a picked language can still show its
// name.
std::optional<std::string> LocalizationData::LocalizationLanguage::Name() const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) return manager->GetLanguageName(id);
  if (const LocalizationData* data = LocalizationData::Instance()) return data->GetLanguageName(id);
  return std::nullopt;
}

std::string LocalizationData::LocalizationLanguage::FullName() const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) return manager->GetLanguageNameFullName(id);
  if (const LocalizationData* data = LocalizationData::Instance()) return data->GetLanguageNameFullName(id);
  return LanguagesData{}.FullName();
}

void LocalizationData::LocalizationLanguage::Set() const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) manager->SetLocalizationLanguage(id);
}

void LocalizationData::OnAfterLoad() {
  // The texts of each tag are stored inside the outer lists, so they are rebuilt first.
  for (IntStringDictionary& texts : localizationDictionary.values) texts.OnAfterDeserialize();
  localizationDictionary.OnAfterDeserialize();
}

void LocalizationData::OnBeforeSerialize() {
  for (auto& [tag, texts] : localizationDictionary.dictionary) texts.OnBeforeSerialize();
  localizationDictionary.OnBeforeSerialize();
}

// Changes the run-time maps, not the stored lists. The scan has no escape for the reverse solidus
// itself: two of them before an n give one reverse solidus and a line feed. A second run finds
// nothing left to replace.
void LocalizationData::Init() {
  for (auto& [tag, texts] : localizationDictionary.dictionary) {
    for (auto& [language, text] : texts.dictionary) {
      std::string out;
      out.reserve(text.size());
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
          out.push_back('\n');
          ++i;
        } else {
          out.push_back(text[i]);
        }
      }
      text = std::move(out);
    }
  }
}

// A missing tag and a missing language both give the tag back, so a caller that must tell a gap
// from a text asks HasLocalizedEntry. A stored empty text counts as present and comes back empty.
std::string LocalizationData::GetLocalizedEntry(const std::string& tag, int32_t language) const {
  auto entry = localizationDictionary.dictionary.find(tag);
  if (entry == localizationDictionary.dictionary.end()) return tag;
  auto text = entry->second.dictionary.find(language);
  return text == entry->second.dictionary.end() ? tag : text->second;
}

std::string LocalizationData::GetLocalizedEntry(const std::string& tag) const {
  return GetLocalizedEntry(tag, languages.empty() ? 0 : languages.front().Id);
}

bool LocalizationData::HasLocalizedEntry(const std::string& tag, int32_t language) const {
  auto entry = localizationDictionary.dictionary.find(tag);
  return entry != localizationDictionary.dictionary.end() && entry->second.dictionary.contains(language);
}

// The pointer leads into `languages` and holds only until that vector changes, as when
// UpdateLanguages appends to it.
const LanguagesData* LocalizationData::FindLanguage(int32_t id) const {
  for (const LanguagesData& l : languages)
    if (l.Id == id) return &l;
  return nullptr;
}

bool LocalizationData::LanguageExists(int32_t languageCode) const { return FindLanguage(languageCode) != nullptr; }

std::optional<std::string> LocalizationData::GetLanguageName(int32_t languageCode) const {
  if (const LanguagesData* l = FindLanguage(languageCode)) return l->Name;
  return std::nullopt;
}

std::string LocalizationData::GetLanguageNameFullName(int32_t languageCode) const {
  const LanguagesData* l = FindLanguage(languageCode);
  return l ? l->FullName() : LanguagesData{}.FullName();
}

// With English (9) and Spanish (10) listed, 1033 (English, United States) is not listed itself but
// shares the code "en" with 9, so the result is 9.
int32_t LocalizationData::GetPrimaryLanguage(int32_t languageCode) const {
  if (LanguageExists(languageCode)) return languageCode;
  const std::string iso = CultureInfo::TwoLetterISOLanguageNameOf(languageCode);
  // An empty code is not compared, since it would match any listed language whose code is empty
  // too.
  if (!iso.empty()) {
    for (const LanguagesData& l : languages)
      if (CultureInfo::TwoLetterISOLanguageNameOf(l.Id) == iso) return l.Id;
  }
  return languages.empty() ? 0 : languages.front().Id;
}

int32_t LocalizationData::GetNextLanguage(int32_t currentLanguageId) const {
  if (languages.empty()) return currentLanguageId;
  // The modulo wraps the last entry to the first: with three languages, index 2 leads to (2 + 1) %
  // 3 = 0.
  for (size_t i = 0; i < languages.size(); ++i)
    if (languages[i].Id == currentLanguageId) return languages[(i + 1) % languages.size()].Id;
  return languages.front().Id;
}

std::vector<std::string> LocalizationData::GetAllTags() const {
  std::vector<std::string> out;
  out.reserve(localizationDictionary.dictionary.size());
  for (const auto& [tag, texts] : localizationDictionary.dictionary) out.push_back(tag);
  return out;
}

std::vector<std::string> LocalizationData::GetLanguagesFullName() const {
  std::vector<std::string> out;
  for (const LanguagesData& l : languages) out.push_back(l.FullName());
  return out;
}

std::vector<std::string> LocalizationData::GetLanguagesNames() const {
  std::vector<std::string> out;
  for (const LanguagesData& l : languages) out.push_back(l.Name);
  return out;
}

std::vector<int32_t> LocalizationData::GetLanguagesIds() const {
  std::vector<int32_t> out;
  for (const LanguagesData& l : languages) out.push_back(l.Id);
  return out;
}

LocalizationData::Rows LocalizationData::GetDataAsList() const {
  Rows rows;
  rows.reserve(localizationDictionary.dictionary.size() + 1);
  Row header{Tags};
  // The header uses full names because UpdateLanguages recognises a language column by the
  // parenthesis in its cell.
  for (const LanguagesData& l : languages) header.push_back(l.FullName());
  rows.push_back(std::move(header));
  for (const auto& [tag, texts] : localizationDictionary.dictionary) {
    Row row{tag};
    for (const auto& [language, text] : texts.dictionary) row.push_back(text);
    rows.push_back(std::move(row));
  }
  return rows;
}

// A header without data rows changes nothing, so an empty sheet cannot wipe the table. Languages
// already listed stay listed even if the header lacks them.
void LocalizationData::UpdateLocalizationDictionary(Rows& newData) {
  if (newData.size() < 2) {
    Log::Info("No data to pull");
    return;
  }
  // The guard copies the table, so it must exist before the map is cleared.
  LocalizationImportGuard guard(*this);
  localizationDictionary.dictionary.clear();
  const std::vector<int32_t> languageIds = UpdateLanguages(newData);
  newData.erase(newData.begin());
  UpdateLocalizationDicationary(newData, languageIds);
  // The stored lists are refreshed before the commit, so a failure here still rolls the map and
  // the languages back.
  OnBeforeSerialize();
  guard.Commit();
}

std::vector<int32_t> LocalizationData::UpdateLanguages(const Rows& newData) {
  std::vector<int32_t> ids;
  if (newData.empty()) return ids;
  const Row& header = newData.front();
  for (size_t column = 0; column < header.size(); ++column) {
    const std::string& cell = header[column];
    // Skips the tag column and any other column whose header has no parenthesis; such a column
    // adds no id.
    if (cell.find('(') == std::string::npos) continue;
    int32_t id = 0;
    std::string name;
    try {
      name = GetLanguageSplit(cell, id);
    } catch (const LocalizationImportError& e) {
      // Rethrown to add the 1-based column; row 0 is the header.
      throw LocalizationImportError(std::string(e.what()) + " (column " + std::to_string(column + 1) + ")", 0);
    }
    for (int32_t seen : ids)
      if (seen == id)
        throw LocalizationImportError("the language " + std::to_string(id) + " occurs twice in the header (column " +
                                          std::to_string(column + 1) + ")",
                                      0);
    // The id alone decides whether a language is new, so a different name in the header does not
    // rename a listed one.
    if (!LanguageExists(id)) languages.push_back(LanguagesData{id, std::string(TrimSpace(name))});
    ids.push_back(id);
  }
  return ids;
}

// Expects the tag in cell 0 and the text for languageData[i] in cell i + 1, so the language
// columns must follow the tag column without a gap.
void LocalizationData::UpdateLocalizationDicationary(const Rows& newData, const std::vector<int32_t>& languageData) {
  for (size_t r = 0; r < newData.size(); ++r) {
    const Row& row = newData[r];
    // A row needs the tag and one cell per language: with two languages, fewer than three cells
    // skip the row. Extra cells are ignored.
    if (row.size() < 1 + languageData.size()) {
      Log::Info("not importing");
      continue;
    }
    IntStringDictionary texts = IntStringDictionary::New();
    for (size_t i = 0; i < languageData.size(); ++i) texts.dictionary.insert_or_assign(languageData[i], row[i + 1]);
    // The header is already gone from newData, so r + 1 gives the row counted with the header as
    // row 0.
    if (!localizationDictionary.dictionary.try_emplace(row[0], std::move(texts)).second)
      throw LocalizationImportError("the tag '" + row[0] + "' occurs twice", static_cast<int>(r + 1));
  }
}

std::string LocalizationData::GetLanguageSplit(const std::string& stringHeader, int32_t& languageCode) {
  const size_t open = stringHeader.find('(');
  if (open == std::string::npos) throw LocalizationImportError("'" + stringHeader + "' is not a language header");
  const size_t next = stringHeader.find('(', open + 1);
  // The id is taken from the first parenthesis and ends at a second one, if there is one. For
  // "English ( 9 )" this gives " 9 )", which loses its bracket and is trimmed to "9".
  std::string idText = stringHeader.substr(open + 1, next == std::string::npos ? std::string::npos : next - open - 1);
  std::erase(idText, ')');
  const std::string_view digits = TrimSpace(idText);
  int32_t id = 0;
  const char* begin = digits.data();
  const char* end = digits.data() + digits.size();
  // from_chars does not accept a leading plus sign, so it is stepped over here.
  if (!digits.empty() && *begin == '+') ++begin;
  const auto [stop, ec] = std::from_chars(begin, end, id);
  // Trailing characters and values beyond 32 bits are refused as well; languageCode is written
  // only after this check.
  if (digits.empty() || begin == end || ec != std::errc() || stop != end)
    throw LocalizationImportError("the language header '" + stringHeader + "' has no decimal id");
  languageCode = id;
  return stringHeader.substr(0, open);
}

}  // namespace kitout
