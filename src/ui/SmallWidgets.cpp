/*
 * Finds font assets by comparing their names with the text of an enum value, and attaches click
 * sounds to buttons. The sound hook-up runs as a routine started in Awake and covers inactive
 * children too.
 */
#include "platform/engine/EngineAll.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/ButtonsSoundController.h"
#include "ui/FontManager.h"

namespace kitout {

std::string_view FontTypeName(FontType fontType) {
  switch (fontType) {
    case FontType::OdudaBold: return "OdudaBold";
    case FontType::OdudaRegular: return "OdudaRegular";
    case FontType::OdudaSemiBold: return "OdudaSemiBold";
  }
  // Reached for a value outside the enum; GetFont takes the empty name as "no font" and returns
  // nullptr without searching.
  return {};
}

FontAssetPtr FontManager::GetFont(FontType fontType) const {
  const std::string_view name = FontTypeName(fontType);
  if (name.empty()) return nullptr;
  for (const FontAssetPtr& font : fonts)
    if (font && font->Name() == name) return font;
  return nullptr;
}

void ButtonsSoundController::Awake() { StartRoutine(HookButtons()); }

Routine ButtonsSoundController::HookButtons() {
  // The wait lets Awake methods of the same frame finish first; one that clears a button's
  // listeners, as ButtonOpenPopupUIFreeCoins does, would otherwise remove the sound handler.
  co_await EndOfFrame();
  _audioClipName = "UI";
  for (Button* button : GetComponentsInChildren<Button>(true))
    button->OnClick().AddListener(this, &ButtonsSoundController::PlayButtonSound);
  for (Toggle* toggle : GetComponentsInChildren<Toggle>(true)) toggle->OnValueChanged().AddListener(this, [](bool) {});
}

}  // namespace kitout
