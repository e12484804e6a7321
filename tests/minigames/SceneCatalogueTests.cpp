// The scene catalogue: the version's list, the queue of a new level, loading behind the fade, the
// menu when nothing is queued, and the next unlock with its progress.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "minigames/MiniGamesData.h"
#include "minigames/SceneHelper.h"
#include "minigames/ThemeNames.h"
#include "platform/render/Sprite.h"
#include "platform/script/SceneTransition.h"
#include "platform/ui/Image.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

using Data = MiniGamesData::Data;

// Checks how the catalogue picks its list by version, queues entries for a level, loads their
// scenes behind a fade and works out the next unlock. Some tests use the asset of the test
// content, others build a catalogue from entries made here and read its results from global
// variables. StartNewLevel fills the queue and at once takes one entry out to load; LoadNextGame
// takes another, or goes to the menu when none is left. A load is complete only after enough
// frames for the fade, and the fixture records the scenes in the order they came in.
Data Entry(std::string name, int32_t unlockLevel, SpritePtr sprite = nullptr, std::string scene = "Level") {
  Data d;
  d.name = std::move(name);
  d.sceneName = std::move(scene);
  d.unlockLevel = unlockLevel;
  d.sprite = std::move(sprite);
  return d;
}

class SceneCatalogueTest : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    // Added after the base SetUp, so scenes loaded during that setup are not in the list.
    engine().Scenes().sceneLoaded.Add([this](Scene* s, LoadSceneMode) { loaded.push_back(s->Name()); });
  }
  // A catalogue made in code on the test content's variables, with one list of version "1".
  std::unique_ptr<MiniGamesData> Catalogue(std::vector<Data> entries, bool randomLevels) {
    auto c = std::make_unique<MiniGamesData>();
    c->randomLevels = randomLevels;
    c->menuScene = "Menu";
    c->dataMultipleList.emplace_back("1", entries);
    // The catalogue writes its results to variables found by name, so each reference has to be
    // bound to one of the test content's variables before the catalogue is used.
    for (auto [ref, name] : {std::pair{&c->currentGameToUnlockName, "NextUnlockName"},
                             std::pair{&c->currentGameToUnlockSprite, "NextUnlockPicture"},
                             std::pair{&c->currentGameToUnlockPercent, "NextUnlockPercent"},
                             std::pair{&c->previousGameToUnlockPercent, "PreviousUnlockPercent"},
                             std::pair{&c->allUnlocked, "AllUnlocked"}})
      ref->name = name;
    return c;
  }
  // Runs frames until the fade has finished (1 s) and the scene is in.
  void RunFade() { Step(80, 1.0f / 60.0f); }
  std::vector<std::string> loaded;
};

TEST_F(SceneCatalogueTest, TheCatalogueAssetIsLoadedOnceFromItsPathAndUsesTheVersionInItsVariable) {
  MiniGamesData* catalogue = MiniGamesData::Instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(MiniGamesData::Instance(), catalogue);
  ASSERT_NE(catalogue->dataList(), nullptr);
  EXPECT_EQ(catalogue->dataList()->size(), 2u);
  // The version is read again at each call, so the same catalogue switches lists without being
  // reloaded.
  ASSERT_TRUE(Globals().Set("DataVersion", Value("0")));
  ASSERT_NE(catalogue->dataList(), nullptr);
  EXPECT_EQ(catalogue->dataList()->front().name, "Old");
  ASSERT_TRUE(Globals().Set("DataVersion", Value("9")));
  // An unknown version gives null and one logged error, with no fallback to another list. Callers
  // have to expect null.
  EXPECT_EQ(catalogue->dataList(), nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{"MiniGamesData: no list of games for version \"9\""});
  NextRun();
  // The new run must be asked for its own instance; the pointer from before is not used again.
  EXPECT_NE(MiniGamesData::Instance(), nullptr);
}

