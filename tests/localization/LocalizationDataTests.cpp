/*
 * Pins down the behaviour of the localization table without a scene: look-ups and their fallbacks,
 * the language list, the choice of a next or primary language, header parsing, and the row and
 * stored forms. Most tests start from the small table of MakeTable(), in which "play" has English
 * and Spanish texts and "quit" has English alone. The import tests compare the table with a fresh
 * MakeTable() after a refused import, which shows that a failure leaves texts and languages as
 * they were. The ids are Windows language ids, such as 9 for English and 10 for Spanish.
 */
#include <gtest/gtest.h>

#include "localization/LocalizationData.h"
#include "localization/LocalizationTestSupport.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

using test::AddTag;
using test::Contents;
using test::MakeTable;

// Adds nothing to the engine fixture; the import tests need its log() to read the messages.
class LocalizationDataTest : public test::EngineFixture {};

TEST_F(LocalizationDataTest, LookupsFallBackToTheTag) {
  auto data = MakeTable();
  EXPECT_EQ(data->GetLocalizedEntry("play", 10), "Jugar");
  EXPECT_EQ(data->GetLocalizedEntry("play", 9), "Play");
  EXPECT_EQ(data->GetLocalizedEntry("missing.tag", 9), "missing.tag");
  // A known tag without a Spanish text yields the tag, not the English text.
  EXPECT_EQ(data->GetLocalizedEntry("quit", 10), "quit");
  // The id must match exactly: 1041 has no text here, and the look-up does not move on to a listed
  // language.
  EXPECT_EQ(data->GetLocalizedEntry("play", 1041), "play");
  EXPECT_TRUE(data->HasLocalizedEntry("play", 10));
  EXPECT_FALSE(data->HasLocalizedEntry("quit", 10));
  EXPECT_FALSE(data->HasLocalizedEntry("missing.tag", 9));
  // Without a language: the first listed one, or LCID 0 when none is listed.
  EXPECT_EQ(data->GetLocalizedEntry("play"), "Play");
  // Reversing the list makes Spanish the first entry, so the same call without a language now
  // gives the Spanish text.
  data->languages = {{10, "Spanish"}, {9, "English"}};
  EXPECT_EQ(data->GetLocalizedEntry("play"), "Jugar");
  data->languages.clear();
  EXPECT_EQ(data->GetLocalizedEntry("play"), "play");
  // With no language listed the look-up uses id 0, so a text stored under 0 is found where "play"
  // was not.
  AddTag(*data, "zero", {{0, "none"}});
  EXPECT_EQ(data->GetLocalizedEntry("zero"), "none");
}

TEST_F(LocalizationDataTest, LanguageList) {
  auto data = MakeTable();
  EXPECT_TRUE(data->LanguageExists(10));
  // 3082 is Spanish as used in Spain, but the list is searched by exact id; mapping it to 10 is
  // the work of GetPrimaryLanguage().
  EXPECT_FALSE(data->LanguageExists(3082));
  EXPECT_EQ(data->GetLanguageName(10), std::optional<std::string>("Spanish"));
  EXPECT_EQ(data->GetLanguageName(12), std::nullopt);
  EXPECT_EQ(data->GetLanguageNameFullName(9), "English (9)");
  // An unlisted language is shown with an empty name and id 0, not with the id that was asked for.
  // The JSON export uses the same form as a key.
  EXPECT_EQ(data->GetLanguageNameFullName(12), " (0)");
  EXPECT_EQ(data->GetLanguagesFullName(), (std::vector<std::string>{"English (9)", "Spanish (10)"}));
  EXPECT_EQ(data->GetLanguagesNames(), (std::vector<std::string>{"English", "Spanish"}));
  EXPECT_EQ(data->GetLanguagesIds(), (std::vector<int32_t>{9, 10}));
  EXPECT_EQ(data->GetAllTags(), (std::vector<std::string>{"play", "quit"}));
  EXPECT_EQ(LanguagesData({10, "Spanish"}).Culture()->TwoLetterISOLanguageName, std::string("es"));
  data->SetSpreadsheetId("sheet-1");
  EXPECT_EQ(data->SpreadSheetId(), "sheet-1");
}

