/*
 * Describes the localization types to a TypeRegistry under string names: the records, the table
 * asset, the components, an enum and the actions. The strings are independent of the C++
 * identifiers, so renaming a member leaves its registered name unchanged, while editing a string
 * changes the name itself. A type that extends another names its parent as the second template
 * argument. The function keeps no state; everything goes into the registry it is given.
 */
#include "localization/LocalizationRegistration.h"

#include "localization/LocalizationActions.h"
#include "localization/LocalizationData.h"
#include "localization/LocalizationLanguageChangeUI.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedElement.h"
#include "localization/SystemLanguageCustom.h"
#include "localization/TextLocalized.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterLocalizationTypes(TypeRegistry& r) {
  using Data = LocalizationData;
  r.Record<LanguagesData>("LanguagesData")
      .Field("Id", &LanguagesData::Id)
      .Field("Name", &LanguagesData::Name)
      .Property("FullName", &LanguagesData::FullName);
  r.Record<Data::LocalizationTagId>("LocalizationTagId")
      .Field("tagId", &Data::LocalizationTagId::tagId)
      .Property("LocalizedText", &Data::LocalizationTagId::LocalizedText);
  r.Record<Data::LocalizationLanguage>("LocalizationLanguage")
      .Field("id", &Data::LocalizationLanguage::id)
      .Property("FullName", &Data::LocalizationLanguage::FullName);
  r.Class<Data, DataAsset>("LocalizationData")
      .Field("spreadSheetID", &Data::spreadSheetID)
      .Field("languages", &Data::languages)
      .Field("localizationDictionary", &Data::localizationDictionary)
      .Field("jsonFile", &Data::jsonFile)
      .StaticValue("Instance", &Data::Instance);

  // Both setters take an int32_t, so swapping their bindings would still compile:
  // SetLocalizationLanguage expects a language id such as 10, SetLanguage a position in the
  // language list.
  r.Class<LocalizationManager>("LocalizationManager")
      .Field("languageChangedEvent", &LocalizationManager::languageChangedEvent)
      .Method("SetLocalizationLanguage", &LocalizationManager::SetLocalizationLanguage)
      .Method("SetLanguage", &LocalizationManager::SetLanguage)
      .Method("RefreshLocalizedElements", &LocalizationManager::RefreshLocalizedElements)
      .StaticValue("Instance", &LocalizationManager::Instance);
  // mStarted and mLanguage are public but left out, being run-time state. UpdateLanguage returns
  // early when mLanguage equals the current language, so a preset value could suppress the first
  // display.
  r.Class<LocalizedElement>("LocalizedElement")
      .Field("key", &LocalizedElement::key)
      .Method("UpdateLanguage", &LocalizedElement::UpdateLanguage);
  // Lists just the added field; key and UpdateLanguage are registered with the base above.
  r.Class<LocalizedElementFormat, LocalizedElement>("LocalizedElementFormat")
      .Field("_targetVariableValue", &LocalizedElementFormat::_targetVariableValue);
  r.Class<LocalizationLanguageChangeUI>("LocalizationLanguageChangeUI")
      .Field("currentLanguageText", &LocalizationLanguageChangeUI::currentLanguageText)
      .Field("currentLanguage", &LocalizationLanguageChangeUI::currentLanguage)
      .Method("SetNextLanguage", &LocalizationLanguageChangeUI::SetNextLanguage);
  r.Class<TextLocalized, RichText>("TextLocalized")
      .Field("locString", &TextLocalized::locString)
      .Method("ChangeKey", &TextLocalized::ChangeKey)
      .Method("UpdateText", &TextLocalized::UpdateText);

  auto languages = r.Enum<SystemLanguageCustom>("SystemLanguageCustom");
  // The names come from the table that SystemLanguageCustomName searches, so a language added
  // there is registered here too; one added to the enum alone is not.
  for (const auto& [name, value] : SystemLanguageCustomMembers()) languages.Member(name, value);
  r.Class<SetLocalizationLanguage>("SetLocalizationLanguage")
      .Method("SetLanguage", &SetLocalizationLanguage::SetLanguage);

  r.Record<ActionSetLocalizedTextWithTag, IAction>("ActionSetLocalizedTextWithTag")
      .Field("_richText", &ActionSetLocalizedTextWithTag::_richText)
      .Field("_targetKey", &ActionSetLocalizedTextWithTag::_targetKey)
      .Field("variable", &ActionSetLocalizedTextWithTag::variable);
  r.Record<ActionChangeLanguageToSystemLanguage, IAction>("ActionChangeLanguageToSystemLanguage");
}

}  // namespace kitout