TEST_F(SceneCatalogueTest, ComparisonOrdersByUnlockLevelAndNeverAnswersEqual) {
  struct Case {
    int32_t x, y, answer;
  };
  // Equal levels answer 1 in both directions. A sort that tests for an answer below zero still
  // gets a strict order, while one that tests for above zero would place two equal entries each
  // after the other.
  for (const Case c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{2, 2, 1}, Case{-1, 0, -1}})
    EXPECT_EQ(MiniGamesData::Comparison(Entry("x", c.x), Entry("y", c.y)), c.answer) << c.x << " " << c.y;
}

TEST_F(SceneCatalogueTest, ANewLevelLoadsItsSceneBehindABlackFadeThenPlacesItsTemplate) {
  MiniGamesData* catalogue = MiniGamesData::Instance();
  SceneObject::Create("Old Scene Thing");
  catalogue->StartNewLevel(1);
  EXPECT_TRUE(catalogue->AvailableScenes().empty());  // the one entry is being loaded
  auto* fade = FindObjectOfType<ColorFade>();
  ASSERT_NE(fade, nullptr);
  // The fade exists as soon as the level starts and already knows its target, although the old
  // scene is still in place.
  EXPECT_EQ(fade->SceneName(), "Level");
  auto* image = fade->GetComponentInChildren<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetColor(), (Color{0, 0, 0, 1}));
  // The template must wait for the new scene: placed now, it would go away with the old one.
  EXPECT_EQ(SceneObject::Find("City Dressing"), nullptr);
  // The helper runs 80 frames of 1/60 s, about 1.33 s, which leaves some room beyond the fade's
  // one second.
  RunFade();
  EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
  EXPECT_EQ(SceneObject::Find("Old Scene Thing"), nullptr);
  EXPECT_NE(SceneObject::Find("City Dressing"), nullptr);  // the theme's template, once loaded
  EXPECT_EQ(FindObjectOfType<ColorFade>(), nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Warning), std::vector<std::string>{"Instantiating level"});
  // The sorted list runs from the lowest unlock level up.
  EXPECT_EQ(catalogue->dataList()->front().name, "City");

  // The next game of the level: nothing is queued any more, so the menu.
  catalogue->LoadNextGame();
  RunFade();
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level", "Menu"}));
  EXPECT_NE(SceneObject::Find("Menu Root"), nullptr);
  const auto info = log().Messages(LogLevel::Info);
  EXPECT_NE(std::find(info.begin(), info.end(), "No scenes to load loading menu"), info.end());
}