TEST_F(LocalizationDataTest, NextAndPrimaryLanguage) {
  auto data = MakeTable();
  data->languages.push_back({12, "French"});
  EXPECT_EQ(data->GetNextLanguage(9), 10);
  EXPECT_EQ(data->GetNextLanguage(10), 12);
  EXPECT_EQ(data->GetNextLanguage(12), 9);    // the last gives the first
  EXPECT_EQ(data->GetNextLanguage(1041), 9);  // an unlisted id gives the first
  // A regional id shares its low ten bits with its neutral language: 3082 is 0xC0A, and 0xC0A &
  // 0x3FF is 10. 1041 leads to 17, which is not listed, so the first listed language is the
  // answer, as it is for 4096 and 0.
  const std::pair<int32_t, int32_t> primary[] = {{10, 10}, {3082, 10}, {2058, 10}, {1033, 9}, {3084, 12},
                                                 {1041, 9}, {4096, 9},  {0, 9}};
  for (const auto& [culture, expected] : primary) EXPECT_EQ(data->GetPrimaryLanguage(culture), expected) << culture;
  data->languages = {{1036, "Français"}, {3082, "Español"}};
  EXPECT_EQ(data->GetPrimaryLanguage(10), 3082);  // a neutral culture finds a listed regional one
  // With an empty list there is no first language to fall back on: the primary language is 0 and
  // the next language is the id passed in.
  data->languages.clear();
  EXPECT_EQ(data->GetPrimaryLanguage(3082), 0);
  EXPECT_EQ(data->GetNextLanguage(9), 9);
}

TEST_F(LocalizationDataTest, InitTurnsEscapedNewLinesIntoLineFeedsOnce) {
  auto data = MakeTable();
  // In memory the Spanish text is a, two backslashes, n, b and a backslash. Init() replaces the
  // second backslash and the n with a line feed and leaves the other backslashes alone.
  AddTag(*data, "two.lines", {{9, "First\\nSecond"}, {10, "a\\\\nb\\"}});
  data->Init();
  EXPECT_EQ(data->GetLocalizedEntry("two.lines", 9), "First\nSecond");
  EXPECT_EQ(data->GetLocalizedEntry("two.lines", 10), "a\\\nb\\");
  // A second Init() finds no backslash followed by n, so the texts stay the same. This matters
  // because every manager that is created may clean a table that was cleaned before.
  data->Init();
  EXPECT_EQ(data->GetLocalizedEntry("two.lines", 9), "First\nSecond");
  EXPECT_EQ(data->GetLocalizedEntry("two.lines", 10), "a\\\nb\\");
}

TEST_F(LocalizationDataTest, LanguageHeaders) {
  struct Case {
    const char* header;
    const char* name;
    int32_t id;
  };
  // The name is what stands before the bracket, its trailing space included. Spaces around the
  // number, a sign and a missing closing bracket are accepted.
  const Case good[] = {{"English (9)", "English ", 9}, {"English ( 9 )", "English ", 9}, {"(10)", "", 10},
                       {"Spanish (10", "Spanish ", 10}, {"X (+7)", "X ", 7}, {"Neg (-1)", "Neg ", -1}};
  for (const Case& c : good) {
    int32_t id = 0;
    EXPECT_EQ(LocalizationData::GetLanguageSplit(c.header, id), c.name) << c.header;
    EXPECT_EQ(id, c.id) << c.header;
  }
  // Refused are a second bracket, an empty or non-numeric id, two numbers, a number too large for
  // int32_t and a header with no bracket.
  for (const char* bad : {"Chinese (Simplified) (4)", "English ()", "English (nine)", "English (9 9)",
                          "Big (99999999999)", "Tags"}) {
    // Starting from 5 shows that a refused header leaves the caller's id unwritten.
    int32_t id = 5;
    EXPECT_THROW(LocalizationData::GetLanguageSplit(bad, id), LocalizationImportError) << bad;
    EXPECT_EQ(id, 5) << bad;
  }
}

TEST_F(LocalizationDataTest, RowFormIsWrittenInTableOrder) {
  auto data = MakeTable();
  // The texts are written in the order stored for the tag, not re-sorted to the header.
  AddTag(*data, "swapped", {{10, "B"}, {9, "A"}});
  // The row for "quit" ends after its one text; no empty cell is added for Spanish. Rows can
  // therefore be shorter than the header.
  const LocalizationData::Rows expected = {
      {"Tags", "English (9)", "Spanish (10)"}, {"play", "Play", "Jugar"}, {"quit", "Quit"}, {"swapped", "B", "A"}};
  EXPECT_EQ(data->GetDataAsList(), expected);
}

