/*
 * Covers the text forms of the localization table and the formatting of its placeholders. JSON and
 * CSV are tested for what they accept, for how they refuse malformed input, and for carrying a
 * table of awkward texts out and back unchanged. A refused JSON import throws an error with a JSON
 * pointer and keeps the old table, while ReadCsv returns false with a message that names the line.
 * CSV text reaches the table in two steps: ReadCsv makes rows, and UpdateLocalizationDictionary
 * takes them in. The last test covers FormatComposite, which fills {0} in a text with a string or
 * a number.
 */
#include <gtest/gtest.h>

#include <memory>

#include "localization/CompositeFormat.h"
#include "localization/LocalizationCsv.h"
#include "localization/LocalizationData.h"
#include "localization/LocalizationTestSupport.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

using test::AddTag;
using test::Contents;
using test::MakeTable;

class LocalizationFormatsTest : public test::EngineFixture {
 protected:
  // Imports `json` into a copy of the small table; the error when it is refused.
  std::optional<LocalizationImportError> ImportJson(LocalizationData& data, std::string json) {
    // JsonToDictionary() reads its input from the jsonFile field, so the text is wrapped in an
    // asset first. The asset stays attached to the table after the call.
    data.jsonFile = std::make_shared<TextAsset>("texts", std::move(json));
    try {
      data.JsonToDictionary();
    } catch (const LocalizationImportError& e) {
      return e;
    }
    return std::nullopt;
  }
};

