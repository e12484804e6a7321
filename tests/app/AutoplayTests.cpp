// `kitout autoplay`: the bot plays the game's own content through scripted input. The same seed gives
// the same transcript (the measured frame time aside), at error rate 0 it reaches mini-games and wins,
// a screen it does not know and cannot leave is reported as stuck, and a pop-up it does not know is
// closed by its way-out button. Each mini-game is won without mistakes and lost with nothing but.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayCommand.h"
#include "autoplay/BotDecider.h"
#include "autoplay/MiniGamePlayer.h"
#include "autoplay/SceneIndex.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/GameContentFixture.h"
#include "support/UiTestUtil.h"

namespace kitout::test {
namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
  std::vector<std::string> levels;  // the transcript lines, the measured frame time masked
};

Outcome Autoplay(AutoplayOptions options) {
  std::ostringstream out, err;
  Outcome run;
  run.code = RunAutoplay(options, out, err);
  run.out = out.str();
  run.err = err.str();
  static const std::regex kMeasured("[0-9]+\\.[0-9]+ ms");
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("autoplay:", 0) != 0) run.levels.push_back(std::regex_replace(line, kMeasured, "# ms"));
  return run;
}

AutoplayOptions Levels(int levels, uint32_t seed, double errorRate) {
  AutoplayOptions o;
  o.levels = levels;
  o.seed = seed;
  o.errorRate = errorRate;
  return o;
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameLevels) {
  const Outcome first = Autoplay(Levels(3, 7, 0.3));
  const Outcome second = Autoplay(Levels(3, 7, 0.3));
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(first.levels.size(), 3u) << first.out;
  EXPECT_EQ(first.levels, second.levels);
  EXPECT_NE(first.out.find("autoplay: 3 levels"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("peak resident"), std::string::npos) << first.out;
}

TEST(AutoplayTest, WithoutMistakesTheBotPlaysMiniGamesAndWins) {
  AutoplayOptions o = Levels(3, 5, 0.0);
  o.shop = false;  // the money only grows
  const Outcome run = Autoplay(o);
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.levels.size(), 3u) << run.out;
  int miniGames = 0, wins = 0;
  for (const std::string& line : run.levels) {
    if (line.find("no mini-game") == std::string::npos) ++miniGames;
    if (line.find(", won,") != std::string::npos) ++wins;
  }
  EXPECT_GE(miniGames, 1) << run.out;
  EXPECT_GE(wins, 1) << run.out;
  // A won level pays its salary before the bot moves on: the money grows over the run.
  const std::regex money("money ([0-9]+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.levels.back(), m, money));
  EXPECT_GT(std::stoll(m[1]), 1000) << run.out;
}

// With a rewarded video on offer the bot takes the 3X offer once and watches the video: the won
// level pays three times what it pays without ads (a new player starts with 1000).
TEST(AutoplayTest, TheThreeTimesOfferIsTakenOnce) {
  AutoplayOptions none = Levels(1, 9, 0.0);
  none.shop = false;
  const Outcome plain = Autoplay(none);
  AutoplayOptions ads = none;
  ads.simulateAds = true;
  const Outcome offered = Autoplay(ads);
  ASSERT_EQ(plain.code, 0) << plain.err;
  ASSERT_EQ(offered.code, 0) << offered.err;
  ASSERT_EQ(plain.levels.size(), 1u);
  ASSERT_EQ(offered.levels.size(), 1u);
  ASSERT_NE(plain.levels[0].find(", won,"), std::string::npos) << plain.out;
  const std::regex money("money ([0-9]+)");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(plain.levels[0], a, money));
  ASSERT_TRUE(std::regex_search(offered.levels[0], b, money));
  EXPECT_EQ(std::stoll(b[1]) - 1000, 3 * (std::stoll(a[1]) - 1000)) << plain.out << offered.out;
}

