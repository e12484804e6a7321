// The content validator on a small content folder of its own: the clean folder passes, and each kind
// of broken designer data is reported with its file, JSON pointer and message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "localization/LocalizationTags.h"
#include "support/EngineFixture.h"
#include "validate/ContentValidator.h"
#include "validate/ValidateCommand.h"

namespace kitout {

// Failures show problems as the command prints them.
void PrintTo(const ContentProblem& p, std::ostream* os) { *os << FormatProblem(p); }

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A text table: the tags the fixture uses and those the code names, in English and Spanish.
std::string TextTable() {
  // The tag of the label in Level.scene.json comes first, so its texts sit at /values/0 of the
  // dictionary. The translation cases rely on that index and on the exact texts "Play" and "es
  // Play".
  std::vector<std::pair<std::string, std::string>> rows = {{"play.text", "Play"}};
  // These tags serve as their own English text, since the tests below only look at the wording of
  // play.text.
  for (const char* tag : {LocalizationTags::MilitaryStartText, LocalizationTags::NativepopupTitleText,
                          LocalizationTags::NativepopupMiddledescriptionText, LocalizationTags::NativepopupButton1settingsText,
                          LocalizationTags::NativepopupButton2settingsText, LocalizationTags::FreecoinsTitleText,
                          LocalizationTags::ButtonGetText})
    rows.emplace_back(tag, tag);
  // Two parallel lists grow in one loop, so the n-th key belongs to the n-th value. After the
  // first row, keys holds "play.text" and values holds one entry with the ids 9 and 10 and the
  // texts "Play" and "es Play". Nothing is escaped, so a tag or text must contain no quote or
  // backslash.
  std::string keys, values;
  for (const auto& [tag, english] : rows) {
    // The separator is chosen by whether the list is still empty, which leaves no comma before the
    // first entry or after the last, as JSON requires.
    keys += (keys.empty() ? "\"" : ", \"") + tag + "\"";
    values += std::string(values.empty() ? "" : ",\n    ") + "{\"keys\": [9, 10], \"values\": [\"" + english + "\", \"es " + english + "\"]}";
  }
  // The ids 9 and 10 must match the "keys" of each value built above. The language name is part of
  // the data too: the translation cases expect it in their messages, as "Español (10)".
  return R"({"type": "LocalizationData", "fields": {
  "languages": [{"Id": 9, "Name": "English"}, {"Id": 10, "Name": "Español"}],
  "localizationDictionary": {"keys": [)" +
         keys + "],\n  \"values\": [\n    " + values + "]}}}";
}

std::string Wav() {
  // 16-bit mono PCM, four samples.
  std::string w = "RIFF";
  // RIFF numbers are stored low byte first, whatever the byte order of the machine: 8000 is 0x1F40
  // and is appended as 40 1F 00 00.
  const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF); };
  const auto u16 = [&](uint16_t v) { w += static_cast<char>(v & 0xFF), w += static_cast<char>(v >> 8); };
  // The RIFF size counts the bytes after this field: 4 for "WAVE", 24 for the format chunk with
  // its header and 8 for the data header make 36, and 8 bytes of samples follow. The whole file is
  // 52 bytes long.
  u32(36 + 8);
  w += "WAVEfmt ";
  // In order: chunk size 16, format 1 (PCM), one channel, 8000 samples a second, 16000 bytes a
  // second, 2 bytes per frame, 16 bits per sample. The byte rate is derived, 8000 * 1 * 2, so it
  // has to change along with the rate, the channels or the sample width.
  u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  w += "data";
  u32(8);
  // The count and character form is needed here, because a literal of null characters would end at
  // the first one and append nothing. Eight zero bytes are four silent samples of two bytes.
  w += std::string(8, '\0');
  return w;
}