// Texts a translator's spreadsheet must carry through unchanged.
std::unique_ptr<LocalizationData> TrickyTable() {
  auto data = std::make_unique<LocalizationData>();
  // The ids are deliberately not ascending, so a round trip that sorted the languages would be
  // noticed. Each tag below lists its texts in this same order, because the row form writes them
  // in stored order and the import assigns them by position.
  data->languages = {{9, "English"}, {13, "Hebrew"}, {1, "Arabic"}};
  AddTag(*data, "quote", {{9, "Say \"hi\", then go"}, {13, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D, \"\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D\""},
                          {1, "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}});
  // The empty Arabic text must come back as an entry with an empty text, which is not the same as
  // having no entry.
  AddTag(*data, "lines", {{9, "one\ntwo\r\nthree"}, {13, "\n"}, {1, ""}});
  AddTag(*data, "comma,tag", {{9, ",,,"}, {13, "  padded  "}, {1, "a\"\"b"}});
  return data;
}

TEST_F(LocalizationFormatsTest, JsonFormIsExact) {
  auto data = MakeTable();
  // 12 has no entry in the language list, so its key is written as " (0)". For "quit", which lacks
  // Spanish, the key is left out instead of being written empty.
  AddTag(*data, "odd", {{12, "Un"}});  // a language that is not listed
  EXPECT_EQ(data->DictionaryToJson(),
            "[\n"
            "  {\n"
            "    \"Tags\": \"play\",\n"
            "    \"English (9)\": \"Play\",\n"
            "    \"Spanish (10)\": \"Jugar\"\n"
            "  },\n"
            "  {\n"
            "    \"Tags\": \"quit\",\n"
            "    \"English (9)\": \"Quit\"\n"
            "  },\n"
            "  {\n"
            "    \"Tags\": \"odd\",\n"
            "    \" (0)\": \"Un\"\n"
            "  }\n"
            "]\n");
}

TEST_F(LocalizationFormatsTest, JsonImportSkipsWhatDoesNotFit) {
  auto data = MakeTable();
  // Three records survive. "a" loses its comment, a key without an id, and "Spanish ( 10 )" still
  // counts as 10. "number" loses its numeric English value but keeps the Spanish text. "b" is kept
  // although 12 is not listed. The others are dropped without an error: no text, no "Tags" as
  // first key, a tag that is not a string, or an entry that is not an object.
  const auto error = ImportJson(*data, R"json([
    {"Tags": "a", "English (9)": "A", "comment": "ignored", "Spanish ( 10 )": "Á"},
    {"Tags": "only"},
    {"tags": "lower", "English (9)": "x"},
    {"English (9)": "first not Tags", "Tags": "late"},
    {"Tags": 5, "English (9)": "not a text tag"},
    {"Tags": "number", "English (9)": 3, "Spanish (10)": "tres"},
    7, "text", null,
    {"Tags": "b", "French (12)": "B"}
  ])json");
  ASSERT_FALSE(error) << error->what();
  EXPECT_EQ(Contents(*data), (std::vector<std::pair<std::string, test::TagTexts>>{
                                 {"a", {{9, "A"}, {10, "\xC3\x81"}}}, {"number", {{10, "tres"}}}, {"b", {{12, "B"}}}}));
  EXPECT_EQ(data->languages, MakeTable()->languages);  // the language list is not touched
  EXPECT_EQ(data->localizationDictionary.keys.size(), 3u);
}

TEST_F(LocalizationFormatsTest, JsonImportWithoutAFileDoesNothing) {
  auto data = MakeTable();
  // No jsonFile was set, so the call must return without throwing or clearing the table.
  data->JsonToDictionary();
  EXPECT_EQ(Contents(*data), Contents(*MakeTable()));
}

TEST_F(LocalizationFormatsTest, MalformedJsonIsRefusedWithItsPlaceAndTheTableKept) {
  struct Case {
    const char* json;
    const char* pointer;
    const char* message;
  };
  // The pointer is empty when the text cannot be parsed or its root is not an array; otherwise it
  // leads to the offending key. In the last case the slash in "a/b" is written as ~1, as JSON
  // pointers require, and the repeated key is refused even inside an object that holds no texts.
  const Case cases[] = {
      {"[\n  {\"Tags\": \"a\",\n   \"English (9)\": \"A\",,}\n]", "", "line 3: syntax error"},
      {"[{\"Tags\": \"a\", \"English (9)\": \"A\"", "", "line 1: syntax error"},
      {"{\"Tags\": \"a\"}", "", "expected an array"},
      {"[{\"Tags\": \"a\", \"n\": 1e999}]", "", "number overflow"},
      {"[{\"Tags\": \"a\", \"English (9)\": \"A\", \"English (9)\": \"B\"}]", "/0/English (9)", "occurs twice in one object"},
      {"[{\"Tags\": \"a\", \"English (9)\": \"A\", \"Inglés (9)\": \"B\"}]", "/0/Inglés (9)", "the language 9 occurs twice"},
      {"[{\"Tags\": \"a\", \"E (9)\": \"A\"}, {\"Tags\": \"a\", \"E (9)\": \"B\"}]", "/1/Tags", "the tag 'a' occurs twice"},
      {"[{\"Tags\": \"a\", \"Chinese (Simplified) (4)\": \"A\"}]", "/0/Chinese (Simplified) (4)", "has no decimal id"},
      {"[{\"Tags\": \"a\", \"x\": {\"a/b\": 1, \"a/b\": 2}}]", "/0/x/a~1b", "occurs twice in one object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto data = MakeTable();
    const auto error = ImportJson(*data, c.json);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->pointer, c.pointer);
    // The message is searched for the expected part, because a syntax error goes on with details
    // that are not pinned here.
    EXPECT_NE(std::string(error->what()).find(c.message), std::string::npos) << error->what();
    EXPECT_EQ(Contents(*data), Contents(*MakeTable()));
  }
}

TEST_F(LocalizationFormatsTest, CsvReadsQuotedCellsAndLineEnds) {
  CsvTable table;
  std::string error;
  // Covers a leading byte-order mark, a comma, a line end and doubled quotes inside quoted cells,
  // mixed line ends, an empty last cell and a blank line. The blank line gives a row with one
  // empty cell, while the final line end adds no row.
  ASSERT_TRUE(ReadCsv("\xEF\xBB\xBFTags,\"A, b\"\r\nx,\"multi\nline \"\"q\"\"\"\nlast,\n\ny,z\r\n", table, error)) << error;
  const std::vector<std::vector<std::string>> rows = {
      {"Tags", "A, b"}, {"x", "multi\nline \"q\""}, {"last", ""}, {""}, {"y", "z"}};
  EXPECT_EQ(table.rows, rows);
  EXPECT_EQ(table.rowLines, (std::vector<size_t>{1, 2, 4, 5, 6}));
  // The last row needs no line end. The same table is passed again, and the expected rows show
  // that the earlier ones are replaced.
  ASSERT_TRUE(ReadCsv("a,b", table, error));
  EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"a", "b"}}));
  ASSERT_TRUE(ReadCsv("", table, error));
  EXPECT_TRUE(table.rows.empty());
  // A first cell that itself starts with a byte-order mark survives writing and reading.
  const std::vector<std::vector<std::string>> marked = {{"\xEF\xBB\xBFT", "x"}};
  ASSERT_TRUE(ReadCsv(WriteCsv(marked), table, error));
  EXPECT_EQ(table.rows, marked);
}