TEST_F(LocalizationDataTest, RowImportReplacesTheTableAndAddsLanguages) {
  auto data = MakeTable();
  LocalizationData::Rows rows = {{"Tags", "English (9)", "Note", "Français ( 12 )", "Inglés (9)"},
                                 {"hello", "Hello", "ignored?", "Bonjour", "extra"},
                                 {"short", "only one"},
                                 {"bye", "Bye", "n", "Au revoir"}};
  // The header is checked before anything is changed, so the table, the language list and the
  // caller's rows all survive the refusal.
  EXPECT_THROW(data->UpdateLocalizationDictionary(rows), LocalizationImportError);  // 9 twice in the header
  EXPECT_EQ(Contents(*data), Contents(*MakeTable()));
  EXPECT_EQ(data->languages, MakeTable()->languages);
  EXPECT_EQ(rows.size(), 4u);  // the header was not consumed

  // Dropping the last header cell removes the second 9, which leaves 9 and 12 as the languages to
  // import. The rows keep their extra cells.
  rows[0].pop_back();
  rows[0][1] = "Anglais (9)";  // an id already listed keeps its old name
  data->UpdateLocalizationDictionary(rows);
  EXPECT_EQ(rows.size(), 3u);  // the caller's list lost its header row
  // Languages are merged, not replaced: Spanish stays listed although the new rows have no Spanish
  // text, and 12 is appended with its name trimmed.
  EXPECT_EQ(data->languages, (std::vector<LanguagesData>{{9, "English"}, {10, "Spanish"}, {12, "Français"}}));
  // The comment column between language columns shifts the texts: columns are taken by position.
  EXPECT_EQ(Contents(*data), (std::vector<std::pair<std::string, test::TagTexts>>{
                                 {"hello", {{9, "Hello"}, {12, "ignored?"}}}, {"bye", {{9, "Bye"}, {12, "n"}}}}));
  EXPECT_EQ(log().Messages(LogLevel::Info), std::vector<std::string>{"not importing"});
  // The stored lists are refreshed after the import.
  EXPECT_EQ(data->localizationDictionary.keys, (std::vector<std::string>{"hello", "bye"}));
}

TEST_F(LocalizationDataTest, RowImportWithoutDataOrWithATagTwiceChangesNothing) {
  auto data = MakeTable();
  LocalizationData::Rows headerOnly = {{"Tags", "German (7)"}};
  data->UpdateLocalizationDictionary(headerOnly);
  EXPECT_EQ(log().Messages(LogLevel::Info), std::vector<std::string>{"No data to pull"});
  // With no data rows the import stops early: the header stays in the caller's list, and the check
  // further down shows that German was not added.
  EXPECT_EQ(headerOnly.size(), 1u);

  LocalizationData::Rows twice = {{"Tags", "German (7)"}, {"a", "A"}, {"b", "B"}, {"a", "A2"}};
  try {
    data->UpdateLocalizationDictionary(twice);
    FAIL() << "a tag twice must stop the import";
  } catch (const LocalizationImportError& e) {
    // The row counts from the header as 0, so the second "a" in { header, a, b, a } is row 3.
    EXPECT_EQ(e.row, 3);
    EXPECT_STREQ(e.what(), "the tag 'a' occurs twice");
  }
  EXPECT_EQ(Contents(*data), Contents(*MakeTable()));
  EXPECT_EQ(data->languages, MakeTable()->languages);  // German was not added

  LocalizationData::Rows badHeader = {{"Tags", "Chinese (Simplified) (4)"}, {"a", "A"}};
  EXPECT_THROW(data->UpdateLocalizationDictionary(badHeader), LocalizationImportError);
  EXPECT_EQ(Contents(*data), Contents(*MakeTable()));
}

TEST_F(LocalizationDataTest, StoredFormRebuildsTheTableInOrder) {
  auto data = MakeTable();
  // Fills the parallel key and value lists from the live table. They are what gets stored, and
  // OnAfterLoad() rebuilds the table from them, so a copy made without this call could carry
  // outdated lists.
  data->OnBeforeSerialize();
  LocalizationData loaded;
  loaded.languages = data->languages;
  loaded.localizationDictionary.keys = data->localizationDictionary.keys;
  loaded.localizationDictionary.values = data->localizationDictionary.values;
  loaded.OnAfterLoad();
  EXPECT_EQ(Contents(loaded), Contents(*data));
  EXPECT_EQ(loaded.GetLocalizedEntry("play", 10), "Jugar");
}

}  // namespace
}  // namespace kitout
