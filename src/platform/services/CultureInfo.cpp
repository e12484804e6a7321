/*
 * Finds cultures in one constant table, by number or by name, and works out which of them the
 * device uses. CurrentUICultureLcid picks a locale text from the environment and hands it to
 * LcidFromLocaleName, which tries the full name and then the language alone through the name
 * lookup. Both lookups scan the table from the top and return pointers into it, so the results
 * stay valid for the whole run and nobody frees them. No state changes here, and an unknown
 * culture is reported by nullptr, an empty text or kCustomUnspecified, depending on the method.
 */
#include "platform/services/CultureInfo.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace kitout {

namespace {

// The culture table: every language of the major app stores (Apple's and Google's listing languages)
// with its common regions, plus the languages the game's language list names. Neutral cultures first
// in each language, in LCID order of the neutral cultures.
constexpr CultureInfo kCultures[] = {
    {127, "", "Invariant Language (Invariant Country)", "iv", false},
    {1, "ar", "Arabic", "ar", true},
    {1025, "ar-SA", "Arabic (Saudi Arabia)", "ar", false},
    {3073, "ar-EG", "Arabic (Egypt)", "ar", false},
    {14337, "ar-AE", "Arabic (United Arab Emirates)", "ar", false},
    {2, "bg", "Bulgarian", "bg", true},
    {1026, "bg-BG", "Bulgarian (Bulgaria)", "bg", false},
    {3, "ca", "Catalan", "ca", true},
    {1027, "ca-ES", "Catalan (Spain)", "ca", false},
    {4, "zh-Hans", "Chinese (Simplified)", "zh", true},
    {30724, "zh", "Chinese", "zh", true},
    {31748, "zh-Hant", "Chinese (Traditional)", "zh", true},
    {2052, "zh-CN", "Chinese (Simplified, China)", "zh", false},
    {4100, "zh-SG", "Chinese (Simplified, Singapore)", "zh", false},
    {1028, "zh-TW", "Chinese (Traditional, Taiwan)", "zh", false},
    {3076, "zh-HK", "Chinese (Traditional, Hong Kong SAR)", "zh", false},
    {5, "cs", "Czech", "cs", true},
    {1029, "cs-CZ", "Czech (Czechia)", "cs", false},
    {6, "da", "Danish", "da", true},
    {1030, "da-DK", "Danish (Denmark)", "da", false},
    {7, "de", "German", "de", true},
    {1031, "de-DE", "German (Germany)", "de", false},
    {3079, "de-AT", "German (Austria)", "de", false},
    {2055, "de-CH", "German (Switzerland)", "de", false},
    {8, "el", "Greek", "el", true},
    {1032, "el-GR", "Greek (Greece)", "el", false},
    {9, "en", "English", "en", true},
    {1033, "en-US", "English (United States)", "en", false},
    {2057, "en-GB", "English (United Kingdom)", "en", false},
    {3081, "en-AU", "English (Australia)", "en", false},
    {4105, "en-CA", "English (Canada)", "en", false},
    {5129, "en-NZ", "English (New Zealand)", "en", false},
    {6153, "en-IE", "English (Ireland)", "en", false},
    {7177, "en-ZA", "English (South Africa)", "en", false},
    {16393, "en-IN", "English (India)", "en", false},
    {18441, "en-SG", "English (Singapore)", "en", false},
    {10, "es", "Spanish", "es", true},
    {3082, "es-ES", "Spanish (Spain)", "es", false},
    {1034, "es-ES_tradnl", "Spanish (Spain, Traditional Sort)", "es", false},
    {2058, "es-MX", "Spanish (Mexico)", "es", false},
    {11274, "es-AR", "Spanish (Argentina)", "es", false},
    {9226, "es-CO", "Spanish (Colombia)", "es", false},
    {13322, "es-CL", "Spanish (Chile)", "es", false},
    {10250, "es-PE", "Spanish (Peru)", "es", false},
    {21514, "es-US", "Spanish (United States)", "es", false},
    {11, "fi", "Finnish", "fi", true},
    {1035, "fi-FI", "Finnish (Finland)", "fi", false},
    {12, "fr", "French", "fr", true},
    {1036, "fr-FR", "French (France)", "fr", false},
    {3084, "fr-CA", "French (Canada)", "fr", false},
    {2060, "fr-BE", "French (Belgium)", "fr", false},
    {4108, "fr-CH", "French (Switzerland)", "fr", false},
    {13, "he", "Hebrew", "he", true},
    {1037, "he-IL", "Hebrew (Israel)", "he", false},
    {14, "hu", "Hungarian", "hu", true},
    {1038, "hu-HU", "Hungarian (Hungary)", "hu", false},
    {15, "is", "Icelandic", "is", true},
    {1039, "is-IS", "Icelandic (Iceland)", "is", false},
    {16, "it", "Italian", "it", true},
    {1040, "it-IT", "Italian (Italy)", "it", false},
    {17, "ja", "Japanese", "ja", true},
    {1041, "ja-JP", "Japanese (Japan)", "ja", false},
    {18, "ko", "Korean", "ko", true},
    {1042, "ko-KR", "Korean (Korea)", "ko", false},
    {19, "nl", "Dutch", "nl", true},
    {1043, "nl-NL", "Dutch (Netherlands)", "nl", false},
    {2067, "nl-BE", "Dutch (Belgium)", "nl", false},
    {20, "no", "Norwegian", "no", true},
    {31764, "nb", "Norwegian Bokm\xC3\xA5l", "nb", true},
    {30740, "nn", "Norwegian Nynorsk", "nn", true},
    {1044, "nb-NO", "Norwegian Bokm\xC3\xA5l (Norway)", "nb", false},
    {2068, "nn-NO", "Norwegian Nynorsk (Norway)", "nn", false},
    {21, "pl", "Polish", "pl", true},
    {1045, "pl-PL", "Polish (Poland)", "pl", false},
    {22, "pt", "Portuguese", "pt", true},
    {1046, "pt-BR", "Portuguese (Brazil)", "pt", false},
    {2070, "pt-PT", "Portuguese (Portugal)", "pt", false},
    {24, "ro", "Romanian", "ro", true},
    {1048, "ro-RO", "Romanian (Romania)", "ro", false},
    {25, "ru", "Russian", "ru", true},
    {1049, "ru-RU", "Russian (Russia)", "ru", false},
    {26, "hr", "Croatian", "hr", true},
    {1050, "hr-HR", "Croatian (Croatia)", "hr", false},
    {31770, "sr", "Serbian", "sr", true},
    {9242, "sr-Latn-RS", "Serbian (Latin, Serbia)", "sr", false},
    {10266, "sr-Cyrl-RS", "Serbian (Cyrillic, Serbia)", "sr", false},
    {27, "sk", "Slovak", "sk", true},
    {1051, "sk-SK", "Slovak (Slovakia)", "sk", false},
    {28, "sq", "Albanian", "sq", true},
    {1052, "sq-AL", "Albanian (Albania)", "sq", false},
    {29, "sv", "Swedish", "sv", true},
    {1053, "sv-SE", "Swedish (Sweden)", "sv", false},
    {30, "th", "Thai", "th", true},
    {1054, "th-TH", "Thai (Thailand)", "th", false},
    {31, "tr", "Turkish", "tr", true},
    {1055, "tr-TR", "Turkish (Turkey)", "tr", false},
    {32, "ur", "Urdu", "ur", true},
    {1056, "ur-PK", "Urdu (Pakistan)", "ur", false},
    {33, "id", "Indonesian", "id", true},
    {1057, "id-ID", "Indonesian (Indonesia)", "id", false},
    {34, "uk", "Ukrainian", "uk", true},
    {1058, "uk-UA", "Ukrainian (Ukraine)", "uk", false},
    {35, "be", "Belarusian", "be", true},
    {1059, "be-BY", "Belarusian (Belarus)", "be", false},
    {36, "sl", "Slovenian", "sl", true},
    {1060, "sl-SI", "Slovenian (Slovenia)", "sl", false},
    {37, "et", "Estonian", "et", true},
    {1061, "et-EE", "Estonian (Estonia)", "et", false},
    {38, "lv", "Latvian", "lv", true},
    {1062, "lv-LV", "Latvian (Latvia)", "lv", false},
    {39, "lt", "Lithuanian", "lt", true},
    {1063, "lt-LT", "Lithuanian (Lithuania)", "lt", false},
    {41, "fa", "Persian", "fa", true},
    {1065, "fa-IR", "Persian (Iran)", "fa", false},
    {42, "vi", "Vietnamese", "vi", true},
    {1066, "vi-VN", "Vietnamese (Vietnam)", "vi", false},
    {43, "hy", "Armenian", "hy", true},
    {1067, "hy-AM", "Armenian (Armenia)", "hy", false},
    {44, "az", "Azerbaijani", "az", true},
    {1068, "az-Latn-AZ", "Azerbaijani (Latin, Azerbaijan)", "az", false},
    {45, "eu", "Basque", "eu", true},
    {1069, "eu-ES", "Basque (Spain)", "eu", false},
    {47, "mk", "Macedonian", "mk", true},
    {1071, "mk-MK", "Macedonian (North Macedonia)", "mk", false},
    {53, "zu", "isiZulu", "zu", true},
    {1077, "zu-ZA", "isiZulu (South Africa)", "zu", false},
    {54, "af", "Afrikaans", "af", true},
    {1078, "af-ZA", "Afrikaans (South Africa)", "af", false},
    {55, "ka", "Georgian", "ka", true},
    {1079, "ka-GE", "Georgian (Georgia)", "ka", false},
    {56, "fo", "Faroese", "fo", true},
    {1080, "fo-FO", "Faroese (Faroe Islands)", "fo", false},
    {57, "hi", "Hindi", "hi", true},
    {1081, "hi-IN", "Hindi (India)", "hi", false},
    {62, "ms", "Malay", "ms", true},
    {1086, "ms-MY", "Malay (Malaysia)", "ms", false},
    {63, "kk", "Kazakh", "kk", true},
    {1087, "kk-KZ", "Kazakh (Kazakhstan)", "kk", false},
    {65, "sw", "Kiswahili", "sw", true},
    {1089, "sw-KE", "Kiswahili (Kenya)", "sw", false},
    {69, "bn", "Bangla", "bn", true},
    {2117, "bn-BD", "Bangla (Bangladesh)", "bn", false},
    {1093, "bn-IN", "Bangla (India)", "bn", false},
    {73, "ta", "Tamil", "ta", true},
    {1097, "ta-IN", "Tamil (India)", "ta", false},
    {74, "te", "Telugu", "te", true},
    {1098, "te-IN", "Telugu (India)", "te", false},
    {78, "mr", "Marathi", "mr", true},
    {1102, "mr-IN", "Marathi (India)", "mr", false},
    {86, "gl", "Galician", "gl", true},
    {1110, "gl-ES", "Galician (Spain)", "gl", false},
    {94, "am", "Amharic", "am", true},
    {1118, "am-ET", "Amharic (Ethiopia)", "am", false},
    {100, "fil", "Filipino", "fil", true},
    {1124, "fil-PH", "Filipino (Philippines)", "fil", false},
};

// Culture names compare without regard to case or to "-" against "_".
bool SameName(std::string_view a, std::string_view b) {
  // Equal lengths are required first, which also keeps b[i] in range below. There is no prefix
  // match: "es" and "es-ES" differ.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Both sides are brought to lower case with "-", so "es_es" equals "es-ES". The cast to
    // unsigned char is needed because std::tolower is undefined for negative values, which a plain
    // char holds for bytes above 127 where char is signed.
    char x = a[i] == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
    char y = b[i] == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Needs the exact number, with no fall back to the language: 1031 finds "de-DE", while
// kCustomUnspecified has no row and gives nullptr.
const CultureInfo* CultureInfo::GetCultureInfo(int32_t lcid) {
  for (const CultureInfo& c : kCultures)
    if (c.LCID == lcid) return &c;
  return nullptr;
}

// Compares whole names only, so "de-LU" gives nullptr although "de" is listed; falling back to the
// language is left to LcidFromLocaleName. An empty name matches the invariant culture, whose name
// is empty, so callers that do not want that row must rule it out.
const CultureInfo* CultureInfo::GetCultureInfo(std::string_view name) {
  for (const CultureInfo& c : kCultures)
    if (SameName(c.Name, name)) return &c;
  return nullptr;
}

// The span views the static table itself, without a copy. Its first entry is the invariant
// culture, which is not a language, so a caller listing languages has to skip it.
std::span<const CultureInfo> CultureInfo::GetCultures() { return kCultures; }

std::string CultureInfo::TwoLetterISOLanguageNameOf(int32_t lcid) {
  // The exact row has to be tried before the masked number, because the low bits alone can name
  // another language: 31770 is Serbian, but its low ten bits are 26, the number of Croatian.
  if (const CultureInfo* c = GetCultureInfo(lcid)) return c->TwoLetterISOLanguageName;
  // For example 4106 is not listed, but 4106 & 0x3FF is 10, the Spanish row, so the answer is
  // "es". For 4096 the low bits are 0, which no row has, and the result is empty.
  if (const CultureInfo* c = GetCultureInfo(lcid & 0x3FF)) return c->TwoLetterISOLanguageName;
  return {};
}

// Goes from the most exact reading to the least: "es_ES.UTF-8" becomes "es_ES" and finds 3082,
// "de_LU" is not listed and falls back to "de" with 7, and "xx_YY" ends as kCustomUnspecified.
int32_t CultureInfo::LcidFromLocaleName(std::string_view locale) {
  // language[_TERRITORY][.codeset][@modifier]
  const size_t end = locale.find_first_of(".@");
  // With no codeset or modifier `end` is npos, and substr then takes the whole text.
  std::string_view tag = locale.substr(0, end);
  // The test comes after the cut, so "C.UTF-8" counts as "C" and gives English too. The empty tag
  // has to leave here, as its name would match the invariant culture.
  if (tag.empty() || tag == "C" || tag == "POSIX") return kEnglish;
  // No separator has to be replaced first, since the name lookup treats "_" and "-" alike. A plain
  // language such as "fr" is also found here, with 12.
  if (const CultureInfo* c = GetCultureInfo(tag); c && c->LCID != 127) return c->LCID;
  // Cutting at the first separator also handles longer tags: "zh_Hans_CN" is not a listed name, so
  // it is read as "zh" and gives 30724, the general Chinese row. A tag with no separator stays
  // whole.
  const std::string_view language = tag.substr(0, tag.find_first_of("_-"));
  // A tag such as "_US" has no language part and goes straight on to the last return.
  if (!language.empty())
    if (const CultureInfo* c = GetCultureInfo(language); c && c->IsNeutralCulture) return c->LCID;
  // This number has no row in the table, so CurrentUICulture returns nullptr for such a locale and
  // its callers must expect that.
  return kCustomUnspecified;
}

// The order of the names matters, because LC_ALL overrides the other two and LANG is only the
// general default, as in POSIX.
int32_t CultureInfo::CurrentUICultureLcid(const EnvironmentLookup& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty `getenv` function selects the process environment. The std:: prefix is needed
    // because the parameter hides the C function of the same name.
    const char* value = getenv ? getenv(name) : std::getenv(name);
    // A variable set to an empty text counts as not set: with LC_ALL="" and LANG="de_AT.UTF-8" the
    // result is 3079. The first text found decides even if its language is unknown, so LC_ALL="xx"
    // gives kCustomUnspecified whatever LANG holds.
    if (value && *value) return LcidFromLocaleName(value);
  }
  // Reached when all three variables are unset or empty, which gives the same answer as the "C"
  // locale.
  return kEnglish;
}

}  // namespace kitout
