// The game's "Menu" headless on the game's content, played through the pointer and the keyboard as a
// player would: every button does what it says, and every window it opens closes again, by its close
// button or by the back key (Escape).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "economy/CurrencyController.h"
#include "core/Constants.h"
#include "economy/UpgradesManager.h"
#include "effects/MavoSoundManger.h"
#include "localization/LocalizationManager.h"
#include "minigames/NextUnlockDisplay.h"
#include "platform/engine/Find.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/services/AdsService.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/GameContentFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace kitout::test {
namespace {

// Plays the menu scene as a user would: a table row prepares the saved state, loads the scene,
// taps named buttons through scripted input and then checks the result in the economy, settings
// and window objects. The fixture supplies the steps, finding objects by name and turning a tap or
// a back press into input for the next frame. Rows share one test body, so FreshRun must come
// before anything a row stores, and the scene is loaded after that. Two further tests read the
// next-unlock display for several levels and in both languages.
constexpr float kFrame = 1.0f / 60.0f;

// The helpers are public because the table's lambdas reach them through a MenuFlowTest reference.
// The test body belongs to a class derived from this one, and C++ does not let it use protected
// non-static members through a reference to the base.
class MenuFlowTest : public GameContentFixture {
 protected:
  // The content root is set before the base SetUp, so the base starts on the game's content.
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
  }
  // Some rows install a simulated ads service. It is swapped for the switched-off one before the
  // base is torn down, so it does not stay behind for a later test.
  void TearDown() override {
    PlatformServices::Instance()->SetAdsService(std::make_unique<AdsServiceOff>());
    GameContentFixture::TearDown();
  }

 public:  // for the table's steps
  using GameContentFixture::SetNumber;
  using EngineFixture::Step;
  using EngineFixture::engine;

  static SceneObject* Object(const std::string& name) { return FindNamed(name); }
  static bool Active(const std::string& name) { return ActiveNamed(name); }

