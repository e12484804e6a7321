#pragma once
// LocalizationManager: the player's current language and text look-ups in it. A lazily found
// singleton component (one per scene that shows localized texts).
//
// The current language lives only in the key-value store under "UserLanguage" (an LCID), read on
// every use; the first read stores the device's language (NativeLanguage). Writing another language
// stores it, invokes languageChangedEvent, re-displays every active LocalizedElement, notifies the
// visual-scripting package's localized strings (their source is this table while a manager exists)
// and raises "OnLocalizationChangedEvent" on the event bus, all within the call, so every visible
// text changes in the same frame. A run without storage keeps the language in the manager instead.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseEvent.h"
#include "core/LazySingleton.h"
#include "localization/LocalizationData.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Ref.h"

namespace kitout {

// Designer-wired callbacks that receive a language id.
using IntSignal = CallbackList<int32_t>;

class LocalizationManager : public LazySingleton<LocalizationManager> {
 public:
  struct Events {
    static constexpr const char* OnLocalizationChangedEvent = "OnLocalizationChangedEvent";
  };

  static constexpr int32_t enUS = 9;
  static constexpr int32_t esES = 10;

  IntSignal languageChangedEvent;

  int32_t LocalizationLanguage();
  void SetLocalizationLanguage(int32_t value);
  // GetPrimaryLanguage of the device's interface culture.
  int32_t NativeLanguage();
  // The table (the singleton asset, taken on first use); nullptr when the content has none.
  LocalizationData* Data();

  std::string GetLocalizedEntry(const std::string& tag);
  bool HasLocalizedEntry(const std::string& tag);
  int32_t GetPrimaryLanguage(int32_t languageCode);
  int32_t GetNextLanguage(int32_t currentLanguageId);
  std::optional<std::string> GetLanguageName(int32_t languageCode);
  std::string GetLanguageNameFullName(int32_t languageCode);
  std::vector<std::string> GetLanguages();
  // The language at that list position; a position outside the list is a programming error.
  void SetLanguage(int32_t index);
  void RefreshLocalizedElements();

  // "st", "nd", "rd", "th" (Spanish: "er", "o"); the number itself for 0 and below.
  std::string GetLocalizedOrdinalSufix(int32_t number);
  // "mm:ss.hh"; seconds and hundredths are rounded on their own (59.996 gives "00:60.100").
  static std::string GetFormatedTime(float time);

 protected:
  void Awake() override;

 private:
  Ref<LocalizationData> _localizationData;
  BaseEvent _raisedEvent{Events::OnLocalizationChangedEvent};
  std::optional<int32_t> m_languageWithoutStore;
};

}  // namespace kitout
