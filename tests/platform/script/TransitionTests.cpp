// Scene transitions behind the colour fade of content/Transitions/ColorFade, and localized strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/script/LocalizedString.h"
#include "platform/script/SceneTransition.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 0.05f;

class TransitionTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
    engine().Scenes().RegisterSceneBuilder("Street", [](Scene& s) { SceneObject::CreateInScene("Lamp", &s); });
    engine().Scenes().sceneLoaded.Add([this](Scene* s, LoadSceneMode mode) {
      loads.push_back({s->Name(), mode, Time::UnscaledTime(), fade ? fade->Opacity() : -1.0f});
    });
    SceneObject::Create("Old");
    fadeTemplate = Resources::Current().LoadTemplate(SceneTransition::kDefaultFadeTemplate);
  }
  struct Load {
    std::string scene;
    LoadSceneMode mode;
    double time;
    float opacity;
  };
  std::vector<Load> loads;
  ColorFade* fade = nullptr;
  Template* fadeTemplate = nullptr;
};

TEST_F(TransitionTest, TheSceneLoadsWhenTheFadeCoversTheScreenHalfWayThrough) {
  ASSERT_NE(fadeTemplate, nullptr);
  Time::SetTimeScale(0.0f);  // a paused game still changes scenes
  SceneObject* object = SceneTransition::Start(fadeTemplate, "Street", LoadSceneMode::Single, 1.0f);
  ASSERT_NE(object, nullptr);
  Ref<SceneObject> kept(object);
  fade = object->GetComponent<ColorFade>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->SceneName(), "Street");
  // The fade is a real interface image on a screen-space overlay canvas; callers tint it.
  auto* image = object->GetComponentInChildren<Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->GetCanvas(), nullptr);
  EXPECT_EQ(image->GetCanvas()->GetRenderMode(), RenderMode::ScreenSpaceOverlay);
  image->SetColor(colors::kWhite);

  std::vector<float> opacity;
  float doneOpacity = -1.0f;
  Color doneColor = colors::kBlack;
  fade->eventDone.Add([&] { doneOpacity = fade->Opacity(), doneColor = image->GetColor(); });
  for (int i = 0; i < 30 && kept; ++i) {
    engine().Step(kFrame);
    if (kept) opacity.push_back(fade->Opacity());
    if (kept && i == 4) {
      EXPECT_NEAR(image->EffectiveAlpha(), 0.5f, 1e-3f);  // drawn at the group's opacity
    }
  }
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Street");
  EXPECT_EQ(loads[0].mode, LoadSceneMode::Single);
  EXPECT_NEAR(loads[0].time, 0.5, 1e-4);
  EXPECT_EQ(loads[0].opacity, 1.0f);
  EXPECT_EQ(SceneObject::Find("Old"), nullptr);  // the single load replaced the scene
  EXPECT_NE(SceneObject::Find("Lamp"), nullptr);

  // Up in ten frames of 0.05 s, held in the frame the load is noticed, down in ten, then gone at the
  // end of the frame in which it is clear.
  ASSERT_EQ(opacity.size(), 20u);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(opacity[static_cast<size_t>(i)], 0.1f * static_cast<float>(i + 1), 1e-3f) << i;
  EXPECT_EQ(opacity[10], 1.0f);
  for (size_t i = 11; i < opacity.size(); ++i) EXPECT_NEAR(opacity[i], 1.0f - 0.1f * static_cast<float>(i - 10), 1e-3f) << i;
  EXPECT_EQ(doneOpacity, 0.0f);
  EXPECT_TRUE(kept.IsEmpty());
  EXPECT_EQ(doneColor, colors::kWhite);  // the fade never touches the caller's tint
  EXPECT_EQ(log().Messages(LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(TransitionTest, AnUnknownSceneUncoversAgainAndAMissingTemplateStillChangesTheScene) {
  SceneObject* object = SceneTransition::Start(fadeTemplate, "Nowhere", LoadSceneMode::Additive, 0.2f);
  Ref<SceneObject> kept(object);
  for (int i = 0; i < 10; ++i) engine().Step(kFrame);
  EXPECT_TRUE(kept.IsEmpty());
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(log().Messages(LogLevel::Error),
            std::vector<std::string>{"Scene 'Nowhere' couldn't be loaded because no loader knows it."});
  EXPECT_NE(SceneObject::Find("Old"), nullptr);

  object = SceneTransition::Start(nullptr, "Street", LoadSceneMode::Additive, 0.0f);
  fade = object->GetComponent<ColorFade>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            std::vector<std::string>{"Scene transition to 'Street' without a fade template: the scene changes unfaded"});
  EXPECT_EQ(fade->GetPhase(), ColorFade::Phase::Loading);  // no time to cover: the load is asked at once
  int done = 0;
  fade->eventDone.Add([&] { ++done; });
  kept = object;
  engine().Step(kFrame);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].mode, LoadSceneMode::Additive);
  EXPECT_NE(SceneObject::Find("Old"), nullptr);  // additive: the first scene stays
  EXPECT_EQ(done, 0);
  engine().Step(kFrame);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(kept.IsEmpty());
}

class LocalizedStringTest : public EngineFixture {};

TEST_F(LocalizedStringTest, KeysReadTheirTextAndListenersHearChanges) {
  Localization& loc = Localization::Current();
  int changes = 0;
  SceneObject* label = SceneObject::Create("Label");
  loc.eventOnChange.Add(label, [&] { ++changes; });
  const LocString title{"title"}, none{""};
  EXPECT_EQ(title.Text(), "title");  // no text yet: the key
  loc.SetTable({{"title", "Uniforms"}, {"play", "Play"}});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(title.Text(), "Uniforms");
  EXPECT_EQ(none.Text(), "");
  EXPECT_TRUE(loc.Has("play"));
  EXPECT_FALSE(loc.Has("quit"));

  // The localization table plugs in as a source of its own.
  struct Spanish final : LocalizedTextSource {
    std::optional<std::string> Find(std::string_view key) const override {
      if (key == "title") return std::string("Uniformes");
      return std::nullopt;
    }
  };
  loc.SetSource(std::make_shared<Spanish>());
  EXPECT_EQ(title.Text(), "Uniformes");
  EXPECT_EQ(LocString{"play"}.Text(), "play");
  loc.NotifyChanged();
  EXPECT_EQ(changes, 3);
  Object::Destroy(label);
  Step();
  loc.NotifyChanged();
  EXPECT_EQ(changes, 3);  // the label is gone
}

}  // namespace
}  // namespace kitout::test
