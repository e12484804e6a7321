#pragma once
// TextLocalized: a rich text label whose text is a localized string of the visual-scripting package
// (LocString). It follows the package's change notification (Localization::eventOnChange), which
// the localization manager raises on every language change, so it shows the current language's text.
#include <string>

#include "platform/script/LocalizedString.h"
#include "platform/ui/RichText.h"

namespace kitout {

class TextLocalized : public RichText {
 public:
  LocString locString{"My Text..."};
  bool exitingApplication = false;

  void ChangeKey(std::string textKey);
  // The label's text becomes the string's localized text (nothing for an empty key).
  void UpdateText();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override { exitingApplication = true; }

 private:
  void Subscribe();
  void Unsubscribe();
};

}  // namespace kitout
