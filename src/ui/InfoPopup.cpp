/*
 * Builds a one-button pop-up request on top of the PopupData defaults and hands it to the pop-up
 * window. Building needs no window; the window is looked up on request and again on each tap.
 */
#include "ui/InfoPopup.h"

#include "platform/engine/Ref.h"
#include "ui/WindowManager.h"
#include "ui/WindowPopup.h"

namespace kitout {

PopupData InfoPopup::Make(const std::string& title, const std::string& description, const std::string& spriteName,
                          const std::string& buttonText, int32_t priority) {
  PopupData data = PopupData::Default();
  data.priority = priority;
  data.titleSettings.text = title;
  data.titleSettings.fontType = FontType::OdudaSemiBold;
  data.titleSettings.fontSize = 32;
  data.titleSettings.textAnchor = TextAlignment::Center;
  data.middleDescriptionSettings.text = description;
  data.middleDescriptionSettings.fontSize = 30;
  data.middleDescriptionSettings.color = Color{0.29f, 0.29f, 0.29f, 1.0f};
  data.imageSettings.spriteName = spriteName;
  data.imageSettings.imageWidth = 150.0f;
  data.imageSettings.imageHeight = 150.0f;
  // This replaces the whole button record, so the text and action must be set after it.
  data.button1Settings = PopupButton::Settings::BlueButtonWithoutShine();
  data.button1Settings.text = buttonText;
  // DefaultOk alone would only click; this one closes the pop-up that is shown when it is tapped.
  data.button1Settings.action = [] {
    // Looked up at tap time, so no window pointer is kept; without a window the tap closes
    // nothing.
    if (WindowPopup* w = WindowManager::GetWindow<WindowPopup>()) w->Close();
  };
  return data;
}

bool InfoPopup::Request(const PopupData& data) {
  WindowPopup* window = WindowManager::GetWindow<WindowPopup>();
  if (!window) return false;
  window->Init(data);
  return true;
}

}  // namespace kitout