// Every file of the clean folder, by path. The picture is written separately (a real PNG).
std::map<std::string, std::string> CleanFiles() {
  // The files refer to each other and must agree. Police wears items 401 and 404, FireFighter 101
  // and 104, each pair giving one Head and one Feet piece; DataVersion "1" selects the list with
  // version "1"; the price curve spans t = 0 to 1 for levels 0 to 4. The edits below search this
  // text literally, spaces included, and the expected JSON pointers count positions in its arrays,
  // so reformatting a line or reordering entries breaks cases.
  return {
      {"GlobalVariables.asset.json", R"({"type": "GlobalVariables", "fields": {"variables": [
  {"name": "level", "type": "Number", "number": 1},
  {"name": "CurrentLevel", "type": "Number", "number": 0, "save": true},
  {"name": "DataVersion", "type": "String", "text": "1"}]}})"},
      {"Uniforms/Uniform Types.asset.json", R"({"type": "UniformsTypesDatabase", "fields": {"uniformTypes": ["Police", "FireFighter"]}})"},
      {"Inventory/Items.asset.json", R"({"type": "ItemCatalogue", "fields": {"equipmentTypes": ["Head", "Feet"], "items": [
  {"uuid": 401, "name": "Cap", "template": {"template": "Items/Piece"}, "equipmentType": "Head"},
  {"uuid": 404, "name": "Shoes", "template": {"template": "Items/Piece"}, "equipmentType": "Feet"},
  {"uuid": 101, "name": "Helmet", "template": {"template": "Items/Piece"}, "equipmentType": "Head"},
  {"uuid": 104, "name": "Boots", "template": {"template": "Items/Piece"}, "equipmentType": "Feet"}]}})"},
      {"Items/Piece.template.json", R"({"objects": [{"id": "root", "components": [{"type": "ItemPickup"}]}]})"},
      {"Uniforms/Uniforms Data.asset.json", R"({"type": "UniformsData", "fields": {"uniforms": [
  {"type": "Police", "items": [{"uuid": 401}, {"uuid": 404}]},
  {"type": "FireFighter", "items": [{"uuid": 101}, {"uuid": 104}]}]}})"},
      {"MiniGames/Game.template.json", R"({"objects": [{"id": "root", "components": [{"type": "BaseMiniGameController"}]}]})"},
      {"Mini Games.asset.json", R"({"type": "MiniGamesDataAsset", "fields": {"onMiniGameCallerTextSetEventName": "OnCaller",
  "uniformTypeDataList": [
  {"uniformType": "Police", "miniGameData": [{"name": "Kick", "callerText": "Kick!", "template": {"templateName": "MiniGames/Game"}}]},
  {"uniformType": "FireFighter", "miniGameData": [{"name": "Hose", "callerText": "Hose!", "template": {"templateName": "MiniGames/Game"}}]}]}})"},
      {"Mini Games Data.asset.json", R"({"type": "MiniGamesData", "fields": {"randomLevels": true, "menuScene": "Menu",
  "dataMultipleList": [{"version": "1", "dataList": [
    {"name": "City", "sceneName": "Level", "sprite": {"asset": "Pictures/City"}, "unlockLevel": 0}]}]}})"},
      {"Road/Straight.template.json", R"({"objects": [{"id": "root", "components": [{"type": "RoadChunk", "fields": {"length": 20}}]}]})"},
      {"Levels/Levels Database.asset.json", R"({"type": "LevelsDatabase", "fields": {"levels": [
  {"chunks": [{"template": "Road/Straight"}]}, {"chunks": [{"template": "Road/Straight"}]}]}})"},
      {"Economy/Upgrades.asset.json", R"({"type": "UpgradesData", "fields": {"upgradeDataList": [
  {"levelKey": "Speed", "name": "Speed", "maxUpgradeLevels": 4,
   "amountCurve": {"keys": [{"time": 0, "value": 8}, {"time": 1, "value": 12}]},
   "upgradePriceCurve": {"keys": [{"time": 0, "value": 100}, {"time": 1, "value": 500}]}}]}})"},
      {"Localization/LocalizationData.asset.json", TextTable()},
      {"Sounds/Click.wav", Wav()},
      {"Menu.scene.json", R"({"objects": []})"},
      {"Level.scene.json", R"({"objects": [
  {"id": "label", "components": [{"type": "Text"}, {"type": "LocalizedElement", "fields": {"key": {"tagId": "play.text"}}}]},
  {"id": "picture", "components": [{"type": "Image", "fields": {"sprite": {"asset": "Pictures/City"}}}]},
  {"id": "sound", "components": [{"type": "SoundManager", "fields": {"audios": [{"audioName": "UI", "clip": {"asset": "Sounds/Click"}}]}}]},
  {"id": "button", "components": [{"type": "Button", "fields": {"onClick": [
    {"target": {"ref": "sound"}, "component": "SoundManager", "method": "PlaySound", "argument": "UI"}]}}]},
  {"id": "flow", "components": [{"type": "ActionList", "fields": {"actions": [{"type": "ActionCallMethod", "fields": {
    "target": {"ref": "sound"}, "component": "SoundManager", "method": "PlaySound", "argument": "UI"}}]}}]},
  {"id": "runner", "components": [{"id": "runnerCharacter", "type": "Character"}]},
  {"id": "upgrades", "components": [{"type": "UpgradesController", "fields": {"driveableProperty": {"m_Fields": [
    {"m_Target": {"ref": "runnerCharacter"}, "m_FieldPath": "speed", "m_UpgradeKeyName": "Speed"}]}}}]}]})"},
  };
}