// The bot buys upgrades through the Menu's shop whenever the money covers one: a new player's money
// buys the first levels before the first run, and the report's upgrade table shows them bought.
TEST(AutoplayTest, TheBotBuysWhatTheMoneyCoversInTheShop) {
  const std::filesystem::path report = std::filesystem::path(::testing::TempDir()) / "autoplay-shop-report";
  std::filesystem::remove_all(report);
  AutoplayOptions o = Levels(2, 4, 0.0);
  o.reportDir = report.string();
  const Outcome run = Autoplay(o);
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.levels.size(), 2u) << run.out;
  std::ifstream in(report / "upgrades.csv");
  ASSERT_TRUE(in) << "no upgrades.csv";
  std::string header, row;
  std::getline(in, header);
  int bought = 0, rows = 0;
  for (; std::getline(in, row); ++rows) {
    std::vector<std::string> cells;
    std::stringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 4u) << row;
    if (std::stoi(cells[3]) > 0) ++bought;  // bought_level
  }
  EXPECT_EQ(rows, 2 * 3) << "a row per level and upgrade";
  EXPECT_GE(bought, 3) << "every upgrade was bought at least once";
}

TEST(AutoplayTest, AScreenWithNothingToPlayIsReportedAsStuck) {
  AutoplayOptions o = Levels(1, 1, 0.0);
  o.scene = "Demo";  // spinning objects, no button
  o.stuckSeconds = 5.0;
  const Outcome run = Autoplay(o);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("stuck: level 1 did not end within 5 s of game time"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("on the screen: scene Demo"), std::string::npos) << run.err;
}

TEST(AutoplayTest, TheTemporaryDataFolderIsRemovedAndAGivenOneKept) {
  const std::filesystem::path dir = MakeTempDir("kitout-autoplay-test");
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", dir.c_str(), 1);
  const Outcome temporary = Autoplay(Levels(1, 2, 0.0));
  AutoplayOptions kept = Levels(1, 2, 0.0);
  kept.dataDir = (dir / "kept").string();
  const Outcome given = Autoplay(kept);
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(temporary.code, 0) << temporary.err;
  EXPECT_EQ(given.code, 0) << given.err;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept"}) << "only the folder asked for stays";
  EXPECT_TRUE(std::filesystem::exists(dir / "kept" / "keyvalue.sqlite"));
  EXPECT_EQ(temporary.levels, given.levels) << "a fresh folder either way";
  std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, BadOptionsAreRefusedBeforeAnythingRuns) {
  struct Case {
    int levels;
    double errorRate;
    double stuck;
  };
  for (const Case& c : {Case{0, 0.1, 600}, Case{1, -0.1, 600}, Case{1, 1.5, 600}, Case{1, std::nan(""), 600},
                        Case{1, 0.1, 0.0}}) {
    AutoplayOptions o = Levels(c.levels, 1, c.errorRate);
    o.stuckSeconds = c.stuck;
    const Outcome run = Autoplay(o);
    EXPECT_EQ(run.code, 2) << c.levels << " " << c.errorRate << " " << c.stuck;
    EXPECT_TRUE(run.out.empty());
  }
}

// A window the bot has never seen, over the button it wants (the Menu's Play, the won level's Next):
// the fallback taps the window's close button, and the bot goes on to the next level.
class AutoplayFallbackTest : public GameContentFixture {
 protected:
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
  }
  // A full-screen shade on top of everything with a close button that hides it.
  SceneObject* ShowPopup() {
    Canvas* canvas = MakeCanvas("Surprise Popup");
    canvas->SetSortingOrder(1000);
    RectTransform* shade = MakeRect(canvas->GetTransform(), "Shade", {540, 960});
    shade->Owner()->AddComponent<Image>();
    RectTransform* close = MakeRect(shade->GetTransform(), "Surprise Close Button", {200, 80}, {0, -300});
    close->Owner()->AddComponent<Image>();
    SceneObject* popup = canvas->Owner();
    close->Owner()->AddComponent<Button>()->OnClick().AddListener([popup] { popup->SetActive(false); });
    return popup;
  }
};

