// The visuals demo drawn offscreen on the software renderer: the blob shadow under the character on
// the road, the uniform checklist's 3D pieces (seen through the interface camera) coloured as they are
// worn, and a shake on the wrong piece. Screenshot in <build>/test-data/screenshots/visuals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GameModule.h"
#include "effects/CameraFinder.h"
#include "effects/CameraShakeEnforcer.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Screen.h"
#include "OffscreenShot.h"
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
    std::string error;
    ASSERT_TRUE(shot.Open(error)) << error;
  }
  void TearDown() override {
    shot.Close();
    EngineFixture::TearDown();
  }

  void Shoot(const std::string& name) {
    std::string error;
    const std::filesystem::path written = shot.Shoot(tempDir(), 0, error);
    ASSERT_FALSE(written.empty()) << error;
    OffscreenShot::Keep(written, OffscreenShot::EvidenceFolder(tempDir(), "visuals"), name);
  }
  int Brightness(int x, int y) const { return shot.At(x, y).Brightness(); }
  bool IsNavy(int x, int y) const {
    const Rgb c = shot.At(x, y);
    return c.b > c.r + 40 && c.r < 80;
  }
  bool IsGrey(int x, int y) const {
    const Rgb c = shot.At(x, y);
    return std::abs(c.r - c.b) < 30 && c.r > 90;
  }

  OffscreenShot shot;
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
