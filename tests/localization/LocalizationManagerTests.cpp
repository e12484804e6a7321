/*
 * Tests the localization manager together with what depends on it: the stored language, the live
 * labels, the language button and the script actions. The fixture writes a small table into a
 * content folder of its own, so the expected texts do not depend on the game's content. On a fresh
 * store the manager derives the language from the locale and saves it; later changes go through
 * SetLocalizationLanguage(), which stores the id, refreshes the labels and notifies listeners
 * within the call. Tests that depend on the first language therefore set LC_ALL before they create
 * a manager.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/Constants.h"
#include "core/EventManager.h"
#include "core/GameModule.h"
#include "localization/LocalizationActions.h"
#include "localization/LocalizationLanguageChangeUI.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizationTestSupport.h"
#include "localization/LocalizedElement.h"
#include "localization/SystemLanguageCustom.h"
#include "localization/TextLocalized.h"
#include "platform/PlatformModule.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/Resources.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout {
namespace {

// Sets LC_ALL for one test and puts it back.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* locale) {
    // The old value is copied because the pointer from getenv may become invalid once setenv
    // changes the variable.
    if (const char* old = std::getenv("LC_ALL")) m_old = old;
    ::setenv("LC_ALL", locale, 1);
  }
  // Without an old value the variable is removed, since an empty LC_ALL is not the same as an
  // unset one.
  ~ScopedLocale() {
    if (m_old) ::setenv("LC_ALL", m_old->c_str(), 1);
    else ::unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> m_old;
};

// The type and the filled member have to agree: a Number is read from number, a String from text.
Variable NumberVariable(const char* name, float value) {
  Variable v;
  v.name = name;
  v.type = VariableType::Number;
  v.number = value;
  return v;
}

Variable TextVariable(const char* name, const char* value) {
  Variable v;
  v.name = name;
  v.type = VariableType::String;
  v.text = value;
  return v;
}

// Keeps the identifiers of the events it receives in order, so a test can check both which events
// came and how many.
class Probe final : public Component {
 public:
  std::vector<std::string> events;
  void OnEvent(const BaseEvent& e) { events.push_back(e.identifier); }
};

class LocalizationManagerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    // The store lives under "data", apart from the "content" folder written below, so saving a
    // language cannot touch the table file.
    m_storage = &test::InstallTestStorage(engine(), tempDir() / "data");
    // The table as content holds it: the asset file in a content folder of the test's own.
    auto table = test::MakeTable();
    test::AddTag(*table, "level", {{9, "Level {0}"}, {10, "Nivel {0}"}});
    // The backslash and the n are stored as two characters here, which gives the manager's
    // clean-up on creation something to convert.
    test::AddTag(*table, "lines", {{9, "a\\nb"}, {10, "c\\nd"}});
    // The asset is written from the stored key and value lists, so they have to be filled from the
    // table first.
    table->OnBeforeSerialize();
    std::filesystem::create_directories(tempDir() / "content/Localization");
    // The unnamed stream is destroyed at the end of this statement. That closes the file, so its
    // text is on disk before Resources is pointed at the folder.
    std::ofstream(tempDir() / "content/Localization/LocalizationData.asset.json") << WriteAssetJson(*table);
    Resources::Install(engine(), tempDir() / "content");
  }

  // The object is active, so the manager wakes inside AddComponent, before the listener is
  // attached. The reports made on creation are therefore missing from changes, and tests can count
  // from zero.
  LocalizationManager* MakeManager() {
    auto* m = SceneObject::Create("Localization")->AddComponent<LocalizationManager>();
    m->languageChangedEvent.AddListener([this](int32_t id) { changes.push_back(id); });
    return m;
  }
  KeyValueStore& store() { return m_storage->Store(); }

  // Language ids in the order in which the listeners received them.
  std::vector<int32_t> changes;
  StorageSystem* m_storage = nullptr;
};

TEST_F(LocalizationManagerTest, FreshInstallStoresTheDeviceLanguage) {
  struct Case {
    const char* locale;
    int32_t expected;
  };
  // A regional culture maps to the listed neutral language; one no listed language matches gets the
  // first listed language.
  for (const Case c : {Case{"es_ES.UTF-8", 10}, Case{"en_GB.UTF-8", 9}, Case{"ja_JP.UTF-8", 9}, Case{"C", 9}}) {
    SCOPED_TRACE(c.locale);
    ScopedLocale locale(c.locale);
    // Emptying the store makes each case a first start; otherwise the language saved by the
    // previous case would be used instead of the locale.
    store().DeleteAll();
    LocalizationManager manager;  // not in a scene: only its look-ups
    // Constructing the manager writes nothing. The key appears once the language has been asked
    // for.
    EXPECT_FALSE(store().HasKey(Constants::UserKeys::UserLanguage));
    EXPECT_EQ(manager.NativeLanguage(), c.expected);
    EXPECT_EQ(manager.LocalizationLanguage(), c.expected);
    EXPECT_EQ(store().GetInt(Constants::UserKeys::UserLanguage), c.expected);
  }
}

TEST_F(LocalizationManagerTest, CreationCleansTheTableAndReportsTheLanguageTwiceOnFirstStart) {
  ScopedLocale locale("es_AR.UTF-8");
  // Listeners go on before the object wakes, as designer callbacks of a scene are.
  const auto create = [this](const char* name) {
    auto* o = SceneObject::Create(name);
    // Adding the component to an inactive object delays its waking until SetActive(true), which
    // leaves time to attach the listener.
    o->SetActive(false);
    auto* m = o->AddComponent<LocalizationManager>();
    m->languageChangedEvent.AddListener([this](int32_t id) { changes.push_back(id); });
    o->SetActive(true);
    return m;
  };
  LocalizationManager* manager = create("First");
  EXPECT_EQ(changes, (std::vector<int32_t>{10, 10}));  // the first-time read, then creation
  EXPECT_EQ(manager->GetLocalizedEntry("lines"), "c\nd");
  // The Spanish text was checked through the current language; this shows that the clean-up also
  // reached a language that is not in use.
  EXPECT_EQ(manager->Data()->GetLocalizedEntry("lines", 9), "a\nb");
  changes.clear();
  create("Second");
  EXPECT_EQ(changes, (std::vector<int32_t>{10}));  // the language is stored: creation only
  EXPECT_EQ(manager->GetLocalizedEntry("lines"), "c\nd");  // a second clean-up changes nothing
}

// Sets up labels of several kinds, lets them start, then switches to Spanish and checks them with
// no Step() in between. A repeated and an unlisted language follow at the end.
TEST_F(LocalizationManagerTest, SwitchingLanguageUpdatesEveryLiveTextInTheSameCall) {
  ScopedLocale locale("en_US.UTF-8");
  LocalizationManager* manager = MakeManager();
  // Defined before the elements start, because the text for "level" is filled from this variable:
  // "Level {0}" with 3 gives "Level 3".
  GlobalVariablesManager::Instance()->Define(NumberVariable("level", 3.0f));

  auto* plain = SceneObject::Create("Plain");
  plain->AddComponent<Text>();
  plain->AddComponent<LocalizedElement>()->key.tagId = "play";
  auto* both = SceneObject::Create("Both");
  // The object carries both a Text and a RichText, and one LocalizedElementFormat has to fill the
  // two of them.
  both->AddComponent<Text>();
  auto* rich = both->AddComponent<RichText>();
  auto* format = both->AddComponent<LocalizedElementFormat>();
  format->key.tagId = "level";
  format->_targetVariableValue.name = "level";
  auto* hidden = SceneObject::Create("Hidden");
  hidden->AddComponent<Text>();
  hidden->AddComponent<LocalizedElement>()->key.tagId = "play";
  auto* scripted = SceneObject::Create("Scripted")->AddComponent<TextLocalized>();
  scripted->ChangeKey("play");
  auto* missing = SceneObject::Create("Missing")->AddComponent<TextLocalized>();
  missing->ChangeKey("quit");
  auto* probe = SceneObject::Create("Bus")->AddComponent<Probe>();
  SceneObject::Create("Events")->AddComponent<EventManager>();
  EventManager::Instance()->RegisterForEvent<&Probe::OnEvent>(LocalizationManager::Events::OnLocalizationChangedEvent, probe);
  Step();  // elements start

  EXPECT_EQ(plain->GetComponent<Text>()->GetText(), "Play");
  EXPECT_EQ(both->GetComponent<Text>()->GetText(), "Level 3");
  EXPECT_EQ(rich->GetText(), "Level 3");
  EXPECT_EQ(scripted->GetText(), "Play");
  EXPECT_EQ(missing->GetText(), "Quit");
  // Deactivated after its start, so it already shows the English text and misses the switch below.
  hidden->SetActive(false);

  manager->SetLocalizationLanguage(10);
  EXPECT_EQ(plain->GetComponent<Text>()->GetText(), "Jugar");
  EXPECT_EQ(both->GetComponent<Text>()->GetText(), "Nivel 3");
  EXPECT_EQ(rich->GetText(), "Nivel 3");
  EXPECT_EQ(scripted->GetText(), "Jugar");
  EXPECT_EQ(missing->GetText(), "quit");  // no Spanish text: the key, as every look-up falls back
  EXPECT_EQ(changes, (std::vector<int32_t>{10}));
  EXPECT_EQ(probe->events, std::vector<std::string>{"OnLocalizationChangedEvent"});
  EXPECT_EQ(store().GetInt(Constants::UserKeys::UserLanguage), 10);

  // The element that was inactive catches up when it is enabled again.
  EXPECT_EQ(hidden->GetComponent<Text>()->GetText(), "Play");
  hidden->SetActive(true);
  EXPECT_EQ(hidden->GetComponent<Text>()->GetText(), "Jugar");

  // The same language again: no store write, no callbacks, no refresh.
  Step();
  // The Step() above lets the write of the first switch finish. With nothing pending, a new write
  // caused by the next call would show.
  ASSERT_FALSE(store().HasPendingChanges());
  // This text is in no table, so any refresh of the label would overwrite it and be noticed.
  plain->GetComponent<Text>()->SetText("untouched");
  manager->SetLocalizationLanguage(10);
  EXPECT_FALSE(store().HasPendingChanges());
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(probe->events.size(), 1u);
  EXPECT_EQ(plain->GetComponent<Text>()->GetText(), "untouched");

  // An unlisted language is stored; every look-up falls back to the tag.
  manager->SetLocalizationLanguage(1041);
  EXPECT_EQ(plain->GetComponent<Text>()->GetText(), "play");
  EXPECT_EQ(manager->GetLocalizedEntry("play"), "play");
  EXPECT_FALSE(manager->HasLocalizedEntry("play"));
}

TEST_F(LocalizationManagerTest, LanguageButtonCyclesThroughTheList) {
  ScopedLocale locale("en_US.UTF-8");
  LocalizationManager* manager = MakeManager();
  auto* button = SceneObject::Create("Language");
  // The label has to exist before the language component is added, as the component has found its
  // label among the children by the time AddComponent returns.
  auto* label = SceneObject::Create("Label", button->GetTransform())->AddComponent<RichText>();
  auto* ui = button->AddComponent<LocalizationLanguageChangeUI>();
  EXPECT_EQ(ui->currentLanguageText.Get(), label);
  EXPECT_EQ(label->GetText(), "English");
  ui->SetNextLanguage();
  EXPECT_EQ(manager->LocalizationLanguage(), 10);
  EXPECT_EQ(label->GetText(), "Spanish");
  ui->SetNextLanguage();
  EXPECT_EQ(manager->LocalizationLanguage(), 9);
  EXPECT_EQ(label->GetText(), "English");
  // SetLanguage() takes a position in the list, not a language id: position 1 of { English,
  // Spanish } is Spanish, whose id is 10.
  manager->SetLanguage(1);
  EXPECT_EQ(manager->LocalizationLanguage(), 10);
  EXPECT_EQ(manager->GetLanguages(), (std::vector<std::string>{"English", "Spanish"}));
  LocalizationData::LocalizationLanguage english{9};
  EXPECT_EQ(english.FullName(), "English (9)");
  // Set() changes the language of the current manager, which is why the manager answers 9
  // afterwards.
  english.Set();
  EXPECT_EQ(manager->LocalizationLanguage(), 9);
  EXPECT_EQ((LocalizationData::LocalizationTagId{"play"}.LocalizedText()), "Play");
}

TEST_F(LocalizationManagerTest, OrdinalSuffixes) {
  LocalizationManager* manager = MakeManager();
  // The last digit decides, except that 11, 12 and 13 take "th": 21 gives "st", while 11 and 111
  // do not. Zero and negative numbers have no ordinal and come back as plain digits.
  const std::pair<int32_t, const char*> english[] = {{1, "st"},  {2, "nd"},   {3, "rd"},  {4, "th"},  {11, "th"},
                                                     {12, "th"}, {13, "th"},  {21, "st"}, {22, "nd"}, {101, "st"},
                                                     {111, "th"}, {0, "0"},   {-5, "-5"}};
  // Numbers ending in 1 or 3 take "er" and the others here "o". 11 and 13 are exceptions and take
  // "o", while 21 and 23 follow the rule.
  const std::pair<int32_t, const char*> spanish[] = {{1, "er"}, {2, "o"},  {3, "er"}, {11, "o"},
                                                     {13, "o"}, {21, "er"}, {23, "er"}, {0, "0"}};
  manager->SetLocalizationLanguage(9);
  for (const auto& [n, s] : english) EXPECT_EQ(manager->GetLocalizedOrdinalSufix(n), s) << n;
  manager->SetLocalizationLanguage(10);
  for (const auto& [n, s] : spanish) EXPECT_EQ(manager->GetLocalizedOrdinalSufix(n), s) << n;
}

TEST_F(LocalizationManagerTest, FormattedTime) {
  // 75.456 seconds are one minute and 15.456 seconds; the fraction is rounded to hundredths, so
  // .456 becomes 46.
  EXPECT_EQ(LocalizationManager::GetFormatedTime(75.456f), "01:15.46");
  EXPECT_EQ(LocalizationManager::GetFormatedTime(59.996f), "00:60.100");
  EXPECT_EQ(LocalizationManager::GetFormatedTime(0.0f), "00:00.00");
  EXPECT_EQ(LocalizationManager::GetFormatedTime(605.25f), "10:05.25");
}

TEST_F(LocalizationManagerTest, SetLocalizedTextAction) {
  ScopedLocale locale("en_US.UTF-8");
  MakeManager();
  GlobalVariablesManager::Instance()->Define(NumberVariable("coins", 1234.0f));
  GlobalVariablesManager::Instance()->Define(TextVariable("name", "Ana"));
  auto* label = SceneObject::Create("Label")->AddComponent<RichText>();
  ActionContext context;
  struct Case {
    const char* tagText;
    const char* variable;
    const char* expected;
  };
  // N0 groups the number as 1,234 but has no effect on the text "Ana". Without a variable name the
  // placeholder is replaced by nothing, which leaves "Level " with its trailing space.
  for (const Case c : {Case{"You have {0:N0} coins", "coins", "You have 1,234 coins"},
                       Case{"Hi {0:N0}", "name", "Hi Ana"}, Case{"Level {0}", "", "Level "}}) {
    // The loop reuses the tag "t" and changes its text in the live table, so each action must look
    // the text up when it runs.
    test::AddTag(*LocalizationManager::Instance()->Data(), "t", {{9, c.tagText}});
    ActionSetLocalizedTextWithTag action;
    action._richText = label;
    action._targetKey.tagId = "t";
    action.variable.name = c.variable;
    EXPECT_TRUE(action.InstantExecute(context));
    EXPECT_EQ(label->GetText(), c.expected);
  }
  ActionSetLocalizedTextWithTag none;
  none._targetKey.tagId = "play";
  EXPECT_TRUE(none.InstantExecute(context));  // no label: nothing to do
}

TEST_F(LocalizationManagerTest, CultureListActionAndLanguageReport) {
  ActionChangeLanguageToSystemLanguage action;
  ActionContext context;
  EXPECT_TRUE(action.InstantExecute(context));
  const auto lines = log().Messages(LogLevel::Info);
  ASSERT_EQ(lines.size(), 1u);
  // The cultures are reported in a single message with one line for each, so the entries are
  // searched for between line feeds.
  EXPECT_NE(lines[0].find("\nEnglish  9\n"), std::string::npos);
  EXPECT_NE(lines[0].find("\nSpanish (Spain)  3082\n"), std::string::npos);

  auto* setter = SceneObject::Create("Setter")->AddComponent<SetLocalizationLanguage>();
  setter->SetLanguage(10);
  // 77 is not in the table, so the attempt is logged but no "Setting language" line follows.
  setter->SetLanguage(77);
  const auto after = log().Messages(LogLevel::Info);
  // The log keeps growing during the test; skipping its first message leaves out the culture list
  // from above.
  EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
            (std::vector<std::string>{"Trying to set language 10", "Setting language to Spanish",
                                      "Trying to set language 77"}));
}

TEST_F(LocalizationManagerTest, EveryLanguageTheGameNamesIsAKnownCulture) {
  for (const auto& [name, value] : SystemLanguageCustomMembers()) {
    if (value == SystemLanguageCustom::Unknown) continue;
    // The enum's value is used directly as the culture id, so a new member needs a number that
    // CultureInfo knows. Unknown is left out of this check.
    EXPECT_NE(CultureInfo::GetCultureInfo(static_cast<int32_t>(value)), nullptr) << name;
  }
}

}  // namespace
}  // namespace kitout
