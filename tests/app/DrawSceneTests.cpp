// The scene drawer on the software renderer: a small content scene drawn offscreen, written as a PNG
// and read back, with chosen pixels checked against what the models say should be there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "sdl/TextRenderer.h"
#include "OffscreenShot.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class DrawSceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    Resources::Install(engine(), std::filesystem::path(KITOUT_TEST_DATA_DIR) / "app" / "draw");
    std::string error;
    ASSERT_TRUE(shot.Open(error)) << error;
  }
  void TearDown() override {
    shot.Close();
    EngineFixture::TearDown();
  }

  // Draws a frame, writes it as a PNG and reads the PNG back.
  void DrawAndReload() {
    std::string error;
    const std::filesystem::path file = shot.Shoot(tempDir(), 7, error);
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_EQ(file.filename(), "frame-000007.png");
  }

  // A pixel by logical coordinates (top-left origin).
  Rgb At(int x, int y) const { return shot.At(x, y); }
  // The pixel where a world point appears through the main camera.
  Rgb AtWorld(const glm::vec3& world) const { return shot.AtWorld(world); }

  OffscreenShot shot;
};

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(DrawSceneTest, ContentSceneDrawsWhatTheModelsHold) {
  ASSERT_TRUE(engine().Scenes().LoadScene("Draw"));
  engine().FlushDeferred();
  Step(1);
  DrawAndReload();

  // The road's top face: grey lit by the ambient colour and the directional light from above.
  const draw::SceneLight light = draw::CurrentSceneLight();
  const float lambert = std::max(0.0f, glm::dot(glm::vec3(0, 1, 0), -light.direction));
  auto lit = [&](float base, float ambient, float sun) {
    return static_cast<int>(std::lround(std::clamp(base * (ambient + sun * lambert), 0.0f, 1.0f) * 255.0f));
  };
  const float grey = 128.0f / 255.0f;
  ExpectNear(AtWorld({0.0f, 0.1f, 14.0f}),
             {lit(grey, light.ambient.r, light.color.r), lit(grey, light.ambient.g, light.color.g),
              lit(grey, light.ambient.b, light.color.b)},
             4, "road");

  // The cube turned 45 degrees shows two side faces; the light comes from the left, so the right-hand
  // face (normal towards +x, -z) is the darker one... unless the light says otherwise: compare with it.
  const glm::vec3 centre(0.0f, 1.1f, 3.0f);
  const glm::vec3 leftNormal = glm::normalize(glm::vec3(-1, 0, -1)), rightNormal = glm::normalize(glm::vec3(1, 0, -1));
  const Rgb leftFace = AtWorld(centre + leftNormal * 0.5f), rightFace = AtWorld(centre + rightNormal * 0.5f);
  const float leftLight = glm::dot(leftNormal, -light.direction), rightLight = glm::dot(rightNormal, -light.direction);
  ASSERT_GT(std::abs(leftLight - rightLight), 0.2f) << "the test needs a light that tells the faces apart";
  if (rightLight > leftLight) EXPECT_GT(rightFace.Brightness(), leftFace.Brightness() + 60);
  else EXPECT_GT(leftFace.Brightness(), rightFace.Brightness() + 60);

  // The red box is on layer 8, which the main camera's culling mask leaves out.
  const Rgb hidden = AtWorld({-1.5f, 0.6f, 2.0f});
  EXPECT_FALSE(hidden.r > 200 && hidden.g < 60 && hidden.b < 60) << "a culled renderer was drawn";

  // The inset camera (depth 1) clears only its viewport, the bottom-right corner, in magenta.
  ExpectNear(At(530, 950), {255, 0, 255}, 0, "inset camera viewport");
  ExpectNear(At(530, 850), {0x33, 0x66, 0xCC}, 0, "sky outside the inset");

  // The label: yellow glyph pixels inside its rectangle, none to its right.
  int yellow = 0, yellowOutside = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 540; ++x) {
      const Rgb p = At(x, y);
      const bool isYellow = p.r > 200 && p.g > 200 && p.b < 80;
      if (isYellow) (x < 320 ? yellow : yellowOutside)++;
    }
  EXPECT_GT(yellow, 200);
  EXPECT_EQ(yellowOutside, 0);

  // The picture: its left half red, right half blue, its top rows green (PNG rows run top down).
  ExpectNear(At(45, 160), {255, 0, 0}, 2, "picture, left half");
  ExpectNear(At(95, 160), {0, 0, 255}, 2, "picture, right half");
  ExpectNear(At(70, 105), {0, 200, 0}, 2, "picture, top rows");

  // The missing picture shows the generated placeholder, pixel for pixel (64 x 64 drawn at 128 x 128).
  const SpritePtr placeholder = Resources::Current().LoadPicture("Pictures/Missing");
  ASSERT_TRUE(placeholder && placeholder->IsPlaceholder());
  for (const glm::ivec2 tp : {glm::ivec2(8, 32), glm::ivec2(32, 8), glm::ivec2(32, 32), glm::ivec2(56, 50)}) {
    const uint32_t want = placeholder->GetTexture()->PixelAt(tp.x, tp.y);
    const Rgb got = At(140 + tp.x * 2 + 1, 100 + tp.y * 2 + 1);
    const Rgb sky{0x33, 0x66, 0xCC};
    const float a = static_cast<float>(want & 0xFF) / 255.0f;
    auto blend = [&](uint32_t c, int s) { return static_cast<int>(std::lround(static_cast<float>(c) * a + s * (1 - a))); };
    ExpectNear(got, {blend(want >> 24, sky.r), blend((want >> 16) & 0xFF, sky.g), blend((want >> 8) & 0xFF, sky.b)}, 3,
               "placeholder");
  }

  // A white image under a group at half opacity: half way between white and the sky.
  ExpectNear(At(470, 70), {(255 + 0x33) / 2, (255 + 0x66) / 2, (255 + 0xCC) / 2}, 2, "half opacity");
}

