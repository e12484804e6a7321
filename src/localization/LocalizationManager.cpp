/*
 * Holds the current language and serves the table in it. The choice lives in the key-value store,
 * or in a member while there is no store, and is first derived from the system culture. Table
 * lookups go through Data(), which finds the asset on demand, and have a fallback when it is
 * absent. A change is saved first, then announced by the event, then pushed to elements, package
 * strings and the event bus.
 */
#include "localization/LocalizationManager.h"

#include <cmath>
#include <memory>

#include "core/Constants.h"
#include "core/EventManager.h"
#include "localization/CompositeFormat.h"
#include "localization/LocalizedElement.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Find.h"
#include "platform/script/LocalizedString.h"
#include "platform/services/CultureInfo.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {

namespace {

// The package's localized strings read the game's table in the current language.
class LocalizationTableSource final : public LocalizedTextSource {
 public:
  std::optional<std::string> Find(std::string_view key) const override {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return std::nullopt;
    const std::string tag(key);
    // Checked first because GetLocalizedEntry answers a gap with the tag itself, which would pass
    // for a found text.
    if (!manager->HasLocalizedEntry(tag)) return std::nullopt;
    return manager->GetLocalizedEntry(tag);
  }
};

KeyValueStore* Store() {
  StorageSystem* storage = StorageSystem::Current();
  return storage ? &storage->Store() : nullptr;
}

}  // namespace

// The texts are unescaped before the source is installed, so package strings do not read raw "\n"
// pairs.
void LocalizationManager::Awake() {
  if (LocalizationData* data = Data()) data->Init();
  Localization::Current().SetSource(std::make_shared<LocalizationTableSource>());
  languageChangedEvent.Invoke(LocalizationLanguage());
}

LocalizationData* LocalizationManager::Data() {
  if (!_localizationData) _localizationData = LocalizationData::Instance();
  return _localizationData.Get();
}

// Reading can write: when no language is kept yet, the native one is saved and announced.
int32_t LocalizationManager::LocalizationLanguage() {
  KeyValueStore* store = Store();
  if (store && store->HasKey(Constants::UserKeys::UserLanguage))
    return store->GetInt(Constants::UserKeys::UserLanguage);
  if (!store && m_languageWithoutStore) return *m_languageWithoutStore;
  const int32_t native = NativeLanguage();
  if (store) store->SetInt(Constants::UserKeys::UserLanguage, native);
  else m_languageWithoutStore = native;
  // Raised after saving, so a listener that asks for the language again gets the kept value
  // instead of starting this derivation anew.
  languageChangedEvent.Invoke(native);
  return native;
}

// Setting the language already in use raises no event and refreshes nothing.
void LocalizationManager::SetLocalizationLanguage(int32_t value) {
  if (LocalizationLanguage() == value) return;
  if (KeyValueStore* store = Store()) store->SetInt(Constants::UserKeys::UserLanguage, value);
  else m_languageWithoutStore = value;
  languageChangedEvent.Invoke(value);
  RefreshLocalizedElements();
}

int32_t LocalizationManager::NativeLanguage() { return GetPrimaryLanguage(CultureInfo::CurrentUICultureLcid()); }

std::string LocalizationManager::GetLocalizedEntry(const std::string& tag) {
  LocalizationData* data = Data();
  return data ? data->GetLocalizedEntry(tag, LocalizationLanguage()) : tag;
}

bool LocalizationManager::HasLocalizedEntry(const std::string& tag) {
  LocalizationData* data = Data();
  return data && data->HasLocalizedEntry(tag, LocalizationLanguage());
}

int32_t LocalizationManager::GetPrimaryLanguage(int32_t languageCode) {
  LocalizationData* data = Data();
  return data ? data->GetPrimaryLanguage(languageCode) : 0;
}

int32_t LocalizationManager::GetNextLanguage(int32_t currentLanguageId) {
  LocalizationData* data = Data();
  return data ? data->GetNextLanguage(currentLanguageId) : currentLanguageId;
}

std::optional<std::string> LocalizationManager::GetLanguageName(int32_t languageCode) {
  LocalizationData* data = Data();
  return data ? data->GetLanguageName(languageCode) : std::nullopt;
}

std::string LocalizationManager::GetLanguageNameFullName(int32_t languageCode) {
  LocalizationData* data = Data();
  return data ? data->GetLanguageNameFullName(languageCode) : LanguagesData{}.FullName();
}

std::vector<std::string> LocalizationManager::GetLanguages() {
  LocalizationData* data = Data();
  return data ? data->GetLanguagesNames() : std::vector<std::string>{};
}

// Takes a position in the language list, not an LCID: with 9 and 10 listed, index 1 selects 10.
void LocalizationManager::SetLanguage(int32_t index) {
  LocalizationData* data = Data();
  KITOUT_ASSERT(data && index >= 0 && static_cast<size_t>(index) < data->languages.size(),
                "SetLanguage: index out of range of the language list");
  SetLocalizationLanguage(data->languages[static_cast<size_t>(index)].Id);
}

void LocalizationManager::RefreshLocalizedElements() {
  // Inactive or disabled elements are passed over, so this call does not update their text.
  for (LocalizedElement* element : FindObjectsOfType<LocalizedElement>())
    if (element->IsActiveAndEnabled()) element->UpdateLanguage();
  Localization::Current().NotifyChanged();
  if (EventManager* bus = EventManager::Instance()) bus->RaiseEvent(_raisedEvent);
}

// Gives only the suffix, except that zero and negative numbers come back as their own digits.
// Languages other than esES get the English endings.
std::string LocalizationManager::GetLocalizedOrdinalSufix(int32_t number) {
  if (number <= 0) return std::to_string(number);
  const int32_t r100 = number % 100;
  const int32_t r10 = number % 10;
  // 1, 3, 21 and 23 give "er", while 11 and 13 give "o".
  if (LocalizationLanguage() == esES) return (r10 == 1 || r10 == 3) && r100 != 11 && r100 != 13 ? "er" : "o";
  // The teens are tested on the last two digits before the last digit counts: 112 gives "th", 122
  // gives "nd".
  if (r100 == 11 || r100 == 12 || r100 == 13) return "th";
  return r10 == 1 ? "st" : r10 == 2 ? "nd" : r10 == 3 ? "rd" : "th";
}

// Minutes are not carried into hours: 3675.25 splits into 61 minutes, 15.25 seconds and 25
// hundredths.
std::string LocalizationManager::GetFormatedTime(float time) {
  const float minutes = std::floor(time / 60.0f);
  const float seconds = std::fmod(time, 60.0f);
  const float hundredths = std::fmod(time * 100.0f, 100.0f);
  return FormatNumberPattern(minutes, "00") + ":" + FormatNumberPattern(seconds, "00") + "." +
         FormatNumberPattern(hundredths, "00");
}

}  // namespace kitout