// A change to one file of the clean folder: `from` replaced by `to`, the whole file when `from` is
// empty, no file when both are.
struct Edit {
  // An empty `to` with a filled `from` deletes just that text, as TooFewLevels does. An empty
  // `from` with a filled `to` can also name a path the clean folder lacks, which adds a file, as
  // SecondSingletonAsset does.
  std::string file, from, to;
};

// Each test gets its own folder, which stays empty until the test calls Write. That call has to
// come before validation, with all the edits the test wants.
class ContentValidatorTest : public ::testing::Test {
 protected:
  void SetUp() override { m_root = test::MakeTempDir("kitout-validate"); }
  void TearDown() override {
    // With an error code, remove_all reports a failed deletion through ec instead of throwing, so
    // a leftover folder does not turn a passing test into a failing one.
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }

  // Edits are applied to an in-memory copy of the clean files first and the result is written
  // afterwards, so an edit never depends on what is already on disk.
  void Write(const std::vector<Edit>& edits = {}) {
    std::map<std::string, std::string> files = CleanFiles();
    // Four opaque RGBA pixels, row by row: red and green, then blue and white.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    fs::create_directories(m_root / "Pictures");
    // The last argument is the row stride, 2 pixels * 4 bytes = 8. The writer returns 0 on failure
    // and does not create folders, hence the create_directories call before it.
    ASSERT_NE(stbi_write_png((m_root / "Pictures/City.png").string().c_str(), 2, 2, 4, pixels, 8), 0);
    // Edits run in the order given, so a later edit to the same file searches the text the earlier
    // ones left.
    for (const Edit& e : edits) {
      if (e.from.empty() && e.to.empty()) {
        // This drops only files held in the map. The PNG is already on disk and not in the map, so
        // an edit of this kind does not remove it.
        files.erase(e.file);
        continue;
      }
      if (e.from.empty()) {
        // Adding to the map also works for the picture: UnreadablePicture puts "Pictures/City.png"
        // here, and the loop below then overwrites the real PNG written above.
        files[e.file] = e.to;
        continue;
      }
      // For a path the map does not hold, the index operator creates an empty text. The search
      // then finds nothing and the assertion names the file.
      std::string& text = files[e.file];
      // Only the first match is replaced. In Level.scene.json the argument "UI" appears in the
      // button's call and again in the action's, so MissingSound changes just the button. The
      // ScriptedCall cases include the closing brackets in `from`, which differ between the two
      // calls, to reach the action instead.
      const size_t at = text.find(e.from);
      // Without this check, an edit that no longer matches the clean text would leave the folder
      // unbroken, and the test would fail with a misleading list of problems.
      ASSERT_NE(at, std::string::npos) << e.file << " has no " << e.from;
      text.replace(at, e.from.size(), e.to);
    }
    for (const auto& [file, text] : files) {
      fs::create_directories((m_root / file).parent_path());
      // Binary mode keeps the WAV bytes and line ends exact on every platform, and streaming a
      // std::string writes its null bytes too. The temporary stream closes at the end of the
      // statement, so each file is complete before validation reads it.
      std::ofstream(m_root / file, std::ios::binary) << text;
    }
  }

  fs::path m_root;
};

// This is the baseline for the broken cases: they expect exact lists, so a problem in the clean
// folder would show up in them as well.
TEST_F(ContentValidatorTest, TheCleanFolderHasNoProblemAndTheCommandExitsWithZero) {
  Write();
  EXPECT_THAT(ValidateContent(m_root), IsEmpty());
  std::ostringstream out;
  EXPECT_EQ(RunValidate({m_root.string()}, out), 0);
  EXPECT_EQ(out.str(), "validate: no problems in " + m_root.string() + "\n");
}

