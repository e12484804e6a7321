// The ads example scene drawn offscreen with the simulated ads service: the free-money offer's pop-up
// (blue title strip, green watch button) and, after tapping the offer, the placeholder ad panel; its
// "watched" button pays the offered share of the salary and closes the pop-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyController.h"
#include "platform/engine/Find.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"
#include "platform/services/AdsService.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "GameShotFixture.h"
#include "support/GameContentFixture.h"
#include "ui/WindowPopup.h"

namespace kitout::test {
namespace {

// Plays one flow through the example scene: the simulated ads service goes in before the scene
// loads, clicks are fired straight on the buttons, and frames are stepped so that each click can
// take effect. Colours are read from the picture in `shot`, money and open state from the live
// objects. PlatformServices owns the service while the fixture keeps a plain pointer to it, valid
// until TearDown puts AdsServiceOff in its place.
constexpr float kFrame = 1.0f / 60.0f;

class AdsDemoTest : public GameShotFixture {
 protected:
  void SetUp() override {
    GameShotFixture::SetUp();
    auto service = std::make_unique<SimulatedAdsService>();
    // Taken before the move, since `service` gives up ownership there and the test still needs
    // Panel().
    ads = service.get();
    PlatformServices::Instance()->SetAdsService(std::move(service));
  }
  void TearDown() override {
    PlatformServices::Instance()->SetAdsService(std::make_unique<AdsServiceOff>());
    GameShotFixture::TearDown();
  }

  Rgb At(int x, int y) const { return shot.At(x, y); }
  // Each channel may be off by 24 either way: for {62, 96, 228}, red passes from 38 to 86 and blue
  // from 204 to 252.
  static bool Near(Rgb c, Rgb want) {
    return std::abs(c.r - want.r) <= 24 && std::abs(c.g - want.g) <= 24 && std::abs(c.b - want.b) <= 24;
  }
  // The first object found with the name decides; later namesakes are not tried. Null means no
  // object had the name.
  Button* ActiveButton(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(false))
      if (t->Owner()->Name() == name) return t->Owner()->GetComponent<Button>();
    return nullptr;
  }

  SimulatedAdsService* ads = nullptr;
};

TEST_F(AdsDemoTest, OfferPopupThenSimulatedAdThenWatchedPaysAndCloses) {
  LoadScene("AdsDemo");
  Step(90, kFrame);
  auto* popup = FindObjectOfType<WindowPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen()) << "a video is available, so the offer was opened at start";
  Shoot(1);
  EXPECT_TRUE(Near(At(80, 230), {62, 96, 228})) << "the title strip in the offer's blue";
  EXPECT_TRUE(Near(At(165, 650), {101, 221, 88})) << "the watch button in the offer's green";
  EXPECT_TRUE(Near(At(80, 400), {255, 255, 255})) << "the window";

  Button* watch = ActiveButton("Popup Button 1");
  ASSERT_NE(watch, nullptr);
  EXPECT_TRUE(watch->Interactable());
  const int64_t before = CurrencyController::Instance()->CurrentMoney();
  // Invokes the listeners directly instead of tapping, so Interactable() has to be checked
  // separately above.
  watch->OnClick().Invoke();
  Step(3, kFrame);
  ASSERT_NE(ads->Panel(), nullptr) << "the placeholder ad is on screen";
  Shoot(2);
  EXPECT_TRUE(Near(At(30, 30), {0x1B, 0x1F, 0x3A})) << "the ad's backdrop covers the screen";
  EXPECT_TRUE(Near(At(30, 930), {0x1B, 0x1F, 0x3A}));

  Button* watched = ActiveButton("WatchedButton");
  ASSERT_NE(watched, nullptr);
  watched->OnClick().Invoke();
  Step(130, kFrame);
  EXPECT_EQ(ads->Panel(), nullptr);
  EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), before + 60) << "30% of the level-0 salary of 200";
  EXPECT_FALSE(popup->IsOpen());
  Shoot(3);
  EXPECT_FALSE(Near(At(80, 230), {62, 96, 228})) << "the pop-up is gone";
}

}  // namespace
}  // namespace kitout::test
