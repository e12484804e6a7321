#pragma once
// The localization actions of the visual-scripting package:
//   ActionSetLocalizedTextWithTag         fills a rich text label with a tag's text in the current
//                                         language, the variable's value inserted as item {0} (a
//                                         Number as a number, so "{0:N0}" formats it; others as text)
//   ActionChangeLanguageToSystemLanguage  logs every culture the platform knows, one line each
//                                         ("English  9"), as one info message; changes nothing
// Both finish in their instant step.
#include "localization/LocalizationData.h"
#include "platform/engine/Ref.h"
#include "platform/script/Action.h"
#include "platform/script/VariableReference.h"
#include "platform/ui/RichText.h"

namespace kitout {

struct ActionSetLocalizedTextWithTag : IAction {
  Ref<RichText> _richText;
  LocalizationData::LocalizationTagId _targetKey;
  VariableReference variable;

  bool InstantExecute(ActionContext& context) override;
  Routine Execute(ActionContext& context) override;
};

struct ActionChangeLanguageToSystemLanguage : IAction {
  bool InstantExecute(ActionContext& context) override;
  Routine Execute(ActionContext& context) override;
};

}  // namespace kitout
