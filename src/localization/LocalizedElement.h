#pragma once
// LocalizedElement: shows the text of one tag, in the current language, on its object's plain text
// label and its rich text label (both when both exist). It re-displays only when the language
// differs from the one it last showed (mLanguage), so elements that were inactive during a change
// catch up when they are enabled again. The manager re-displays every active element on a change.
//
// LocalizedElementFormat inserts the text of a variable (a global one by default) as item {0} of the
// localized text ("Level {0}"); the value is inserted as text, so number formats inside the item
// have no effect.
#include <cstdint>
#include <string>

#include "localization/LocalizationData.h"
#include "platform/engine/Component.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class LocalizedElement : public Component {
 public:
  LocalizationData::LocalizationTagId key;
  bool mStarted = false;
  int32_t mLanguage = 0;

  // Re-displays when the current language differs from mLanguage (nothing without a manager).
  void UpdateLanguage();
  virtual void SetText(const std::string& text);

 protected:
  void Start() override;
  void OnEnable() override;
  // Writes to the plain and the rich text label of the object.
  void WriteText(const std::string& text);
};

class LocalizedElementFormat : public LocalizedElement {
 public:
  VariableReference _targetVariableValue;

  void SetText(const std::string& text) override;
};

}  // namespace kitout