TEST_F(DrawSceneTest, NineSliceOutlineAndRightToLeftLabel) {
  ASSERT_TRUE(engine().Scenes().LoadScene("Draw"));
  engine().FlushDeferred();
  Step(1);
  DrawAndReload();

  // The frame picture (12 x 12: green 4-pixel corners, red edges, blue centre) sliced to 200 x 60 at
  // (20, 250): corners and border widths keep their 4 pixels, edges and centre stretch.
  struct Probe {
    int x, y;
    Rgb want;
    const char* what;
  };
  const Rgb green{0, 200, 0}, red{255, 0, 0}, blue{0, 0, 255};
  const Probe frame[] = {
      {21, 251, green, "top-left corner"},      {218, 308, green, "bottom-right corner"},
      {26, 251, red, "top edge beside the corner"}, {120, 308, red, "bottom edge"},
      {21, 280, red, "left edge"},              {218, 262, red, "right edge"},
      {25, 256, blue, "centre just inside the borders"}, {120, 280, blue, "centre"},
  };
  for (const Probe& p : frame) ExpectNear(At(p.x, p.y), p.want, 2, p.what);

  // The outlined box: an orange rim just outside its silhouette, and nowhere else on the main view.
  const glm::vec3 centre(2.2f, 0.6f, 4.0f);
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = centre + 0.4f * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(corner);
    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
    minY = std::min(minY, 960.0f - s.y), maxY = std::max(maxY, 960.0f - s.y);
  }
  auto orange = [](const Rgb& p) { return p.r > 200 && p.g > 100 && p.g < 160 && p.b < 60; };
  int rim = 0, inside = 0, elsewhere = 0;
  for (int y = 0; y < 860; ++y)
    for (int x = 0; x < 540; ++x) {
      if (!orange(At(x, y))) continue;
      const bool inBox = x >= minX && x <= maxX && y >= minY && y <= maxY;
      const bool nearBox = x >= minX - 12 && x <= maxX + 12 && y >= minY - 12 && y <= maxY + 12;
      (inBox ? inside : nearBox ? rim : elsewhere)++;
    }
  EXPECT_GT(rim, 100) << "the outline shows around the box";
  EXPECT_EQ(elsewhere, 0) << "outline pixels away from the outlined box";
  EXPECT_FALSE(orange(AtWorld(centre - glm::vec3(0.0f, 0.0f, 0.4f)))) << "the outline covers the box's face";

  // The right-to-left label, aligned right in its 400-wide rectangle at (20, 330): its ink ends at the
  // right edge, spans the measured width, and the first word (one letter) is the rightmost.
  const std::string rtl = "\u05d0 \u05e9\u05dc\u05d5\u05dd";
  std::vector<bool> inked(540, false);
  for (int y = 330; y < 380; ++y)
    for (int x = 0; x < 540; ++x) {
      const Rgb p = At(x, y);
      if (p.r < 80 && p.g > 200 && p.b > 200) inked[static_cast<size_t>(x)] = true;
    }
  const auto first = std::find(inked.begin(), inked.end(), true);
  ASSERT_NE(first, inked.end()) << "no right-to-left label drawn";
  const int left = static_cast<int>(first - inked.begin());
  const int right = static_cast<int>(inked.rend() - std::find(inked.rbegin(), inked.rend(), true)) - 1;
  EXPECT_NEAR(right, 419, 4);
  // The measure is the advance width: the ink lies within it, short of it by the side bearings only.
  const float measured = shot.Text().LineWidth(rtl, "", 32.0f);
  EXPECT_LE(right - left + 1, measured + 1.0f);
  EXPECT_GE(right - left + 1, measured - 8.0f);
  EXPECT_GE(left, 420 - measured - 1.0f);
  int gap = -1;  // the widest run of empty columns inside the ink: the space between the words
  for (int x = left, run = 0, best = 0; x <= right; ++x) {
    run = inked[static_cast<size_t>(x)] ? 0 : run + 1;
    if (run > best) best = run, gap = x;
  }
  EXPECT_GT(gap, (left + right) / 2) << "the first word of right-to-left text is drawn on the right";
}

TEST_F(DrawSceneTest, StaticLabelsRasterizeOnceAcrossFrames) {
  ASSERT_TRUE(engine().Scenes().LoadScene("Draw"));
  engine().FlushDeferred();
  for (int i = 0; i < 5; ++i) {
    Step(1);
    shot.Draw();
    shot.Text().EndFrame();
  }
  constexpr uint64_t kLabels = 2;  // the scene's one-line labels: each is rasterised once, ever
  EXPECT_EQ(shot.Text().Rasterizations(), kLabels);
  EXPECT_EQ(shot.Text().CachedTextures(), kLabels);
}

}  // namespace
}  // namespace kitout::test
