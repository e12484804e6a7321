#pragma once
// SystemLanguageCustom: languages by LCID, and SetLocalizationLanguage, a component that reports
// which of them a number names (it changes no setting).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/engine/Component.h"

namespace kitout {

enum class SystemLanguageCustom : int32_t {
  Afrikaans = 54, Arabic = 1, Basque = 45, Belarusian = 35, Bulgarian = 2, Catalan = 3, Chinese = 30724,
  Czech = 5, Danish = 6, Dutch = 19, English = 9, Estonian = 37, Faroese = 56, Finnish = 11, French = 12,
  German = 7, Greek = 8, Hebrew = 13, Hungarian = 14, Icelandic = 15, Indonesian = 33, Italian = 16,
  Japanese = 17, Korean = 18, Latvian = 38, Lithuanian = 39, Norwegian = 20, Polish = 21, Portuguese = 22,
  Romanian = 24, Russian = 25, SerboCroatian = 26, Slovak = 27, Slovenian = 36, Spanish = 10, Swedish = 29,
  Thai = 30, Turkish = 31, Ukrainian = 34, Vietnamese = 42, ChineseSimplified = 4, ChineseTraditional = 1028,
  Unknown = 0, Malay = 62,
};

// Every member with its name, in declaration order.
std::span<const std::pair<const char*, SystemLanguageCustom>> SystemLanguageCustomMembers();
// The member's name ("Spanish" for 10); none when the number is not a member.
std::optional<std::string> SystemLanguageCustomName(int32_t value);

class SetLocalizationLanguage : public Component {
 public:
  // Logs "Trying to set language {0}" and, for a member, "Setting language to {0}" with its name.
  void SetLanguage(int32_t language);
};

}  // namespace kitout