  // A tap in the middle of the named object's rectangle, through the pointer (the overlay canvas's
  // world space is the screen), then a few frames.
  void Tap(const std::string& name) {
    // The centre is the mean of two opposite corners: (100, 50) and (300, 150) give (200, 100).
    // The click goes to that screen point and not to the button, so whatever lies on top there
    // receives it. It is scheduled for the next frame and four frames are run to let it take
    // effect. A failed assertion leaves this helper but not the test that called it.
    SceneObject* o = Object(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->ActiveInHierarchy()) << name;
    const auto corners = o->GetComponent<RectTransform>()->GetWorldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    ScriptedInput::Of(engine()).Click(centre, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
    Step(4, kFrame);
  }
  void Back() {
    ScriptedInput::Of(engine()).Tap(KeyCode::Escape, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
    Step(4, kFrame);
  }

  // An unknown name, or a window that is not a WindowBase, reads as closed. A false result is
  // therefore not proof that the window exists, which is why the table first expects a window to
  // be open and then closed.
  static bool Open(const std::string& window) {
    auto* w = dynamic_cast<WindowBase*>(WindowManager::GetWindow(window));
    return w && w->IsOpen();
  }
  // A missing object or label gives a marker text instead of a null access, so the comparison
  // fails with a readable value.
  std::string TextOf(const std::string& name) {
    SceneObject* o = Object(name);
    if (!o) return "<none>";
    if (auto* t = o->GetComponent<Text>()) return t->GetText();
    if (auto* t = o->GetComponent<RichText>()) return t->GetText();
    return "<no label>";
  }
  // The next launch of a new player: an empty store and no saved record.
  void FreshRun() {
    // The backing is replaced before NextRun, so the next run opens on an empty store. Removing
    // the record is harmless when there is none, as in the first row.
    m_backing = std::make_shared<MemoryKeyValueStore::Backing>();
    std::filesystem::remove(tempDir() / "gameData.sv");
    NextRun();
  }

  static int Money() { return CurrencyController::Instance()->CurrentMoney(); }
  static KeyValueStore& Store() { return StorageSystem::Current()->Store(); }
};

// Each row: what comes before, the buttons tapped in turn, what they did, the window left open by the
// last tap (none: no window) and how it is closed ("Escape": the back key; else a button's name).
TEST_F(MenuFlowTest, EveryButtonDoesWhatItSaysAndEveryWindowClosesAgain) {
  // A row's before step runs on the fresh store ahead of the scene load, so the menu already finds
  // its values when it starts. The effect runs after the last tap, while the row's window is still
  // open. Both window and closer are null in rows that end with no window.
  struct Case {
    const char* name;
    std::function<void(MenuFlowTest&)> before;
    std::vector<const char*> taps;
    std::function<void(MenuFlowTest&)> effect;
    const char* window;
    const char* closer;
  };
  const auto nothing = [](MenuFlowTest&) {};
  const auto simulatedAds = [](MenuFlowTest&) {
    PlatformServices::Instance()->SetAdsService(std::make_unique<SimulatedAdsService>());
  };
  const Case cases[] = {
      {"shop, closed by its button", nothing, {"Shop Button"},
       [](MenuFlowTest& t) {
         // The row names are prefixes: "Run speed" leads to "Run speed Picture", "Run speed Level"
         // and so on. A new player's 1000 covers the three prices, so the buy buttons keep their
         // white tint.
         for (const char* row : {"Run speed", "Steering", "Salary bonus"}) {
           SCOPED_TRACE(row);
           EXPECT_NE(t.Object(std::string(row) + " Picture")->GetComponent<Image>()->GetSprite(), nullptr);
           EXPECT_EQ(t.TextOf(std::string(row) + " Level"), "Lv 0");
           EXPECT_EQ(t.TextOf(std::string(row) + " Price").substr(0, 1), "$");
           EXPECT_EQ(t.Object(std::string(row) + " Buy Button")->GetComponent<Image>()->GetColor(), colors::kWhite)
               << "affordable";
         }
       },
       "WindowShop", "Shop Close Button"},
      {"shop, closed by the back key", nothing, {"Shop Button"}, nothing, "WindowShop", "Escape"},
      {"a purchase in the shop", nothing, {"Shop Button", "Run speed Buy Button"},
       [](MenuFlowTest& t) {
         // The price of 150 comes off a new player's 1000, leaving 850. Money, upgrade level and
         // label are checked together, so a charge without the upgrade, or the reverse, is caught.
         EXPECT_EQ(Money(), 1000 - 150);
         EXPECT_EQ(UpgradesManager::Instance()->GetUpgradeLevel("RunSpeed"), 1);
         EXPECT_EQ(t.TextOf("Run speed Level"), "Lv 1");
         EXPECT_FALSE(Open("WindowMessage")) << "nothing to say";
       },
       "WindowShop", "Escape"},
      {"a purchase the money cannot pay", [](MenuFlowTest&) { Store().SetInt("Money", 100); },
       {"Shop Button", "Salary bonus Buy Button"},
       [](MenuFlowTest& t) {
         // With 100 stored, the price is out of reach. The tap must still be answered, by a
         // message on top of the shop, while money and level stay as they were.
         EXPECT_EQ(Money(), 100) << "refused";
         EXPECT_EQ(UpgradesManager::Instance()->GetUpgradeLevel("SalaryBonus"), 0);
         EXPECT_NE(t.Object("Salary bonus Buy Button")->GetComponent<Image>()->GetColor(), colors::kWhite)
             << "greyed: not affordable";
         EXPECT_EQ(t.TextOf("Message Text"), "Not enough money!");
         EXPECT_TRUE(Open("WindowShop")) << "the shop stays under the message";
       },
       "WindowMessage", "Message Close Button"},
      {"the message, closed by the back key before the shop", [](MenuFlowTest&) { Store().SetInt("Money", 100); },
       {"Shop Button", "Run speed Buy Button"},
       [](MenuFlowTest& t) {
         ASSERT_TRUE(Open("WindowMessage"));
         // This back press belongs to the check itself and takes the message away. The row's own
         // closer then sends a second one, which has to close the shop.
         t.Back();
         EXPECT_FALSE(Open("WindowMessage"));
         EXPECT_TRUE(Open("WindowShop")) << "one back press closes only the top window";
       },
       "WindowShop", "Escape"},
      {"the shop's no-ads row", nothing, {"Shop Button", "Shop No Ads Button"},
       [](MenuFlowTest& t) {
         // One purchase has to hide two buttons at once: the shop's row and the menu's own button
         // behind it.
         EXPECT_TRUE(AdsManager::Instance()->IsAdRemoved());
         EXPECT_FALSE(t.Active("Shop No Ads Button"));
         EXPECT_FALSE(t.Active("No Ads Button"));
       },
       "WindowShop", "Shop Close Button"},
      {"settings, closed by its button", nothing, {"Settings Button"}, nothing, "WindowSettings", "Settings Close Button"},
      {"settings, closed by the back key", nothing, {"Settings Button"}, nothing, "WindowSettings", "Escape"},
      {"the settings' language", nothing, {"Settings Button", "Settings Language Button"},
       [](MenuFlowTest& t) {
         EXPECT_EQ(LocalizationManager::Instance()->LocalizationLanguage(), LocalizationManager::esES);
         EXPECT_EQ(t.TextOf("Close Button Text"), "Cerrar");
       },
       "WindowSettings", "Settings Close Button"},
      {"the sound switch", nothing, {"Settings Button", "Sound Button"},
       [](MenuFlowTest&) { EXPECT_FALSE(SoundManager::Instance()->isSoundOn); }, "WindowSettings", "Escape"},
      {"free coins, closed by the pop-up's close button", simulatedAds, {"Free Coins Button"},
       [](MenuFlowTest& t) { EXPECT_EQ(t.TextOf("Popup Title"), "Free coins"); }, "WindowPopup", "Popup Close Button"},
      {"free coins, closed by the back key", simulatedAds, {"Free Coins Button"}, nothing, "WindowPopup", "Escape"},
      {"free coins for a watched video", simulatedAds, {"Free Coins Button", "Popup Button 1", "WatchedButton"},
       [](MenuFlowTest& t) {
         // 130 frames are a little over two seconds, time for the reward to be paid and the offer
         // to close.
         t.Step(130, kFrame);
         EXPECT_EQ(Money(), 1000 + 60) << "30% of the level-0 salary of 200";
         EXPECT_FALSE(Open("WindowPopup")) << "the offer closes after the video";
       },
       nullptr, nullptr},
      {"the rate pop-up's second button", [](MenuFlowTest& t) { t.SetNumber("CurrentLevel", 1); }, {"Popup Button 2"},
       [](MenuFlowTest&) { EXPECT_FALSE(Open("WindowPopup")) << "Later closes it"; }, nullptr, nullptr},
      {"the rate pop-up, closed by the back key", [](MenuFlowTest& t) { t.SetNumber("CurrentLevel", 1); }, {},
       [](MenuFlowTest& t) { EXPECT_TRUE(t.Active("Popup Middle Description")); }, "WindowPopup", "Escape"},
      {"no ads", nothing, {"No Ads Button"},
       [](MenuFlowTest& t) {
         EXPECT_EQ(Store().GetInt("NoAds", 0), 1);
         EXPECT_FALSE(t.Active("No Ads Button"));
       },
       nullptr, nullptr},
      {"the language", nothing, {"Language Button"},
       [](MenuFlowTest& t) {
         EXPECT_EQ(LocalizationManager::Instance()->LocalizationLanguage(), LocalizationManager::esES);
         EXPECT_EQ(t.TextOf("Play Button Label"), "Jugar");
         EXPECT_EQ(t.TextOf("Next Unlock Name"), "Siguiente: Parque de Bomberos");
       },
       nullptr, nullptr},
      {"play", nothing, {"Play Button"},
       [](MenuFlowTest& t) {
         // The scene change is not immediate, so 2.5 s are run before the active scene is read.
         t.Step(150, kFrame);
         EXPECT_EQ(t.engine().Scenes().ActiveScene()->Name(), "Level");
       },
       nullptr, nullptr},
  };
  // The order matters: the store is emptied, the row's values are written, and then the scene is
  // loaded and given three frames to settle before the first tap. Loading earlier would show the
  // menu with values from before the row's setup.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRun();
    c.before(*this);
    LoadScene("Menu");
    Step(3, kFrame);
    for (const char* button : c.taps) Tap(button);
    c.effect(*this);
    // Rows without a window end here, so their null closer is not turned into a string below.
    if (!c.window) continue;
    EXPECT_TRUE(Open(c.window)) << c.window;
    if (std::string(c.closer) == "Escape")
      Back();
    else
      Tap(c.closer);
    EXPECT_FALSE(Open(c.window)) << c.window << " closed";
  }
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// The next theme to unlock follows "CurrentLevel" against the catalogue's unlock levels (City 0,
// Fire Station 2, Army Base 5, Hospital 9); past the last one everything reads as unlocked.
TEST_F(MenuFlowTest, TheNextUnlockShowsTheNextThemeAndTheProgressTowardsIt) {
  // The percentage runs from the last theme reached to the next one. At level 3 that is (3 - 2) /
  // (5 - 2), shown as 33%; at level 8 it is (8 - 5) / (9 - 5), or 75%. At level 9 no theme is
  // left, so the label changes and the bar is full.
  struct Case {
    int level;
    const char* label;
    const char* percent;
  };
  const Case cases[] = {{0, "Next: Fire Station", "0%"},
                        {1, "Next: Fire Station", "50%"},
                        {3, "Next: Army Base", "33%"},
                        {8, "Next: Hospital", "75%"},
                        {9, "Every place unlocked!", "100%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    FreshRun();
    SetNumber("CurrentLevel", static_cast<float>(c.level));
    Store().SetString("RatePopupShown", "");
    LoadScene("Menu");
    Step(2, kFrame);
    EXPECT_EQ(TextOf("Next Unlock Name"), c.label);
    EXPECT_EQ(TextOf("Next Unlock Percent"), c.percent);
    const NextUnlockDisplay* display = FindObjectOfType<NextUnlockDisplay>();
    ASSERT_NE(display, nullptr);
    // The fill is compared with the display's own progress and not with the label, because the
    // label is rounded: a third reads as 33%.
    EXPECT_FLOAT_EQ(Object("Next Unlock Fill")->GetComponent<Image>()->FillAmount(), display->Progress());
    EXPECT_NE(Object("Next Unlock Picture")->GetComponent<Image>()->GetSprite(), nullptr);
  }
}

// Theme names come from the texts table: in Spanish the next unlock reads in Spanish, and it changes
// with the language in the same frame.
TEST_F(MenuFlowTest, TheNextUnlocksThemeNameFollowsTheLanguage) {
  struct Case {
    int level;
    const char* spanish;
    const char* english;
  };
  const Case cases[] = {{0, "Siguiente: Parque de Bomberos", "Next: Fire Station"},
                        {3, "Siguiente: Base Militar", "Next: Army Base"},
                        {8, "Siguiente: Hospital", "Next: Hospital"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    FreshRun();
    SetNumber("CurrentLevel", static_cast<float>(c.level));
    Store().SetString("RatePopupShown", "");
    // Stored before the scene loads, so the menu starts in Spanish and not by a switch made
    // afterwards.
    Store().SetInt(Constants::UserKeys::UserLanguage, LocalizationManager::esES);
    LoadScene("Menu");
    Step(2, kFrame);
    EXPECT_EQ(TextOf("Next Unlock Name"), c.spanish);
    // No frame is stepped before the next check, so the label must be rewritten during this call.
    // A label that refreshed itself on its next update would fail.
    LocalizationManager::Instance()->SetLocalizationLanguage(LocalizationManager::enUS);
    EXPECT_EQ(TextOf("Next Unlock Name"), c.english);
  }
}

}  // namespace
}  // namespace kitout
