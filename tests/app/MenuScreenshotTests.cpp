// The game's "Menu" drawn offscreen on the software renderer: the shop window over the menu, with its
// pictured upgrade rows and a greyed buy button the money cannot pay, and the rate pop-up in the full
// pop-up layout (title bar, middle description and both buttons). Pixels are checked loosely; the
// shots are kept as evidence under test-data/screenshots/menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OffscreenShot.h"
#include "platform/engine/Find.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/Button.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MenuScreenshotTest : public GameContentFixture {
 protected:
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
    std::string error;
    ASSERT_TRUE(shot.Open(error, true)) << error;
  }
  void TearDown() override {
    shot.Close();
    GameContentFixture::TearDown();
  }

  void Shoot(uint64_t frame, const std::string& keepAs) {
    std::string error;
    const std::filesystem::path written = shot.Shoot(tempDir(), frame, error);
    ASSERT_FALSE(written.empty()) << error;
    OffscreenShot::Keep(written, OffscreenShot::EvidenceFolder(tempDir(), "menu"), keepAs);
  }

  void ClickNamed(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(false))
      if (t->Owner()->Name() == name) return t->Owner()->GetComponent<Button>()->OnClick().Invoke();
    FAIL() << "no active button " << name;
  }

  // How many pixels of the rectangle satisfy `wanted`.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& wanted) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += wanted(shot.At(x, y)) ? 1 : 0;
    return n;
  }

  static bool RowCream(Rgb c) { return c.r > 240 && c.g > 205 && c.g < 240 && c.b > 150 && c.b < 200; }
  static bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
  static bool ButtonGreen(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; }
  // The greyed tint darkens the green button.
  static bool Greyed(Rgb c) { return c.Brightness() < 200 && c.g > c.r && c.g > c.b; }
  static bool TitleBlue(Rgb c) { return c.b > 180 && c.r < 110 && c.g < 140; }
  static bool RateGreen(Rgb c) { return c.g > 170 && c.r < 130 && c.b < 140; }
  static bool LaterYellow(Rgb c) { return c.r > 220 && c.g > 170 && c.b < 90; }

  OffscreenShot shot;
};

TEST_F(MenuScreenshotTest, TheShopShowsItsRowsAndGreysWhatTheMoneyCannotPay) {
  StorageSystem::Current()->Store().SetInt("Money", 130);  // covers the steering (120) only
  LoadScene("Menu");
  Step(3, kFrame);
  ClickNamed("Shop Button");
  Step(10, kFrame);
  Shoot(1, "shop-window");
  EXPECT_GT(Count(60, 200, 480, 240, White), 2000) << "the shop's panel behind its title";
  // The rows top down: run speed ($150, greyed), steering ($120, affordable), salary bonus ($200, greyed).
  EXPECT_GT(Count(360, 325, 470, 355, Greyed), 1000) << "the run speed's buy button, greyed";
  EXPECT_GT(Count(360, 425, 470, 455, ButtonGreen), 1000) << "the steering's buy button";
  EXPECT_EQ(Count(360, 425, 470, 455, Greyed), 0);
  EXPECT_GT(Count(360, 525, 470, 555, Greyed), 1000) << "the salary bonus's buy button, greyed";
  EXPECT_GT(Count(66, 312, 122, 368, [](Rgb c) { return c.r > 230 && c.g > 150 && c.g < 200 && c.b < 90; }), 500)
      << "the run speed's picture";
  EXPECT_GT(Count(200, 300, 340, 580, RowCream), 15000) << "the three rows";
  ClickNamed("Shop Close Button");
  Step(3, kFrame);
  Shoot(2, "shop-closed");
  EXPECT_EQ(Count(200, 300, 340, 580, RowCream), 0) << "the menu again";
}

TEST_F(MenuScreenshotTest, TheRatePopupShowsWholeInTheFullLayout) {
  SetNumber("CurrentLevel", 1);
  LoadScene("Menu");
  Step(10, kFrame);
  Shoot(1, "rate-popup");
  // Centred on the screen: the blue title bar, the two-line description, then the two buttons side by side.
  EXPECT_GT(Count(60, 320, 420, 400, TitleBlue), 5000) << "the title bar";
  EXPECT_GT(Count(60, 420, 480, 530, [](Rgb c) { return c.r < 120 && c.g < 120 && c.b < 120; }), 300)
      << "the middle description's letters";
  EXPECT_GT(Count(110, 560, 290, 610, RateGreen), 1500) << "the first button, rate now";
  EXPECT_GT(Count(315, 560, 430, 610, LaterYellow), 1500) << "the second button, later";
  EXPECT_GT(Count(436, 340, 480, 382, [](Rgb c) { return c.r > 200 && c.g < 110 && c.b < 100; }), 300)
      << "the close button";
  EXPECT_GT(Count(446, 350, 470, 372, White), 40) << "its cross";
}

}  // namespace
}  // namespace kitout
