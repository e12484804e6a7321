// The visuals demo drawn offscreen on the software renderer: the blob shadow under the character on
// the road, the uniform checklist's 3D pieces (seen through the interface camera) coloured as they are
// worn, and a shake on the wrong piece. Screenshot in <build>/test-data/screenshots/visuals.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GameModule.h"
#include "draw/SceneDrawer.h"
#include "effects/CameraFinder.h"
#include "effects/CameraShakeEnforcer.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Screen.h"
#include "sdl/RenderTarget.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlRuntime.h"
#include "sdl/TextRenderer.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout::test {
namespace {

class VisualsDemoTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    InstallTestStorage(engine(), tempDir(), std::make_shared<MemoryKeyValueStore::Backing>());
    Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
    ASSERT_TRUE(runtime.Ok()) << runtime.Error();
    std::string error;
    target = sdl::OffscreenTarget::Create(540, 960, error);
    ASSERT_TRUE(target) << error;
    text = std::make_unique<sdl::TextRenderer>(target->Renderer());
    drawer = std::make_unique<draw::SceneDrawer>(target->Renderer(), *text);
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    drawer.reset();
    text.reset();
    target.reset();
    EngineFixture::TearDown();
  }

  void Shoot(const std::string& name) {
    target->BeginFrame();
    drawer->DrawFrame(540, 960);
    target->EndFrame();
    const char* build = std::getenv("KITOUT_BUILD_DIR");
    const std::filesystem::path dir =
        (build ? std::filesystem::path(build) : tempDir()) / "test-data" / "screenshots" / "visuals";
    std::string error;
    const std::filesystem::path written = sdl::WriteScreenshot(*target, dir, 0, error);
    ASSERT_FALSE(written.empty()) << error;
    const std::filesystem::path file = dir / (name + ".png");
    std::filesystem::rename(written, file);
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(data);
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(data);
  }
  int Brightness(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return pixels[i] + pixels[i + 1] + pixels[i + 2];
  }
  bool IsNavy(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return pixels[i + 2] > pixels[i] + 40 && pixels[i] < 80;
  }
  bool IsGrey(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return std::abs(pixels[i] - pixels[i + 2]) < 30 && pixels[i] > 90;
  }

  sdl::SdlRuntime runtime;
  std::unique_ptr<sdl::OffscreenTarget> target;
  std::unique_ptr<sdl::TextRenderer> text;
  std::unique_ptr<draw::SceneDrawer> drawer;
  std::vector<uint8_t> pixels;
};

TEST_F(VisualsDemoTest, ShadowChecklistAndShakeOnTheRoad) {
  ASSERT_TRUE(engine().Scenes().LoadScene("VisualsDemo"));
  Step(1, 1.0f / 60.0f);
  ASSERT_NE(CameraFinder::UICamera(), nullptr);
  EXPECT_EQ(CameraFinder::UICamera()->Owner()->Name(), "UI Camera");
  auto* shake = FindObjectOfType<CameraShakeEnforcer>();
  ASSERT_NE(shake, nullptr);
  Step(100, 1.0f / 60.0f);  // the wrong boots have just been put on
  EXPECT_GT(shake->shaketimer, 0.0f);
  Step(80, 1.0f / 60.0f);
  EXPECT_LE(shake->shaketimer, 0.0f);
  Shoot("VisualsDemo");
  // The cap (first slot) is worn, the boots (last slot) are not.
  EXPECT_TRUE(IsNavy(97, 62));
  EXPECT_TRUE(IsGrey(443, 68));
  // The shadow lies on the road, darker than the road beside it.
  EXPECT_LT(Brightness(269, 683), Brightness(160, 683) - 60);
}

}  // namespace
}  // namespace kitout::test