TEST_F(LocalizationFormatsTest, MalformedCsvIsRefusedWithItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Tags,E (9)\nx,\"never closed\ny,z\n", "line 2: a quoted cell is not closed"},
      {"Tags,E (9)\nx,say \"hi\"\n", "line 2: a quote inside a cell that does not start with one"},
      {"Tags,E (9)\n\"a\nb\",c\nx,\"q\"tail\n", "line 4: text after the closing quote of a cell"},
      {"Tags,E (9)\nx,a\rb\n", "line 2: a carriage return inside a cell that is not quoted"},
  };
  for (const auto& [text, message] : cases) {
    CsvTable table;
    std::string error;
    EXPECT_FALSE(ReadCsv(text, table, error)) << text;
    EXPECT_EQ(error, message);
    // The header line was well formed, yet no rows are handed out: a failed read gives nothing
    // partial.
    EXPECT_TRUE(table.rows.empty());
  }
}

TEST_F(LocalizationFormatsTest, TableRoundTripsThroughCsv) {
  auto source = TrickyTable();
  const std::string csv = WriteCsv(source->GetDataAsList());
  CsvTable table;
  std::string error;
  ASSERT_TRUE(ReadCsv(csv, table, error)) << error;
  EXPECT_EQ(table.rows, source->GetDataAsList());
  LocalizationData copy;
  // This call removes the header from table.rows, so the comparison with the source has to come
  // before it. The copy starts empty and gets its languages from that header.
  copy.UpdateLocalizationDictionary(table.rows);
  EXPECT_EQ(Contents(copy), Contents(*source));
  EXPECT_EQ(copy.languages, source->languages);
}

TEST_F(LocalizationFormatsTest, TableRoundTripsThroughJson) {
  auto source = TrickyTable();
  LocalizationData copy;
  // The JSON import does not fill the language list. Without this copy the second export could not
  // name the languages and would write " (0)" as their keys.
  copy.languages = source->languages;
  const auto error = ImportJson(copy, source->DictionaryToJson());
  ASSERT_FALSE(error) << error->what();
  EXPECT_EQ(Contents(copy), Contents(*source));
  EXPECT_EQ(copy.DictionaryToJson(), source->DictionaryToJson());
}

TEST_F(LocalizationFormatsTest, CompositeFormatting) {
  struct Case {
    const char* format;
    FormatItem item;
    const char* expected;
  };
  // Halves are rounded away from zero: 2.5 gives 3, -2.5 gives -3 and 1234.25 with N1 gives
  // 1,234.3. A width of 4 pads on the left and -4 on the right. There is one item, so {1} stays as
  // written, and a format with an unmatched brace is returned whole, even where it also holds a
  // valid {0}.
  const Case cases[] = {
      {"Level {0}", std::string("3"), "Level 3"},
      {"{0} coins, {0}!", std::string("5"), "5 coins, 5!"},
      {"{{0}} is {0}", std::string("x"), "{0} is x"},
      {"[{0,4}] [{0,-4}]", std::string("ab"), "[  ab] [ab  ]"},
      {"{0:N0}", std::string("1234"), "1234"},  // a text ignores the number format
      {"{0:N0} coins", 1234567.0f, "1,234,567 coins"},
      {"{0:F2}", 2.5f, "2.50"},
      {"{0:F0}", 2.5f, "3"},
      {"{0:F0}", -2.5f, "-3"},
      {"{0:N1}", 1234.25f, "1,234.3"},
      {"{0:P0}", 0.25f, "25 %"},
      {"{0:0.00}", 3.14159f, "3.14"},
      {"{0:00}", 5.0f, "05"},
      {"{0:#,##0}", 98765.0f, "98,765"},
      {"{0:#.##}", 1.5f, "1.5"},
      {"x{0:$0}y", 7.0f, "x$7y"},
      {"{0}", 0.1f, "0.1"},
      {"{1} and {0}", std::string("a"), "{1} and a"},
      {"broken {0", std::string("a"), "broken {0"},
      {"broken } {0}", std::string("a"), "broken } {0}"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatComposite(c.format, c.item), c.expected) << c.format;
}

}  // namespace
}  // namespace kitout