struct CoveredCase {
  const char* scene;
  const char* covered;  // the popup comes once this object shows
};

class AutoplayCoveredTest : public AutoplayFallbackTest, public ::testing::WithParamInterface<CoveredCase> {};

TEST_P(AutoplayCoveredTest, AnUnknownPopUpIsClosedThroughItsCloseButton) {
  Screen::SetSize(540, 960);
  LoadScene(GetParam().scene);
  Step(2);
  autoplay::AutoplayBot bot(engine(), {1, 0.0});
  autoplay::SceneIndex index;
  auto play = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 120 * 60 && !done(); ++i) {
      Step(1);
      bot.Think();
    }
  };
  play([&] {
    index.Rebuild(engine());
    return index.FindActive(GetParam().covered) != nullptr;
  });
  ASSERT_NE(index.FindActive(GetParam().covered), nullptr) << bot.DescribeScreen();
  const int started = bot.LevelsStarted();
  SceneObject* popup = ShowPopup();
  play([&] { return !popup->ActiveSelf(); });
  EXPECT_FALSE(popup->ActiveSelf()) << bot.DescribeScreen();
  EXPECT_EQ(bot.FallbackTaps(), std::vector<std::string>{"Surprise Close Button"});
  EXPECT_EQ(bot.LevelsStarted(), started) << "the wanted button was covered";
  play([&] { return bot.LevelsStarted() > started; });
  EXPECT_EQ(bot.LevelsStarted(), started + 1) << bot.DescribeScreen();
}

INSTANTIATE_TEST_SUITE_P(Content, AutoplayCoveredTest,
                         ::testing::Values(CoveredCase{"Menu", "Play Button"}, CoveredCase{"Level", "Win Panel"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The bot's way of playing each mini-game, on the demo scenes that place them: without mistakes it
// wins every one; when every step goes wrong it loses every one.
struct MiniGameCase {
  const char* scene;
  const char* name;
};

class AutoplayMiniGameTest : public AutoplayFallbackTest, public ::testing::WithParamInterface<MiniGameCase> {
 protected:
  std::optional<bool> Play(double errorRate) {
    Screen::SetSize(540, 960);
    LoadScene(GetParam().scene);
    Step(1);
    autoplay::SceneIndex index;
    index.Rebuild(engine());
    EXPECT_EQ(index.MiniGames().size(), 1u);
    if (index.MiniGames().empty()) return std::nullopt;
    autoplay::MiniGamePlayer player;
    player.Start(index.MiniGames().front().Get(), static_cast<int64_t>(Time::FrameCount()));
    EXPECT_EQ(player.Name(), GetParam().name);
    autoplay::BotDecider decide(3, errorRate);
    ScriptedInput& input = ScriptedInput::Of(engine());
    for (int i = 0; i < 40 * 60 && !player.Outcome(); ++i) {
      Step(1);
      player.Play(input, static_cast<int64_t>(Time::FrameCount()), decide);
    }
    return player.Outcome();
  }
};

TEST_P(AutoplayMiniGameTest, WinsWithoutMistakes) { EXPECT_EQ(Play(0.0), std::optional<bool>(true)); }

TEST_P(AutoplayMiniGameTest, LosesWhenEveryStepGoesWrong) { EXPECT_EQ(Play(1.0), std::optional<bool>(false)); }

INSTANTIATE_TEST_SUITE_P(Content, AutoplayMiniGameTest,
                         ::testing::Values(MiniGameCase{"DoorKickDemo", "Door Kick"}, MiniGameCase{"TruckFireDemo", "Truck Fire"},
                                           MiniGameCase{"BombDefusalDemo", "Bomb Defusal"},
                                           MiniGameCase{"WaterThrowDemo", "Water Throw"},
                                           MiniGameCase{"TankTargetsDemo", "Tank Targets"},
                                           MiniGameCase{"StretcherDragDemo", "Stretcher Drag"},
                                           MiniGameCase{"TapRaceDemo", "Tap Race"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace kitout::test
