#pragma once
// CultureInfo: culture data by Windows language code identifier (LCID), from one table of our own
// (CultureInfo.cpp) covering the languages of the major app stores: the neutral culture of each
// language (9 English, 10 Spanish, ...) and its common regional cultures (1033 en-US, 3082 es-ES, ...).
//
// The device's interface culture comes from the process locale: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty, read as language[_TERRITORY][.codeset][@modifier]. "C", "POSIX" and
// no locale at all mean English (9). A language and territory the table knows give that regional
// culture, else the language's neutral culture; a language it does not know gives
// kCustomUnspecified (4096, the LCID Windows reports for cultures without one).
//
// The table is constant data; everything here may be called from any thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kitout {

struct CultureInfo {
  static constexpr int32_t kEnglish = 9;
  static constexpr int32_t kCustomUnspecified = 4096;

  int32_t LCID = 0;
  const char* Name = "";                      // "es-ES", "es", "zh-Hans"
  const char* EnglishName = "";               // "Spanish (Spain)"
  const char* TwoLetterISOLanguageName = "";  // "es"
  bool IsNeutralCulture = false;              // a language without a region

  // The culture of an LCID; nullptr when the table does not know it.
  static const CultureInfo* GetCultureInfo(int32_t lcid);
  // The culture named like "es-ES" or "es_es" (case and separator do not matter); nullptr when unknown.
  static const CultureInfo* GetCultureInfo(std::string_view name);
  // Every culture of the table, neutral and regional, in the table's order (by language).
  static std::span<const CultureInfo> GetCultures();

  // The ISO 639-1 code of an LCID's language; for an LCID the table does not list, that of its
  // language part (the low ten bits); "" when neither is known.
  static std::string TwoLetterISOLanguageNameOf(int32_t lcid);

  // The LCID of a POSIX locale name ("es_ES.UTF-8", "fr", "C"); see above.
  static int32_t LcidFromLocaleName(std::string_view locale);
  // The LCID of the device's interface culture, read through `getenv` (the process environment by
  // default; tests pass their own).
  using EnvironmentLookup = std::function<const char*(const char*)>;
  static int32_t CurrentUICultureLcid(const EnvironmentLookup& getenv = {});
  static const CultureInfo* CurrentUICulture() { return GetCultureInfo(CurrentUICultureLcid()); }
};

}  // namespace kitout
