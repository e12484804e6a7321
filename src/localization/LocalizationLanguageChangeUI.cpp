/*
 * Keeps a label in step with the chosen language. OnEnable copies the manager's language into
 * currentLanguage, SetNextLanguage advances from that copy and passes it back through the manager,
 * and both end by rewriting the label.
 */
#include "localization/LocalizationLanguageChangeUI.h"

#include "localization/LocalizationManager.h"

namespace kitout {

void LocalizationLanguageChangeUI::Awake() {
  if (!currentLanguageText) currentLanguageText = GetComponentInChildren<RichText>(true);
}

void LocalizationLanguageChangeUI::OnEnable() {
  if (LocalizationManager* manager = LocalizationManager::Instance()) currentLanguage.id = manager->LocalizationLanguage();
  ShowName();
}

void LocalizationLanguageChangeUI::SetNextLanguage() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (!manager) return;
  currentLanguage.id = manager->GetNextLanguage(currentLanguage.id);
  currentLanguage.Set();
  ShowName();
}

// An id that is not listed has no name and leaves the label blank.
void LocalizationLanguageChangeUI::ShowName() {
  if (RichText* label = currentLanguageText.Get()) label->SetText(currentLanguage.Name().value_or(std::string()));
}

}  // namespace kitout
