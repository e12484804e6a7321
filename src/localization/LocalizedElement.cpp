/*
 * Fetches a tag's text from the manager and hands it to the virtual SetText, so the format variant
 * can alter the text and still share WriteText.
 */
#include "localization/LocalizedElement.h"

#include "localization/CompositeFormat.h"
#include "localization/LocalizationManager.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace kitout {

void LocalizedElement::Start() {
  mStarted = true;
  UpdateLanguage();
}

void LocalizedElement::OnEnable() {
  // Before Start has run, enabling does nothing; Start makes the first display itself.
  if (!mStarted) return;
  if (LocalizationManager* manager = LocalizationManager::Instance()) manager->LocalizationLanguage();
  UpdateLanguage();
}

void LocalizedElement::UpdateLanguage() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (!manager) return;
  const int32_t language = manager->LocalizationLanguage();
  // mLanguage starts at 0, so with language 9 the first call writes the text and a second one
  // returns here.
  if (language == mLanguage) return;
  SetText(manager->GetLocalizedEntry(key.tagId));
  mLanguage = language;
}

void LocalizedElement::SetText(const std::string& text) { WriteText(text); }

void LocalizedElement::WriteText(const std::string& text) {
  if (Text* plain = GetComponent<Text>()) plain->SetText(text);
  if (RichText* rich = GetComponent<RichText>()) rich->SetText(text);
}

void LocalizedElementFormat::SetText(const std::string& text) {
  // An unset variable inserts an empty string: "Level {0}" becomes "Level ".
  const std::string value = _targetVariableValue.IsSet() ? _targetVariableValue.Get(Owner()).ToText() : std::string();
  WriteText(FormatComposite(text, FormatItem{value}));
}

}  // namespace kitout