TEST_F(SceneCatalogueTest, TheFilterOfTheLevelDecidesWhatIsQueued) {
  struct Case {
    const char* name;
    bool randomLevels;
    float level;
    std::set<std::string> possible;  // empty: the menu
  };
  // Five entries with a gap at 3. Level 1 matches only B and level 3 matches none. Level 7 is not
  // below the count of five, so it admits each entry unlocked by then, as random mode does at
  // level 2 with A, B and C.
  const std::vector<Data> five = {Entry("A", 0), Entry("B", 1), Entry("C", 2), Entry("D", 4), Entry("E", 5)};
  const Case cases[] = {
      {"exactly at level 1", false, 1, {"B"}},
      {"none unlocks exactly at 3", false, 3, {}},
      {"at or above the count: any unlocked", false, 7, {"A", "B", "C", "D", "E"}},
      {"random: any unlocked", true, 2, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SetNumber("CurrentLevel", c.level);
    std::set<std::string> seen;
    // The choice is random, so it is repeated until each candidate should have come up. With five
    // equally likely entries, a given one is missed 40 times in a row with a chance of 0.8 to the
    // power 40, about 0.00013.
    for (int i = 0; i < 40; ++i) {
      auto catalogue = Catalogue(five, c.randomLevels);
      std::string chosen;
      int menus = 0;
      // A scene name of its own for each entry lets the loaded scene reveal which entry was
      // chosen. The empty builders registered below make those names loadable.
      for (Data& d : catalogue->dataMultipleList[0].dataList) d.sceneName = "Scene " + d.name;
      for (const Data& d : catalogue->dataMultipleList[0].dataList)
        engine().Scenes().RegisterSceneBuilder(d.sceneName, [](Scene&) {});
      // Cleared on each pass so that the menu message is counted for this attempt alone.
      log().Clear();
      catalogue->StartNewLevel(1);
      const auto info = log().Messages(LogLevel::Info);
      menus = static_cast<int>(std::count(info.begin(), info.end(), "No scenes to load loading menu"));
      // Read before the fade runs: the name is already that of the scene about to load.
      chosen = SceneHelper::sceneName();
      if (c.possible.empty()) {
        EXPECT_EQ(menus, 1) << c.name;
        EXPECT_EQ(chosen, "Menu") << c.name;
      } else {
        EXPECT_EQ(menus, 0) << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The six characters of "Scene " are then cut off, leaving "B" from "Scene B".
        ASSERT_EQ(chosen.rfind("Scene ", 0), 0u) << c.name << ": " << chosen;
        seen.insert(chosen.substr(6));
      }
      // Finishes this load while its catalogue still exists, and before the next pass starts
      // another.
      RunFade();
    }
    if (!c.possible.empty()) {
      // Equal sets check both sides: no entry outside the filter was chosen, and each one inside
      // it was reached.
      EXPECT_EQ(seen, c.possible) << c.name;
    }
  }
}

TEST_F(SceneCatalogueTest, SeveralSubLevelsAreQueuedAndPlayedOneAfterAnother) {
  // Level 9 lies above each unlock level used here, so all three entries qualify.
  SetNumber("CurrentLevel", 9.0f);
  auto catalogue = Catalogue({Entry("A", 0, nullptr, "Menu"), Entry("B", 1, nullptr, "Menu"), Entry("C", 2, nullptr, "Menu")}, true);
  catalogue->StartNewLevel(2);
  // Two are queued and one is taken for loading, which leaves one. The next game takes that one
  // and empties the queue.
  EXPECT_EQ(catalogue->AvailableScenes().size(), 1u);
  RunFade();
  catalogue->LoadNextGame();
  EXPECT_TRUE(catalogue->AvailableScenes().empty());
  // More sub-levels than entries: all of them.
  catalogue->StartNewLevel(10);
  // Ten is cut down to the three entries there are, and one of them is already being loaded.
  EXPECT_EQ(catalogue->AvailableScenes().size(), 2u);
}

TEST_F(SceneCatalogueTest, AnEntryWithoutSceneNameReloadsTheActiveSceneAndAMissingTemplateAddsNothing) {
  // The active scene has to be known first, since the empty scene name below resolves to it.
  LoadScene("Menu");
  auto catalogue = Catalogue({Entry("Here", 0, nullptr, "")}, true);
  catalogue->dataMultipleList[0].dataList[0].templateName = "Themes/Nope";
  catalogue->StartNewLevel(1);
  EXPECT_EQ(SceneHelper::sceneName(), "Menu");
  RunFade();
  EXPECT_EQ(loaded.back(), "Menu");
  EXPECT_EQ(engine().SceneObjectCount(), 1u);  // the menu's root: the fade is gone, nothing was added
  // The message is logged although the template is missing, so it does not prove that anything was
  // placed.
  EXPECT_EQ(log().Messages(LogLevel::Warning), std::vector<std::string>{"Instantiating level"});
}

TEST_F(SceneCatalogueTest, TheNextUnlockAndTheProgressTowardsIt) {
  // The sprites serve only as identities: the checks compare pointers, so a copy with the same
  // name would not match.
  const SpritePtr picture = std::make_shared<Sprite>("p", nullptr);
  const SpritePtr coins = std::make_shared<Sprite>("coins", nullptr);
  struct Case {
    const char* name;
    std::vector<Data> entries;
    float level;
    std::string nextName;
    SpritePtr nextPicture;
    float previous, current;
    bool all;
  };
  // Progress is (level - last unlock) / (next unlock - last unlock), and the previous value uses
  // the level before. In the first row that is (5 - 2) / (6 - 2) = 0.75 after (4 - 2) / 4 = 0.5.
  // In the third row "Two" has no picture and is skipped, so the count runs from 0 to 6: 3 / 6
  // after 2 / 6.
  const Case cases[] = {
      {"last unlocked at 2, next at 6, level 5", {Entry("Start", 0, picture), Entry("Two", 2, picture), Entry("Six", 6, picture)}, 5, "Six", picture, 0.5f, 0.75f, false},
      {"the same at level 3", {Entry("Start", 0, picture), Entry("Two", 2, picture), Entry("Six", 6, picture)}, 3, "Six", picture, 0.0f, 0.25f, false},
      {"entries without a picture never count", {Entry("Start", 0, picture), Entry("Two", 2), Entry("Six", 6, picture)}, 3, "Six", picture, 2.0f / 6.0f, 0.5f, false},
      {"every game unlocked", {Entry("Start", 0, picture), Entry("Two", 2, picture)}, 4, "", coins, 1.0f, 1.0f, true},
      {"nothing with a picture unlocked yet", {Entry("First", 3, picture), Entry("Later", 8, picture)}, 1, "First", picture, 1.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    // The variables outlive each row. Without this reset the "Six" of an earlier row could still
    // stand where the row with every game unlocked expects an empty name.
    ASSERT_TRUE(Globals().Set("NextUnlockName", Value("")));
    SetNumber("CurrentLevel", c.level);
    auto catalogue = Catalogue(c.entries, true);
    catalogue->coinsRewardSprite = coins;
    catalogue->SetGameToUnlock();
    catalogue->UpdateCurrentGameUnlockPercent();
    EXPECT_EQ(Globals().Get("NextUnlockName").ToText(), c.nextName) << c.name;
    EXPECT_EQ(Globals().Find("NextUnlockPicture")->picture, c.nextPicture) << c.name;
    EXPECT_FLOAT_EQ(Number("PreviousUnlockPercent"), c.previous) << c.name;
    EXPECT_FLOAT_EQ(Number("NextUnlockPercent"), c.current) << c.name;
    EXPECT_EQ(Globals().Get("AllUnlocked").ToBool(), c.all) << c.name;
  }
  const auto info = log().Messages(LogLevel::Info);
  // The log is not cleared between rows, so its first message belongs to the first row, at level
  // 5. The one with -1 comes from the row at level 4, where no further game is left to unlock.
  EXPECT_EQ(info.front(), "2 - CurrentLevel - 5");
  EXPECT_NE(std::find(info.begin(), info.end(), "-1 - CurrentLevel - 4"), info.end());
}

// A place's shown name comes from the tag made of its name's letters and digits; without a texts table
// (no localization manager in the scene) the plain name shows.
TEST_F(SceneCatalogueTest, APlacesNameTagIsMadeFromItsLettersAndDigits) {
  // Letters are put in lower case, digits are kept and spaces are dropped. An empty name still
  // gives a tag, with nothing between its two dots.
  const std::pair<const char*, const char*> cases[] = {{"City", "theme.city.name"},
                                                      {"Fire Station", "theme.firestation.name"},
                                                      {"Army Base 2", "theme.armybase2.name"},
                                                      {"", "theme..name"}};
  for (const auto& [name, tag] : cases) EXPECT_EQ(ThemeNameTag(name), tag) << name;
  // The fallback returns the name as it was given, with its capitals and space, and not the tag.
  EXPECT_EQ(LocalizedThemeName("Fire Station"), "Fire Station");
}

}  // namespace
}  // namespace kitout::test
