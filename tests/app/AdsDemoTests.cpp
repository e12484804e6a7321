// The ads example scene drawn offscreen with the simulated ads service: the free-money offer's pop-up
// (blue title strip, green watch button) and, after tapping the offer, the placeholder ad panel; its
// "watched" button pays the offered share of the salary and closes the pop-up.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/SceneDrawer.h"
#include "economy/CurrencyController.h"
#include "platform/engine/Find.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"
#include "platform/services/AdsService.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "sdl/RenderTarget.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlRuntime.h"
#include "sdl/SdlTextMeasurer.h"
#include "sdl/TextRenderer.h"
#include "support/GameContentFixture.h"
#include "ui/WindowPopup.h"

namespace kitout::test {
namespace {

struct Rgb {
  int r, g, b;
};

constexpr float kFrame = 1.0f / 60.0f;

class AdsDemoTest : public GameContentFixture {
 protected:
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
    ASSERT_TRUE(runtime.Ok()) << runtime.Error();
    std::string error;
    target = sdl::OffscreenTarget::Create(540, 960, error);
    ASSERT_TRUE(target) << error;
    text = std::make_unique<sdl::TextRenderer>(target->Renderer());
    drawer = std::make_unique<draw::SceneDrawer>(target->Renderer(), *text);
    UiSystem::Get().SetTextMeasurer(std::make_shared<sdl::SdlTextMeasurer>(*text));
    Screen::SetSize(540, 960);
    auto service = std::make_unique<SimulatedAdsService>();
    ads = service.get();
    PlatformServices::Instance()->SetAdsService(std::move(service));
  }
  void TearDown() override {
    PlatformServices::Instance()->SetAdsService(std::make_unique<AdsServiceOff>());
    drawer.reset();
    text.reset();
    target.reset();
    GameContentFixture::TearDown();
  }

  void Shoot(uint64_t frame) {
    target->BeginFrame();
    drawer->DrawFrame(540, 960);
    target->EndFrame();
    std::string error;
    const auto file = sdl::WriteScreenshot(*target, tempDir(), frame, error);
    ASSERT_FALSE(file.empty()) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(data);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    pixels.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
  }
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  static bool Near(Rgb c, Rgb want) {
    return std::abs(c.r - want.r) <= 24 && std::abs(c.g - want.g) <= 24 && std::abs(c.b - want.b) <= 24;
  }
  Button* ActiveButton(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(false))
      if (t->Owner()->Name() == name) return t->Owner()->GetComponent<Button>();
    return nullptr;
  }

  sdl::SdlRuntime runtime{sdl::SdlRuntime::Video::Off};
  std::unique_ptr<sdl::OffscreenTarget> target;
  std::unique_ptr<sdl::TextRenderer> text;
  std::unique_ptr<draw::SceneDrawer> drawer;
  std::vector<uint8_t> pixels;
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