TEST_F(ContentValidatorTest, LeavesTheConsoleOnOrOffAsTheCallerHadIt) {
  Write({{"Level.scene.json", "\"tagId\": \"play.text\"", "\"tagId\": \"stop.text\""}});
  // Both starting states are tried, because a validator that left the console at one fixed setting
  // would still pass with the other state untested.
  for (bool before : {false, true}) {
    const ScopedLogConsole caller(before);
    // The missing tag gives the validator something to report, and the count of one shows that it
    // really read the folder while the console setting was at stake.
    EXPECT_EQ(ValidateContent(m_root).size(), 1u);
    EXPECT_EQ(Log::ConsoleEnabled(), before);
  }
}

// Two problems still give exit code 1, so the code is a yes or no and not a count. The expected
// text also fixes the order, with Level.scene.json before Mini Games.asset.json, and the summary
// counts problems and files separately.
TEST_F(ContentValidatorTest, TheCommandPrintsEachProblemAndASummaryAndExitsWithOne) {
  Write({{"Level.scene.json", "\"tagId\": \"play.text\"", "\"tagId\": \"stop.text\""},
         {"Mini Games.asset.json", "\"miniGameData\": [{\"name\": \"Hose\", \"callerText\": \"Hose!\", \"template\": {\"templateName\": \"MiniGames/Game\"}}]",
          "\"miniGameData\": []"}});
  std::ostringstream out;
  EXPECT_EQ(RunValidate({m_root.string()}, out), 1);
  EXPECT_EQ(out.str(),
            "Level.scene.json: /objects/0/components/1/fields/key/tagId: no text tag 'stop.text' in "
            "Localization/LocalizationData.asset.json\n"
            "Mini Games.asset.json: /fields/uniformTypeDataList/1/miniGameData: the mini-game rotation of 'FireFighter' is empty\n"
            "validate: 2 problems in 2 files of " +
                m_root.string() + "\n");
}

// `name` becomes part of the test's name, so it has to be unique and made of characters GoogleTest
// accepts there. `expected` is the complete list of problems, in the order they are reported.
struct BrokenCase {
  const char* name;
  std::vector<Edit> edits;
  std::vector<ContentProblem> expected;
};

// GoogleTest finds this overload through the namespace of BrokenCase and shows the case name for a
// parameter; otherwise it would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class ContentValidatorBrokenTest : public ContentValidatorTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentValidatorBrokenTest, ReportsTheProblemWithItsFileAndPointer) {
  Write(GetParam().edits);
  // ElementsAreArray compares order and length as well as content, so a case also fails when its
  // edit sets off an extra problem.
  EXPECT_THAT(ValidateContent(m_root), ElementsAreArray(GetParam().expected));
}

