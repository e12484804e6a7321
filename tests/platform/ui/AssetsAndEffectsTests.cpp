/*
 * Checks sprite lookup in an atlas, font face choice by style, and the timing of a shine sweep.
 * The atlas and font tests call plain objects directly and run no frames. The shine test needs the
 * engine fixture, since its component moves only as frames are stepped, and its checks build on
 * the time already elapsed.
 */
#include <gtest/gtest.h>

#include "platform/ui/FontAsset.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/SpriteAtlas.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class AssetsAndEffectsTest : public EngineFixture {};

TEST_F(AssetsAndEffectsTest, AtlasFindsByNameAndReplacesSameName) {
  auto texture = std::make_shared<Texture>("icons", 256, 256);
  SpriteAtlas atlas("Icons");
  EXPECT_TRUE(atlas.Add(std::make_shared<Sprite>("coin", texture, glm::vec4(0, 0, 64, 64))));
  EXPECT_TRUE(atlas.Add(std::make_shared<Sprite>("star", texture, glm::vec4(64, 0, 32, 32))));
  // A repeated name still returns true but replaces the earlier sprite, so the count stays at 2
  // and the size becomes 48 by 48.
  EXPECT_TRUE(atlas.Add(std::make_shared<Sprite>("coin", texture, glm::vec4(0, 64, 48, 48))));
  EXPECT_FALSE(atlas.Add(std::make_shared<Sprite>("", texture)));
  EXPECT_FALSE(atlas.Add(nullptr));
  EXPECT_EQ(atlas.SpriteCount(), 2u);
  ASSERT_TRUE(atlas.GetSprite("coin"));
  EXPECT_EQ(atlas.GetSprite("coin")->Size(), glm::vec2(48, 48));
  EXPECT_EQ(atlas.GetSprite("Coin"), nullptr);  // names are exact
  // Without a rect a sprite is the whole texture.
  EXPECT_EQ(Sprite("all", texture).Size(), glm::vec2(256, 256));
}

TEST_F(AssetsAndEffectsTest, FontFacesByStyleFallBackToTheFirst) {
  FontAsset font("Main", {{"Regular", "/f/Sans.ttf", 0}, {"Bold", "/f/Sans-Bold.ttf", 0}}, 1.2f);
  ASSERT_TRUE(font.FindFace("Bold"));
  EXPECT_EQ(font.FindFace("Bold")->file, "/f/Sans-Bold.ttf");
  EXPECT_EQ(font.FindFace("Italic"), nullptr);
  EXPECT_EQ(font.FaceOrDefault("Italic")->file, "/f/Sans.ttf");
  EXPECT_EQ(font.FaceFile(), "/f/Sans.ttf");
  // With no faces at all there is no first one to fall back to, so callers must handle null.
  EXPECT_EQ(FontAsset("Empty", {}).FaceOrDefault("Bold"), nullptr);
  EXPECT_EQ(FontAsset("Empty", {}).FaceFile(), "");
}

TEST_F(AssetsAndEffectsTest, ShineSweepsOnRealTimeAndWaitsBetweenLoops) {
  auto* shine = SceneObject::Create("shine")->AddComponent<ShineEffect>();
  shine->SetDuration(1.0f);
  shine->SetLoopDelay(0.5f);
  Time::SetTimeScale(0.0f);  // a paused game does not stop interface effects
  struct Case {
    int frames;
    float location;
  };
  // Frames of 0.1 s: 0.5 into the sweep, at its end, waiting, then a new sweep.
  const Case cases[] = {{5, 0.5f}, {5, 1.0f}, {4, 1.0f}, {2, 0.1f}};
  // Time carries over between cases: totals of 0.5, 1.0, 1.4 and 1.6 s. The second sweep starts at
  // 1.5 s, after the delay, hence 0.1 at the end.
  for (const Case& c : cases) {
    Step(c.frames, 0.1f);
    EXPECT_NEAR(shine->Location(), c.location, 1e-4f);
  }
  shine->SetLoop(false);
  // From 0.1, 1.2 s more runs past the sweep's end, where it stops and holds 1.
  Step(12, 0.1f);
  EXPECT_FALSE(shine->IsPlaying());
  EXPECT_FLOAT_EQ(shine->Location(), 1.0f);
}

}  // namespace
}  // namespace kitout::test
