// The Level's reward window after a win, played through taps on the game's own content: the "3X"
// offer and its refusal wait hidden until the win flow has asked whether a video can be shown, the
// offer pays once however fast or often it is tapped, and Next tapped while the salary's notes are
// still flying pays the whole salary.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "autoplay/SceneIndex.h"
#include "economy/CurrencyController.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/services/AdsService.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/Button.h"
#include "support/GameContentFixture.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelRewardTest : public GameContentFixture {
 protected:
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    PlatformServices::Instance()->SetAdsService(std::make_unique<AdsServiceOff>());
    GameContentFixture::TearDown();
  }

  void SimulateAds() { PlatformServices::Instance()->SetAdsService(std::make_unique<SimulatedAdsService>()); }

  // The Level won right after the choice of a uniform: the reward window shows.
  void WinALevel() {
    LoadScene("Level");
    Step(3, kFrame);
    for (UniformSelector* s : FindObjectsOfType<UniformSelector>())
      if (s->UniformType() == "Police") s->GetComponent<Button>()->OnClick().Invoke();
    Step(2, kFrame);
    SetNumber("MiniGamesWon", 1);
    Step(1, kFrame);
    ASSERT_TRUE(ActiveNamed("Win Panel"));
    salary = static_cast<int32_t>(std::floor(Number("salary")));
    ASSERT_GT(salary, 0);
  }

  // Where a player taps the button now; false when it is hidden, covered or not interactable.
  static bool Tappable(const std::string& name, glm::vec2& point) {
    SceneObject* o = FindNamed(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && autoplay::ButtonTapPoint(b, point);
  }
  static bool Tappable(const std::string& name) {
    glm::vec2 point;
    return Tappable(name, point);
  }
  // A tap in the next frame at `point`, then the frames after it.
  void Tap(glm::vec2 point, int frames = 2) {
    ScriptedInput::Of(engine()).Click(point, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
    Step(frames, kFrame);
  }
  static int32_t Money() { return CurrencyController::Instance()->CurrentMoney(); }

  int32_t salary = 0;
};

TEST_F(LevelRewardTest, TheOfferWaitsForTheAvailabilityCheckAndPaysOnceWhateverIsTapped) {
  SimulateAds();
  WinALevel();
  const int32_t start = Money();
  // The panel's first moments: nothing of the offer to tap yet, and no Next.
  for (const char* name : {"Triple Button", "No Thanks Button", "Next Button"}) EXPECT_FALSE(Tappable(name)) << name;
  // A fast player taps where the 3X button is about to show: nothing there takes the tap.
  SceneObject* tripleObject = FindNamed("Triple Button");
  ASSERT_NE(tripleObject, nullptr);
  glm::vec2 triple;
  tripleObject->SetActive(true);  // only to learn where it will be
  ASSERT_TRUE(Tappable("Triple Button", triple));
  tripleObject->SetActive(false);
  Tap(triple, 3);
  EXPECT_FALSE(Tappable("WatchedButton")) << "no video from a button not yet shown";

  Step(static_cast<int>(0.3f / kFrame), kFrame);
  ASSERT_TRUE(Tappable("Triple Button", triple)) << "offered once a video is known to be available";
  EXPECT_TRUE(Tappable("No Thanks Button"));
  EXPECT_FALSE(Tappable("Next Button")) << "the offer is answered first";
  Tap(triple, 3);
  EXPECT_FALSE(Tappable("Triple Button")) << "the offer is taken: its buttons go";
  EXPECT_FALSE(Tappable("No Thanks Button"));
  glm::vec2 watched;
  ASSERT_TRUE(Tappable("WatchedButton", watched)) << "the video plays";
  Tap(watched, 3);
  Step(static_cast<int>(1.0f / kFrame), kFrame);
  EXPECT_FALSE(Tappable("Triple Button")) << "and does not come back";
  EXPECT_FALSE(Tappable("WatchedButton")) << "one video only";
  Step(static_cast<int>(5.0f / kFrame), kFrame);
  EXPECT_EQ(Money(), start + 3 * salary) << "three times the salary, once";
  EXPECT_TRUE(Tappable("Next Button"));
}

TEST_F(LevelRewardTest, TheRefusalPaysTheSalaryOnce) {
  SimulateAds();
  WinALevel();
  const int32_t start = Money();
  Step(static_cast<int>(0.35f / kFrame), kFrame);
  glm::vec2 skip;
  ASSERT_TRUE(Tappable("No Thanks Button", skip));
  Tap(skip, 1);
  Tap(skip, 1);
  EXPECT_FALSE(Tappable("Triple Button"));
  Step(static_cast<int>(5.0f / kFrame), kFrame);
  EXPECT_EQ(Money(), start + salary / 10 * 10) << "ten notes of a tenth";
}

// Two fingers on both offer buttons in the same frame: the refusal's payout starts and the watched
// video's is refused, so the salary is paid once.
TEST_F(LevelRewardTest, BothOfferButtonsAtOncePayOnce) {
  SimulateAds();
  WinALevel();
  const int32_t start = Money();
  Step(static_cast<int>(0.35f / kFrame), kFrame);
  ASSERT_TRUE(Tappable("Triple Button") && Tappable("No Thanks Button"));
  FindNamed("No Thanks Button")->GetComponent<Button>()->OnClick().Invoke();
  FindNamed("Triple Button")->GetComponent<Button>()->OnClick().Invoke();
  Step(3, kFrame);
  glm::vec2 watched;
  ASSERT_TRUE(Tappable("WatchedButton", watched));
  Tap(watched, 3);
  Step(static_cast<int>(5.0f / kFrame), kFrame);
  EXPECT_EQ(Money(), start + salary / 10 * 10);
}

// Next as soon as it shows, the notes not yet at the counter: the rest is paid at once, and nothing
// more arrives after the next level has loaded.
TEST_F(LevelRewardTest, NextBeforeTheNotesArrivePaysTheWholeSalary) {
  WinALevel();
  const int32_t start = Money();
  glm::vec2 next;
  for (int i = 0; i < 60 && !Tappable("Next Button", next); ++i) Step(1, kFrame);
  ASSERT_TRUE(Tappable("Next Button", next)) << "the salary is paid once, without an offer";
  EXPECT_EQ(Money(), start) << "the count-up has only begun";
  Tap(next, 2);
  const int32_t whole = start + salary / 10 * 10;
  EXPECT_EQ(Money(), whole) << "settled at the tap";
  Step(static_cast<int>(3.0f / kFrame), kFrame);  // the fade, the next level's load
  EXPECT_EQ(StorageSystem::Current()->Store().GetInt("Money", 0), whole);
  EXPECT_EQ(StorageSystem::Current()->Store().GetInt("TotalRevenue", 0), whole - 1000);
}

}  // namespace
}  // namespace kitout::test