// One edit can cause several problems, and all must be listed, with files in path order. In
// DuplicateItemId, item 101 becomes a second 401: the entry at index 2 clashes with index 0,
// FireFighter's reference to 101 finds no item, and so that uniform lacks a Head piece. In
// CurveTooShort the last price key moves from t = 1 to 0.5, while level 4 of 4 still reads the
// curve at t = 1. A problem with a whole file has an empty pointer, and one with the whole folder
// has the file ".".
const BrokenCase kBrokenCases[] = {
    {"MissingPicture",
     {{"Level.scene.json", "\"Pictures/City\"", "\"Pictures/Town\""}},
     {{"Level.scene.json", "/objects/1/components/0/fields/sprite/asset", "no asset file for 'Pictures/Town'"}}},
    {"MissingTemplate",
     {{"Levels/Levels Database.asset.json", "\"Road/Straight\"", "\"Road/Bend\""}},
     {{"Levels/Levels Database.asset.json", "/fields/levels/0/chunks/0/template", "no file 'Road/Bend.template.json'"}}},
    {"MissingScene",
     {{"Mini Games Data.asset.json", "\"sceneName\": \"Level\"", "\"sceneName\": \"Town\""}},
     {{"Mini Games Data.asset.json", "/fields/dataMultipleList/0/dataList/0/sceneName", "no scene 'Town'"}}},
    {"MissingSound",
     {{"Level.scene.json", "\"argument\": \"UI\"", "\"argument\": \"Click\""}},
     {{"Level.scene.json", "/objects/3/components/0/fields/onClick/0/argument", "no sound named 'Click' in the sound manager"}}},
    {"ScriptedCallToNoMethod",
     {{"Level.scene.json", "\"method\": \"PlaySound\", \"argument\": \"UI\"}}]", "\"method\": \"PlaySond\", \"argument\": \"UI\"}}]"}},
     {{"Level.scene.json", "/objects/4/components/0/fields/actions/0/fields/method", "no method 'PlaySond' on SoundManager"}}},
    {"ScriptedCallOnObjectWithoutTheComponent",
     {{"Level.scene.json", "\"target\": {\"ref\": \"sound\"}, \"component\": \"SoundManager\", \"method\": \"PlaySound\", \"argument\": \"UI\"}}",
       "\"target\": {\"ref\": \"label\"}, \"component\": \"SoundManager\", \"method\": \"PlaySound\", \"argument\": \"UI\"}}"}},
     {{"Level.scene.json", "/objects/4/components/0/fields/actions/0/fields/target", "object 'label' has no SoundManager"}}},
    {"UpgradeWritesNoMember",
     {{"Level.scene.json", "\"m_FieldPath\": \"speed\"", "\"m_FieldPath\": \"sped\""}},
     {{"Level.scene.json", "/objects/6/components/0/fields/driveableProperty/m_Fields/0/m_FieldPath",
       "Member 'sped' on target Character is neither a field nor property"}}},
    {"UpgradeKeyNotInTheTable",
     {{"Level.scene.json", "\"m_UpgradeKeyName\": \"Speed\"", "\"m_UpgradeKeyName\": \"Sped\""}},
     {{"Level.scene.json", "/objects/6/components/0/fields/driveableProperty/m_Fields/0/m_UpgradeKeyName",
       "no upgrade 'Sped' in Economy/Upgrades.asset.json"}}},
    {"BrokenField",
     {{"Road/Straight.template.json", "\"length\": 20", "\"length\": \"long\""}},
     {{"Levels/Levels Database.asset.json", "/fields/levels/0/chunks/0/template", "'Road/Straight.template.json' could not be loaded"},
      {"Road/Straight.template.json", "/objects/0/components/0/fields/length", "expected a number, found a string"}}},
    {"DuplicateItemId",
     {{"Inventory/Items.asset.json", "\"uuid\": 101", "\"uuid\": 401"}},
     {{"Inventory/Items.asset.json", "/fields/items/2/uuid", "item uuid 401 is already used by /fields/items/0; the first one is kept"},
      {"Uniforms/Uniforms Data.asset.json", "/fields/uniforms/1/items/0/uuid", "no item with uuid 101 in the inventory catalogue"},
      {"Uniforms/Uniforms Data.asset.json", "/fields/uniforms/1/items", "uniform 'FireFighter' has no Head piece"}}},
    {"DuplicateUniformType",
     {{"Uniforms/Uniform Types.asset.json", "\"FireFighter\"]", "\"FireFighter\", \"Police\"]"}},
     {{"Uniforms/Uniform Types.asset.json", "/fields/uniformTypes/2", "uniform type 'Police' is listed twice"}}},
    {"UniformMissingAPiece",
     {{"Uniforms/Uniforms Data.asset.json", "[{\"uuid\": 401}, {\"uuid\": 404}]", "[{\"uuid\": 401}]"}},
     {{"Inventory/Items.asset.json", "/fields/items/1", "item 404 belongs to no uniform of Uniforms/Uniforms Data.asset.json"},
      {"Uniforms/Uniforms Data.asset.json", "/fields/uniforms/0/items", "uniform 'Police' has no Feet piece"}}},
    {"UniformWithoutEntry",
     {{"Uniforms/Uniform Types.asset.json", "\"FireFighter\"]", "\"FireFighter\", \"Paramedic\"]"}},
     {{"Mini Games.asset.json", "/fields/uniformTypeDataList", "uniform type 'Paramedic' has no mini-game rotation"},
      {"Uniforms/Uniforms Data.asset.json", "/fields/uniforms", "uniform type 'Paramedic' has no entry"}}},
    {"MissingLevelsDatabase",
     {{"Levels/Levels Database.asset.json", "", ""}},
     {{".", "", "no levels database (an asset of type LevelsDatabase)"}}},
    {"SecondSingletonAsset",
     {{"Uniforms/Z Types.asset.json", "", R"({"type": "UniformsTypesDatabase", "fields": {"uniformTypes": ["Police"]}})"}},
     {{"Uniforms/Z Types.asset.json", "/type",
       "a second UniformsTypesDatabase asset: the game uses only the first, Uniforms/Uniform Types.asset.json"}}},
    {"EmptyRotation",
     {{"Mini Games.asset.json", "\"miniGameData\": [{\"name\": \"Kick\", \"callerText\": \"Kick!\", \"template\": {\"templateName\": \"MiniGames/Game\"}}]",
       "\"miniGameData\": []"}},
     {{"Mini Games.asset.json", "/fields/uniformTypeDataList/0/miniGameData", "the mini-game rotation of 'Police' is empty"}}},
    {"RotationNamesNoMiniGame",
     {{"Mini Games.asset.json", "\"templateName\": \"MiniGames/Game\"", "\"templateName\": \"Road/Straight\""}},
     {{"Mini Games.asset.json", "/fields/uniformTypeDataList/0/miniGameData/0/template/templateName",
       "the root of 'Road/Straight' has no BaseMiniGameController"}}},
    {"VersionMismatch",
     {{"GlobalVariables.asset.json", "\"text\": \"1\"", "\"text\": \"2\""}},
     {{"Mini Games Data.asset.json", "/fields/currentDataVersion",
       "the current data version '2' (global variable 'DataVersion') names no list of /fields/dataMultipleList (versions: '1')"}}},
    {"CurveTooShort",
     {{"Economy/Upgrades.asset.json", "{\"time\": 1, \"value\": 500}", "{\"time\": 0.5, \"value\": 500}"}},
     {{"Economy/Upgrades.asset.json", "/fields/upgradeDataList/0/upgradePriceCurve",
       "curve too short: its keys cover t = 0 to 0.5, but levels 0 to 4 read it at t = 0 to 1"}}},
    {"NegativePrice",
     {{"Economy/Upgrades.asset.json", "{\"time\": 0, \"value\": 100}", "{\"time\": 0, \"value\": -300}"}},
     {{"Economy/Upgrades.asset.json", "/fields/upgradeDataList/0/upgradePriceCurve", "a negative price (-300) at level 0"}}},
    {"TooFewLevels",
     {{"Levels/Levels Database.asset.json", ", {\"chunks\": [{\"template\": \"Road/Straight\"}]}", ""}},
     {{"Levels/Levels Database.asset.json", "/fields/levels",
       "1 level entries: the road never lays the last one, so at least two are needed"}}},
    {"MissingTranslation",
     {{"Localization/LocalizationData.asset.json", "{\"keys\": [9, 10], \"values\": [\"Play\", \"es Play\"]}",
       "{\"keys\": [9], \"values\": [\"Play\"]}"}},
     {{"Localization/LocalizationData.asset.json", "/fields/localizationDictionary/values/0", "tag 'play.text' has no Español (10) text"}}},
    {"EmptyTranslation",
     {{"Localization/LocalizationData.asset.json", "\"es Play\"", "\"\""}},
     {{"Localization/LocalizationData.asset.json", "/fields/localizationDictionary/values/0/values/1",
       "tag 'play.text' has an empty Español (10) text"}}},
    {"MissingTag",
     {{"Level.scene.json", "\"tagId\": \"play.text\"", "\"tagId\": \"stop.text\""}},
     {{"Level.scene.json", "/objects/0/components/1/fields/key/tagId", "no text tag 'stop.text' in Localization/LocalizationData.asset.json"}}},
    {"UnreadablePicture",
     {{"Pictures/City.png", "", "not a picture"}},
     {{"Pictures/City.png", "", "cannot be used: not a PNG file"}}},
    {"DamagedSound",
     {{"Sounds/Click.wav", "", "RIFF"}},
     {{"Level.scene.json", "/objects/2/components/0/fields/audios/0/clip/asset", "'Sounds/Click' could not be loaded"},
      {"Sounds/Click.wav", "", "not a RIFF WAVE file"}}},
};

// The lambda replaces the default numeric suffix with the case name, so a failure or a test filter
// reads .../MissingPicture rather than .../0, and inserting a case does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, ContentValidatorBrokenTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kitout
