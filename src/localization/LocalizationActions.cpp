/*
 * Holds two actions whose instant and coroutine forms share one helper each, so both forms do the
 * same work. One looks up a localized text, fills in a variable and writes the result to a label;
 * the other writes the platform's culture list to the log.
 */
#include "localization/LocalizationActions.h"

#include "localization/CompositeFormat.h"
#include "localization/LocalizationManager.h"
#include "platform/engine/Log.h"
#include "platform/services/CultureInfo.h"

namespace kitout {

namespace {

void SetLocalizedText(ActionSetLocalizedTextWithTag& action, SceneObject* target) {
  RichText* label = action._richText.Get();
  if (!label) return;
  LocalizationManager* manager = LocalizationManager::Instance();
  // Without a manager the key itself serves as the text, so the label still shows something.
  const std::string format = manager ? manager->GetLocalizedEntry(action._targetKey.tagId) : action._targetKey.tagId;
  // With no variable set, "{0}" is replaced by nothing.
  FormatItem item{std::string()};
  if (action.variable.IsSet()) {
    // A number is passed on as a float so that a format such as "{0:F2}" takes effect; other types
    // go in as text.
    const Variable* v = action.variable.Find(action.variable.Holder(target));
    if (v && v->type == VariableType::Number) item = v->number;
    else item = action.variable.Get(target).ToText();  // reports a missing variable
  }
  label->SetText(FormatComposite(format, item));
}

void LogCultures() {
  std::string lines;
  for (const CultureInfo& culture : CultureInfo::GetCultures()) {
    if (!lines.empty()) lines.push_back('\n');
    lines += std::string(culture.EnglishName) + "  " + std::to_string(culture.LCID);
  }
  Log::Info(lines);
}

}  // namespace

bool ActionSetLocalizedTextWithTag::InstantExecute(ActionContext& context) {
  SetLocalizedText(*this, context.Target());
  return true;
}

Routine ActionSetLocalizedTextWithTag::Execute(ActionContext& context) {
  SetLocalizedText(*this, context.Target());
  co_return;
}

bool ActionChangeLanguageToSystemLanguage::InstantExecute(ActionContext& /*context*/) {
  LogCultures();
  return true;
}

Routine ActionChangeLanguageToSystemLanguage::Execute(ActionContext& /*context*/) {
  LogCultures();
  co_return;
}

}  // namespace kitout
