/*
 * Checks the real content folder against the localization table in three ways. One test asks the
 * loaded table for the texts of its tags, one parses the scene and template files as plain JSON
 * and looks for labels with fixed words, and one loads the front-end scene and presses its
 * language button. The first and the last share a fixture that registers component types and
 * storage and then points Resources at the content folder. The JSON test runs without an engine,
 * so a component type it meets need not be registered.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <set>

#include "core/GameModule.h"
#include "localization/LocalizationLanguageChangeUI.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizationTags.h"
#include "localization/LocalizedElement.h"
#include "localization/TextLocalized.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/engine/Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout {
namespace {

// Labels that are not sentences: numbers shown as they are and the game's name.
const std::set<std::string> kLiterals = {"Kitout"};

// True when the text has two letters in a row: a word a player reads.
bool HasWord(const std::string& text) {
  // Starting at 1 keeps text[i - 1] in range, so an empty or one-letter text gives false. "$
  // 12.3K" has a single letter and is no word either. The casts matter because std::isalpha is
  // undefined for a negative char, which a UTF-8 byte can be.
  for (size_t i = 1; i < text.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(text[i - 1])) && std::isalpha(static_cast<unsigned char>(text[i]))) return true;
  return false;
}

// The app's demo component, as far as the front-end scene needs it.
class Spinner final : public Component {
 public:
  float degreesPerSecond = 0.0f;
};

class LocalizationContentTest : public test::EngineFixture {
 protected:
  // The base class goes first because engine() and tempDir() are used right after it. Spinner is
  // registered here too, since the front-end scene names it as a component type.
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    test::InstallTestStorage(engine(), tempDir());
    TypeRegistry::Default().Class<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
    Resources::Install(engine(), KITOUT_SOURCE_DIR "/content");
  }
  // Logged errors become test failures even when the scene loads, so a scene that comes up with
  // errors cannot pass unnoticed. The deferred work and one step run first, which lets errors from
  // the components' start be reported as well.
  bool Load(const std::string& scene) {
    if (!engine().Scenes().LoadScene(scene)) {
      for (const auto& m : log().Messages(LogLevel::Error)) ADD_FAILURE() << m;
      return false;
    }
    engine().FlushDeferred();
    Step();
    for (const auto& m : log().Messages(LogLevel::Error)) ADD_FAILURE() << m;
    return engine().Scenes().FindScene(scene) != nullptr;
  }
};

// The id list is compared in order, so adding or reordering a language in the content means
// changing this test.
TEST_F(LocalizationContentTest, EveryTagOfTheGameHasEnglishAndSpanish) {
  const LocalizationData* data = LocalizationData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetLanguagesIds(), (std::vector<int32_t>{9, 10}));
  for (const std::string& tag : data->GetAllTags()) {
    EXPECT_TRUE(data->HasLocalizedEntry(tag, 9)) << tag;
    EXPECT_TRUE(data->HasLocalizedEntry(tag, 10)) << tag;
  }
  // The loop above sees just the tags that the table holds. A constant whose tag is absent from
  // the table would slip through it, so these are asked for by name.
  for (const char* tag : {LocalizationTags::MilitaryStartText, LocalizationTags::NativepopupTitleText,
                          LocalizationTags::NativepopupMiddledescriptionText, LocalizationTags::NativepopupButton1settingsText,
                          LocalizationTags::NativepopupButton2settingsText, LocalizationTags::FreecoinsTitleText,
                          LocalizationTags::ButtonGetText})
    EXPECT_TRUE(data->HasLocalizedEntry(tag, 10)) << tag;
}

// Read from the files, so scenes of every kind are checked without the app's demo types.
TEST(LocalizationContentFilesTest, EveryLabelOfTheScenesAndTemplatesComesFromTheTable) {
  const std::set<std::string> localizers = {"LocalizedElement", "LocalizedElementFormat"};
  size_t labels = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KITOUT_SOURCE_DIR "/content")) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with(".scene.json") && !file.ends_with(".template.json")) continue;
    // The simulated ad stands in for the ad network's own screen (the platform layer draws it).
    if (entry.path().parent_path().filename() == "Ads") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const nlohmann::json scene = nlohmann::json::parse(std::ifstream(entry.path()));
    std::set<std::string> languageButtons;  // ids of objects with the language button
    // The buttons are collected in a pass of their own because a label may be listed before its
    // parent.
    for (const auto& o : scene["objects"])
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c["type"] == "LocalizationLanguageChangeUI") languageButtons.insert(o.value("id", ""));
    for (const auto& o : scene["objects"]) {
      // The two defaults differ on purpose: an object without a parent yields "-", while a button
      // without an id is stored as "", so the two cannot match by accident.
      bool localized = languageButtons.contains(o.value("parent", "-"));
      // A LevelNumberLabel counts as localized when its formatTag has a tagId; without one its
      // text is judged like a plain label.
      for (const auto& c : o.value("components", nlohmann::json::array()))
        localized = localized || localizers.contains(c["type"]) || c["type"] == "TextLocalized" ||
                    (c["type"] == "LevelNumberLabel" &&
                     !c.value("fields", nlohmann::json::object()).value("formatTag", nlohmann::json::object()).value("tagId", "").empty());
      for (const auto& c : o.value("components", nlohmann::json::array())) {
        if (c["type"] != "Text" && c["type"] != "RichText") continue;
        ++labels;
        const std::string text = c.value("fields", nlohmann::json::object()).value("text", "");
        // Labels that code fills (empty) or that hold only figures ("$0", "$ 12.3K") are no sentences.
        if (!HasWord(text)) continue;
        EXPECT_TRUE(localized || kLiterals.contains(text)) << o.value("name", "") << ": " << text;
      }
    }
  }
  // Guards against an empty pass: if the path or the file endings stopped matching, no label would
  // be checked and the loop alone would still succeed.
  EXPECT_GT(labels, 3u);
}

TEST_F(LocalizationContentTest, TheLanguageButtonSwitchesEveryLabelOfTheFrontEndInOneCall) {
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  // LC_ALL must be set while the scene loads, because on a fresh store the first language comes
  // from the locale. Later it no longer matters, as the choice is stored.
  ASSERT_TRUE(Load("FrontendDemo"));
  ::unsetenv("LC_ALL");
  const auto textOf = [](const char* name) { return SceneObject::Find(name)->GetComponent<Text>()->GetText(); };
  const auto button = [] { return SceneObject::Find("Language Name")->GetComponent<RichText>()->GetText(); };
  EXPECT_EQ(textOf("Level"), "Level 1");
  EXPECT_EQ(textOf("Checklist Text"), "Helmet  Jacket  Pants  Boots");
  EXPECT_EQ(button(), "English");

  // No Step() follows the press, so the labels must have changed before Press() returns.
  SceneObject::Find("Language Button")->GetComponent<Button>()->Press();
  EXPECT_EQ(textOf("Level"), "Nivel 1");
  EXPECT_EQ(textOf("Checklist Text"), "Casco  Chaqueta  Pantal\xC3\xB3n  Botas");
  EXPECT_EQ(button(), "Espa\xC3\xB1ol");
  EXPECT_EQ(LocalizationManager::Instance()->LocalizationLanguage(), 10);

  // With 9 and 10 listed, a second press wraps from 10 back to 9.
  SceneObject::Find("Language Button")->GetComponent<Button>()->Press();
  EXPECT_EQ(textOf("Level"), "Level 1");
  EXPECT_EQ(button(), "English");
}

}  // namespace
}  // namespace kitout
