// Curves, eases and loop settings as designers write them in content files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/DataAsset.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Curve.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenRegistration.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

// The enum defaults differ from the values the test's JSON sets, so a field that the loader
// skipped would show up as Linear, Restart or Fast.
class TweenSettingsAsset : public DataAsset {
 public:
  Curve curve;
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  EaseParams params;
};

class TweenDataTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry& r = TypeRegistry::Default();
    RegisterTweenTypes(r);
    // The field names are the JSON keys under "fields" in the content files, so renaming one here
    // breaks the files that use it.
    r.Class<TweenSettingsAsset, DataAsset>("TweenSettingsAsset", "Tests.TweenSettingsAsset")
        .Field("curve", &TweenSettingsAsset::curve)
        .Field("ease", &TweenSettingsAsset::ease)
        .Field("loopType", &TweenSettingsAsset::loopType)
        .Field("rotateMode", &TweenSettingsAsset::rotateMode)
        .Field("params", &TweenSettingsAsset::params);
    m_root = tempDir() / "content";
    // Needed before Write: an output file stream does not create directories, and a failed open
    // would go unnoticed until the load returns null.
    std::filesystem::create_directories(m_root);
    m_resources = &Resources::Install(engine(), m_root);
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before a test loads it.
  void Write(const char* name, std::string_view text) {
    std::ofstream(m_root / name, std::ios::binary) << text;
  }
  std::filesystem::path m_root;
  Resources* m_resources = nullptr;
};

TEST_F(TweenDataTest, CurveAndEnumsLoadFromAnAsset) {
  Write("Settings.asset.json", R"({"type": "TweenSettingsAsset", "fields": {
    "curve": {"keys": [{"time": 1, "value": 0}, {"time": 0, "value": 0, "outTangent": 4},
                       {"time": 0.5, "value": 1}],
              "postWrapMode": "PingPong"},
    "ease": "InOutElastic", "loopType": "Yoyo", "rotateMode": "FastBeyond360",
    "params": {"overshootOrAmplitude": 1.9, "period": 0.4}}})");
  auto* s = m_resources->Load<TweenSettingsAsset>("Settings");
  ASSERT_NE(s, nullptr) << ::testing::PrintToString(log().Messages());
  ASSERT_EQ(s->curve.KeyCount(), 3u);
  EXPECT_EQ(s->curve.Keys()[0].outTangent, 4.0f);  // sorted by time
  EXPECT_EQ(s->curve.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(s->curve.PreWrapMode(), CurveWrapMode::Clamp);
  EXPECT_EQ(s->curve.PostWrapMode(), CurveWrapMode::PingPong);
  // PingPong runs back after the last key at 1, so 1.25 reads the same point as 0.75.
  EXPECT_NEAR(s->curve.Evaluate(1.25f), s->curve.Evaluate(0.75f), 1e-6);
  EXPECT_EQ(s->ease, Ease::InOutElastic);
  EXPECT_EQ(s->loopType, LoopType::Yoyo);
  EXPECT_EQ(s->rotateMode, RotateMode::FastBeyond360);
  EXPECT_FLOAT_EQ(s->params.overshootOrAmplitude, 1.9f);
  // The loaded settings drive a tween.
  float v = 0.0f;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f).SetEase(s->curve);
  // 30 frames of 1/60 s are half the duration, where the curve is 1, so the value is already at 2.
  // A linear ease would give 1 here.
  Step(30);
  EXPECT_NEAR(v, 2.0f, 1e-4);
}

TEST_F(TweenDataTest, UnknownEaseNameIsReportedAndNothingLoads) {
  Write("Bad.asset.json", R"({"type": "TweenSettingsAsset", "fields": {"ease": "InOutWobble"}})");
  // One bad field rejects the whole asset instead of leaving the default ease in place, and the
  // error carries the path of the field in the JSON.
  EXPECT_EQ(m_resources->Load<TweenSettingsAsset>("Bad"), nullptr);
  const auto errors = log().Messages(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("/fields/ease"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace kitout

namespace kitout {
namespace {

// A designer-made tween in a scene: built at start, rebuilt with script-changed values, and its
// completion callback wired to a method through the registry.
class CompletionProbe : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

TEST_F(TweenDataTest, TweenAnimationFromASceneRunsAndRebuilds) {
  // Registered before the scene loads, because the scene file refers to the component and its
  // method by name.
  TypeRegistry::Default().Class<CompletionProbe>("CompletionProbe", "Tests.CompletionProbe")
      .Method("Hit", &CompletionProbe::Hit);
  Write("Anim.scene.json", R"({"objects": [
    {"id": "box", "name": "Box", "components": [
      {"type": "CompletionProbe"},
      {"type": "TweenAnimation", "fields": {"animationType": "LocalMove", "endValueV3": [0, 2, 0],
        "duration": 0.5, "delay": 0.25, "easeType": "Linear",
        "onComplete": [{"target": {"ref": "box"}, "component": "CompletionProbe", "method": "Hit"}]}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Anim"));
  engine().FlushDeferred();
  SceneObject* box = SceneObject::Find("Box");
  ASSERT_NE(box, nullptr) << ::testing::PrintToString(log().Messages());
  auto* anim = box->GetComponent<TweenAnimation>();
  auto* probe = box->GetComponent<CompletionProbe>();
  ASSERT_NE(anim, nullptr);
  Step(15 + 15);  // the delay, then half the move
  // One frame moves the box by 2 / 30, about 0.067, so the tolerance catches a start that is one
  // frame off.
  EXPECT_NEAR(box->GetTransform()->LocalPosition().y, 1.0f, 0.05f);
  Step(20);
  EXPECT_EQ(box->GetTransform()->LocalPosition(), glm::vec3(0, 2, 0));
  EXPECT_EQ(probe->hits, 1);
  // What the script actions do: change a value, rebuild, play.
  anim->SetEndValue(5.0f);
  anim->SetDelay(0.0f);
  anim->CreateTween();
  anim->Play();
  Step(31);
  EXPECT_EQ(box->GetTransform()->LocalPosition(), glm::vec3(5.0f));
  EXPECT_EQ(probe->hits, 2);
  // Disabling pauses; destroying the component kills its tween.
  anim->SetDuration(1.0f);
  anim->SetEndValue(0.0f);
  anim->CreateTween();
  anim->Play();
  // The move now takes 60 frames, so the short steps from here on leave it far from its end:
  // pausing, resuming and killing all act on an unfinished tween.
  Step(6);
  anim->SetEnabled(false);
  const glm::vec3 paused = box->GetTransform()->LocalPosition();
  Step(6);
  EXPECT_EQ(box->GetTransform()->LocalPosition(), paused);
  anim->SetEnabled(true);
  Step(6);
  EXPECT_NE(box->GetTransform()->LocalPosition(), paused);
  // Taken before the component is destroyed, so the tween can still be queried afterwards. That
  // hits stays at 2 shows that a kill does not count as completion.
  const Tween running = anim->CurrentTween();
  Object::Destroy(anim);
  Step();
  EXPECT_FALSE(running.IsActive());
  EXPECT_EQ(probe->hits, 2);
}

}  // namespace
}  // namespace kitout
