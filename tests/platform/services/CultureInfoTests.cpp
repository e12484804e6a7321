/*
 * Checks the culture table and the lookups that rest on it: by LCID, by name, from a locale name
 * and from the locale variables. Known rows are compared first, then the whole table is scanned
 * for repeated keys and for regions whose language has no neutral row. That second property is
 * what lets an unlisted region fall back to its language. The last two tests choose the device
 * culture, first through a fake variable lookup and then from the real process environment, which
 * is restored afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/services/CultureInfo.h"

namespace kitout {
namespace {

// One expected table row. A neutral culture is a language without a region, such as 9 for en
// beside 1033 for en-US.
struct KnownCulture {
  int32_t lcid;
  const char* name;
  const char* englishName;
  const char* iso;
  bool neutral;
};

TEST(CultureInfoTest, WellKnownLcidsHaveTheirNamesAndLanguageCodes) {
  // The language sits in the low ten bits: 1033 is 1024 + 9 and 3082 is 3 * 1024 + 10. Chinese
  // shows that size does not tell a neutral culture, since its neutral row is 30724, or 30 * 1024
  // + 4.
  const KnownCulture cases[] = {
      {9, "en", "English", "en", true},
      {10, "es", "Spanish", "es", true},
      {1033, "en-US", "English (United States)", "en", false},
      {3082, "es-ES", "Spanish (Spain)", "es", false},
      {1036, "fr-FR", "French (France)", "fr", false},
      {1041, "ja-JP", "Japanese (Japan)", "ja", false},
      {1028, "zh-TW", "Chinese (Traditional, Taiwan)", "zh", false},
      {30724, "zh", "Chinese", "zh", true},
  };
  for (const KnownCulture& c : cases) {
    SCOPED_TRACE(c.lcid);
    const CultureInfo* info = CultureInfo::GetCultureInfo(c.lcid);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->Name, c.name);
    EXPECT_STREQ(info->EnglishName, c.englishName);
    EXPECT_STREQ(info->TwoLetterISOLanguageName, c.iso);
    EXPECT_EQ(info->IsNeutralCulture, c.neutral);
    EXPECT_EQ(CultureInfo::TwoLetterISOLanguageNameOf(c.lcid), c.iso);
    // Compares pointers, not contents: both lookups must lead to the same table row.
    EXPECT_EQ(CultureInfo::GetCultureInfo(std::string_view(c.name)), info);
  }
}

TEST(CultureInfoTest, TableIsConsistent) {
  std::set<int32_t> lcids;
  std::set<std::string> names;
  std::map<std::string, int> neutralByIso;
  for (const CultureInfo& c : CultureInfo::GetCultures()) {
    // insert gives false in second when the value is already there. EXPECT lets one run list all
    // the duplicates.
    EXPECT_TRUE(lcids.insert(c.LCID).second) << "LCID twice: " << c.LCID;
    EXPECT_TRUE(names.insert(c.Name).second) << "name twice: " << c.Name;
    EXPECT_GT(std::string(c.EnglishName).size(), 0u);
    if (c.IsNeutralCulture) ++neutralByIso[c.TwoLetterISOLanguageName];
  }
  // Every regional culture's language has a neutral culture, so a device culture of any listed
  // region finds its language.
  for (const CultureInfo& c : CultureInfo::GetCultures()) {
    // LCID 127 is the invariant culture, which belongs to no language and so needs no neutral row.
    if (c.IsNeutralCulture || c.LCID == 127) continue;
    // A language without a neutral row is inserted here with the count 0, which then fails the
    // check.
    EXPECT_GT(neutralByIso[c.TwoLetterISOLanguageName], 0) << c.Name;
  }
  // The languages of the major app stores are all there.
  for (const char* iso : {"ar", "ca", "zh", "hr", "cs", "da", "nl", "en", "fi", "fr", "de", "el", "he", "hi", "hu",
                          "id", "it", "ja", "ko", "ms", "no", "pl", "pt", "ro", "ru", "sk", "es", "sv", "th", "tr",
                          "uk", "vi", "bg", "et", "lv", "lt", "sl", "sr", "fa", "bn", "ta", "fil", "sw", "af"})
    EXPECT_GT(neutralByIso[iso], 0) << iso;
}

TEST(CultureInfoTest, UnlistedRegionsFallBackToTheirLanguage) {
  // 17418 is 17 * 1024 + 10, so the language can be told from the number even though the exact
  // lookup finds no row.
  EXPECT_EQ(CultureInfo::GetCultureInfo(17418), nullptr);            // es-SV is not listed
  EXPECT_EQ(CultureInfo::TwoLetterISOLanguageNameOf(17418), "es");  // its language part is 10
  EXPECT_EQ(CultureInfo::TwoLetterISOLanguageNameOf(0), "");
  // 4096 is 4 * 1024, so its language part is 0, just as for the LCID 0 above.
  EXPECT_EQ(CultureInfo::TwoLetterISOLanguageNameOf(4096), "");
}

TEST(CultureInfoTest, LocaleNamesGiveLcids) {
  // The encoding after the dot does not matter, and an unknown region drops to the language, as
  // fr_XX gives 12. C and POSIX mean English, while an unknown language gives the custom value
  // instead of English.
  const std::pair<const char*, int32_t> cases[] = {
      {"es_ES.UTF-8", 3082}, {"en_US.UTF-8", 1033}, {"fr_CA", 3084},     {"fr_XX.UTF-8", 12},
      {"ja_JP.eucJP", 1041}, {"zh_TW.UTF-8", 1028}, {"sr_RS@latin", 31770}, {"de", 7},
      {"C", 9},              {"POSIX", 9},          {"C.UTF-8", 9},         {"", 9},
      {"xx_YY.UTF-8", CultureInfo::kCustomUnspecified}, {"_", CultureInfo::kCustomUnspecified},
  };
  for (const auto& [locale, lcid] : cases) EXPECT_EQ(CultureInfo::LcidFromLocaleName(locale), lcid) << locale;
}

TEST(CultureInfoTest, DeviceCultureFollowsTheLocaleVariablesInOrder) {
  // A null pointer stands for a variable that is not set, an empty text for one that is set
  // without a value. Both pass the choice on to the next variable.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int32_t expected;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", "es_ES.UTF-8", "ja_JP.UTF-8", 1036},
      {"", "es_ES.UTF-8", "ja_JP.UTF-8", 3082},
      {nullptr, nullptr, "ja_JP.UTF-8", 1041},
      {nullptr, "", "pt_BR", 1046},
      {nullptr, nullptr, nullptr, 9},
      {nullptr, nullptr, "POSIX", 9},
  };
  for (const Case& c : cases) {
    const std::map<std::string, const char*> env = {{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    const auto lookup = [&](const char* name) -> const char* {
      auto it = env.find(name);
      // A variable stored as null and a name missing from the map both come back as null, as
      // getenv would answer.
      return it == env.end() ? nullptr : it->second;
    };
    EXPECT_EQ(CultureInfo::CurrentUICultureLcid(lookup), c.expected);
  }
}

TEST(CultureInfoTest, DeviceCultureReadsTheProcessEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the text that getenv returned. After that, saved only
  // tells whether the variable existed.
  const std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "es_MX.UTF-8", 1);
  // LC_ALL comes before the other two variables, so the result does not depend on the machine's
  // own locale. 2058 is 2 * 1024 + 10, Spanish with region 2.
  EXPECT_EQ(CultureInfo::CurrentUICultureLcid(), 2058);
  EXPECT_STREQ(CultureInfo::CurrentUICulture()->Name, "es-MX");
  // A variable that was not set has to be removed again, not left empty. The checks above are
  // EXPECTs, so a failed one still reaches this restore.
  if (saved) ::setenv("LC_ALL", keep.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace kitout
