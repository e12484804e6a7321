// The ads service stand-ins keep the contract: one close per interstitial, exactly one of success or
// closed per rewarded video, whichever button of the simulated panel is pressed and however often.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Find.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class AdsServiceTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The base SetUp runs first because engine(), passed to Resources::Install below, belongs to
    // the base fixture.
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
  }
  // Searches the panel that is open now, children included, by the name of each button's owner.
  // Null means either no panel or no such button, so callers check the result before using it.
  Button* Named(SimulatedAdsService& service, const char* name) {
    SceneObject* panel = service.Panel();
    if (!panel) return nullptr;
    for (Button* b : panel->GetComponentsInChildren<Button>())
      if (b->Owner()->Name() == name) return b;
    return nullptr;
  }
  int success = 0;
  int closed = 0;
};

TEST_F(AdsServiceTest, OffAnswersAtOnceAndOffersNothing) {
  AdsServiceOff off;
  off.ShowInterstitial("x", [&] { ++closed; });
  // Both calls answer before they return. The two closes are one from the interstitial and one
  // from the rewarded video, which never reports success.
  off.ShowRewardedVideo("Free_Money", [&] { ++success; }, [&] { ++closed; });
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(success, 0);
  EXPECT_FALSE(off.RewardedVideoReady());
  EXPECT_FALSE(off.BannerLoaded());
}

TEST_F(AdsServiceTest, SimulatedPanelAnswersEachRequestOnce) {
  struct Case {
    const char* press;
    bool rewarded;
    int success;
    int closed;
  };
  // Only the watched button on a rewarded request gives success. An interstitial has no success
  // callback, so either button ends it as closed.
  const Case cases[] = {
      {"WatchedButton", true, 1, 0},
      {"CloseButton", true, 0, 1},
      {"WatchedButton", false, 0, 1},
      {"CloseButton", false, 0, 1},
  };
  SimulatedAdsService service;
  for (const Case& c : cases) {
    // One service and one pair of counters serve all four cases, so the counts start again from
    // zero for each request.
    success = closed = 0;
    if (c.rewarded) service.ShowRewardedVideo("Free_Money", [&] { ++success; }, [&] { ++closed; });
    else service.ShowInterstitial("End_Level_Winnings", [&] { ++closed; });
    ASSERT_NE(service.Panel(), nullptr);
    EXPECT_EQ(success + closed, 0);  // waits for the player
    // Both buttons are looked up before the first press, so the later presses do not depend on the
    // panel still being found once the request is answered.
    Button* pressed = Named(service, c.press);
    Button* other = Named(service, c.press[0] == 'W' ? "CloseButton" : "WatchedButton");
    ASSERT_TRUE(pressed && other);
    pressed->OnClick().Invoke();
    // A repeated press and a press of the other button must add nothing. In the first case the
    // counts stay at 1 and 0 after all three presses.
    pressed->OnClick().Invoke();
    other->OnClick().Invoke();
    EXPECT_EQ(success, c.success) << c.press << c.rewarded;
    EXPECT_EQ(closed, c.closed) << c.press << c.rewarded;
    // The panel is expected to be gone only after a step of the engine, and the button pointers
    // are not used past this point.
    Step(1);
    EXPECT_EQ(service.Panel(), nullptr);
  }
}

TEST_F(AdsServiceTest, FailingSimulationAnswersClosedAtOnce) {
  SimulatedAdsService service(true);
  service.ShowRewardedVideo("Free_Money", [&] { ++success; }, [&] { ++closed; });
  service.ShowInterstitial("x", [&] { ++closed; });
  EXPECT_EQ(success, 0);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(service.Panel(), nullptr);
  // Being ready is no promise of success: this service says it is ready and still answers closed.
  EXPECT_TRUE(service.RewardedVideoReady());
}

TEST_F(AdsServiceTest, StorePageUsesThePackageIdentifierAndUnsafeAddressesAreRefused) {
  PlatformServices* services = PlatformServices::Instance();
  std::vector<std::string> opened;
  // The comma expression records the address and then yields true, so OpenStorePage sees a
  // successful opener while nothing is launched.
  services->SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
  EXPECT_TRUE(services->OpenStorePage());
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.kitout.game"});
  // These go to the real opener, so each must be refused: a leading dash could be read as a
  // command-line option, and the next one carries a line break.
  EXPECT_FALSE(SystemUrlOpener("--help"));
  EXPECT_FALSE(SystemUrlOpener("https://x\n--y"));
  EXPECT_FALSE(SystemUrlOpener(""));
}

}  // namespace
}  // namespace kitout::test
