#pragma once
// LocalizationLanguageChangeUI: the language button. It shows the current language's name on the
// first rich text label of its object or children, and SetNextLanguage (wired to the button's click)
// moves to the next listed language, cyclically, making it the current one.
#include "localization/LocalizationData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RichText.h"

namespace kitout {

class LocalizationLanguageChangeUI : public Component {
 public:
  Ref<RichText> currentLanguageText;
  LocalizationData::LocalizationLanguage currentLanguage;

  void SetNextLanguage();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowName();
};

}  // namespace kitout
