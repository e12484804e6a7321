#pragma once
// The tags that code names directly; every other tag is designer data (LocalizationTagId values).
namespace kitout {

struct LocalizationTags {
  static constexpr const char* MilitaryStartText = "military.start.text";
  static constexpr const char* NativepopupTitleText = "nativepopup.title.text";
  static constexpr const char* NativepopupMiddledescriptionText = "nativepopup.middledescription.text";
  static constexpr const char* NativepopupButton1settingsText = "nativepopup.button1settings.text";
  static constexpr const char* NativepopupButton2settingsText = "nativepopup.button2settings.text";
  static constexpr const char* FreecoinsTitleText = "freecoins.title.text";
  static constexpr const char* ButtonGetText = "button.get.text";
};

}  // namespace kitout
