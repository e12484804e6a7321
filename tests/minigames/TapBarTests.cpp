// The tap bar of the door kick and the truck fire: a random push per tap, sinking back after a
// pause, the animation scrubbed by the bar, the full bar playing on and reporting success once.
#include <gtest/gtest.h>

#include <string>

#include "minigames/PoliceKick_SliderController.h"
#include "minigames/TruckOnFireMinigame.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/data/Resources.h"
#include "platform/engine/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/script/Character.h"
#include "platform/ui/RectTransform.h"
#include "support/MinigameFixture.h"

namespace kitout::test {
namespace {

// Runs the same tests against both tap-bar mini-games, which share their bar behaviour and differ
// here in the clip they play. A tap starts a short tween that raises the slider; after a pause the
// slider sinks with growing speed, and its value sets the pose of an animation held at speed 0.
// Once a push fills the bar, the animation runs by itself and the listener is told once. Timing is
// counted in frames of this length.
constexpr float kDt = 1.0f / 60.0f;

// The members are reached through this-> in the tests, because a typed test's base class depends
// on the template parameter.
template <class Bar>
class TapBarTest : public MinigameFixture {
 protected:
  // The bar is built on an inactive object so that its animator, clip name and listener are in
  // place before it wakes. The truck bar has to be told its clip, while the kick bar brings its
  // own. The seed makes the random pushes repeatable.
  void SetUp() override {
    MinigameFixture::SetUp();
    Random::InitState(7);
    officer = SceneObject::Create("Officer");
    animation = officer->AddComponent<AnimationPlayer>();
    animation->SetControllerAsset(Resources::Current().Load<AnimationControllerData>("Anim/Officer"));
    SceneObject* o = Inactive("Bar");
    o->AddComponent<RectTransform>();
    slider = o->AddComponent<Slider>();
    bar = o->AddComponent<Bar>();
    bar->_animator = animation;
    if constexpr (std::is_same_v<Bar, TruckOnFireMinigame>) bar->animationClipName = "Spray";
    bar->OnBarCompletelyFilled.AddListener([this] { ++filled; });
  }
  // Waking the bar is left to the tests, which first change the references or options it reads at
  // its start.
  void Begin() {
    bar->Owner()->SetActive(true);
    Step();
  }
  const char* State() const {
    if constexpr (std::is_same_v<Bar, TruckOnFireMinigame>) return "Spray";
    return "KickTheDoor";
  }
  // One frame with a tap (the mouse button going down and/or a touch beginning), then its release.
  void Tap(bool mouse = true, bool touch = false) {
    InputState& in = engine().InputData();
    if (mouse) in.SetMouseButton(0, true);
    if (touch) in.SetTouches({Touch{0, {10, 10}, {0, 0}, TouchPhase::Began}});
    Step(1, kDt);
    in.SetMouseButton(0, false);
    in.ClearTouches();
  }

  SceneObject* officer = nullptr;
  AnimationPlayer* animation = nullptr;
  Slider* slider = nullptr;
  Bar* bar = nullptr;
  int filled = 0;
};

using BarTypes = ::testing::Types<PoliceKick_SliderController, TruckOnFireMinigame>;
TYPED_TEST_SUITE(TapBarTest, BarTypes);

TYPED_TEST(TapBarTest, DefaultsAndTheSliderOnTheSameObject) {
  // Clearing the reference forces the bar to look for a slider on its own object.
  this->bar->m_Slider = Ref<Slider>();
  this->Begin();
  EXPECT_EQ(this->bar->m_Slider.Get(), this->slider) << "the slider of the same object";
  EXPECT_EQ(this->bar->minAndMaxClickValue, glm::vec2(0.015f, 0.045f));
  EXPECT_FLOAT_EQ(this->bar->dampingFreezeTime, 0.15f);
  EXPECT_EQ(this->bar->easeType, Ease::InBounce);
  EXPECT_FLOAT_EQ(this->bar->decreaseSpeed, 0.45f);
  EXPECT_FLOAT_EQ(this->bar->dampValueDecreaseSpeed, 0.65f);
  EXPECT_FLOAT_EQ(this->animation->Speed(), 0.0f) << "the animation moves only with the bar";
}

TYPED_TEST(TapBarTest, ATapPushesByARandomAmountThenTheBarPausesAndSinksFasterAndFaster) {
  this->Begin();
  float pushes[6];
  for (float& push : pushes) {
    this->slider->SetValue(0.5f);
    this->Tap();
    EXPECT_TRUE(this->bar->tween.IsActive());
    EXPECT_FLOAT_EQ(this->bar->dampFactor, 1.0f);
    // The tap's frame and these 8 make 9 / 60 = 0.15 s, exactly the freeze time, so the value read
    // below is the pure push.
    this->Step(8, kDt);  // 0.15 s after the tap: the push (0.1425 s) is over, no sinking yet
    EXPECT_FALSE(this->bar->tween.IsActive());
    push = this->slider->Value() - 0.5f;
    EXPECT_GE(push, 0.015f - 1e-5f);
    EXPECT_LE(push, 0.045f + 1e-5f);
    this->Step(2, kDt);
  }
  EXPECT_NE(pushes[0], pushes[1]) << "each push is drawn anew";

  // Sinking starts at speed 0 and reaches the full 0.45 per second about 1.54 s later.
  this->slider->SetValue(0.5f);
  this->Tap();
  this->Step(9, kDt);
  const float afterPause = this->slider->Value();
  this->Step(1, kDt);
  // The bound is a tenth of one frame at full speed: 0.45 / 60 × 0.1 = 0.00075.
  EXPECT_LT(afterPause - this->slider->Value(), 0.45f * kDt * 0.1f) << "slow right after the pause";
  // dampFactor falls from 1 by 0.65 per second and needs 1 / 0.65 = 1.54 s to reach 0. Added to
  // the 0.15 s pause, full speed comes about 1.69 s after the tap, before this step ends.
  this->Step(100, kDt);  // 1.84 s after the tap
  EXPECT_LE(this->bar->dampFactor, 0.0f);
  const float before = this->slider->Value();
  this->Step(1, kDt);
  EXPECT_NEAR(before - this->slider->Value(), 0.45f * kDt, 1e-5f) << "full speed";
  // 200 frames at 0.45 per second would sink the bar by 1.5, far more than is left.
  this->Step(200, kDt);
  EXPECT_FLOAT_EQ(this->slider->Value(), 0.0f) << "the slider holds the bar at its minimum";
}

TYPED_TEST(TapBarTest, TapsDuringAPushAreIgnoredAndMouseAndTouchInOneFrameAreOneTap) {
  this->Begin();
  // The three taps fall within 3 frames, 0.05 s, while the first push is still running. Had a
  // second one counted, the total could exceed the largest single push of 0.045.
  this->Tap(true, true);
  this->Tap(true, false);
  this->Tap(false, true);
  this->Step(10, kDt);
  EXPECT_LE(this->slider->Value(), 0.045f + 1e-5f) << "one push only";
  EXPECT_GE(this->slider->Value(), 0.015f - 1e-5f);
  this->Tap(false, true);  // a touch alone taps too
  this->Step(9, kDt);
  // Two pushes of at least 0.015 each; the tolerance covers the little the bar sank in between.
  EXPECT_GE(this->slider->Value(), 0.03f - 1e-4f);
}

TYPED_TEST(TapBarTest, TheBarScrubsTheAnimationFrameByFrame) {
  this->Begin();
  for (float v : {0.0f, 0.3f, 0.75f}) {
    this->slider->SetValue(v);
    // A long freeze keeps the value from sinking during the two frames, so the pose can be
    // compared with v exactly.
    this->bar->dampFreezeTimer = 10.0f;  // hold the bar still
    this->Step(2, kDt);  // the player applies the pose in its own update, a frame after the bar set it
    const AnimationPlayer::StateInfo info = this->animation->GetCurrentStateInfo(0);
    EXPECT_EQ(info.name, this->State());
    // The whole bar spans one third of the clip: at 0.75 the normalized time is 0.25, which is
    // 0.75 s of 3 s.
    EXPECT_NEAR(info.normalizedTime, v / 3.0f, 1e-5f);
    EXPECT_NEAR(this->officer->GetTransform()->LocalPosition().x, v, 1e-3f) << "a third of the 3 s clip";
  }
}

TYPED_TEST(TapBarTest, AFullBarPlaysOnByItselfAndReportsSuccessOnce) {
  this->Begin();
  // Even the largest push ends at 0.945, short of full.
  this->slider->SetValue(0.9f);
  this->Tap();
  this->Step(9, kDt);
  EXPECT_EQ(this->filled, 0) << "a push ending below 1 does not finish";
  // Even the smallest push would pass 1, so this tap fills the bar whatever is drawn.
  this->slider->SetValue(0.99f);
  this->Tap();
  this->Step(9, kDt);
  ASSERT_EQ(this->filled, 1);
  EXPECT_TRUE(this->bar->b_hasFilled);
  EXPECT_FLOAT_EQ(this->slider->Value(), 1.0f);
  EXPECT_FLOAT_EQ(this->animation->Speed(), 1.0f);
  const float shown = this->animation->GetCurrentStateInfo(0).normalizedTime;
  for (int i = 0; i < 5; ++i) this->Tap();
  this->Step(60, kDt);
  EXPECT_EQ(this->filled, 1);
  EXPECT_FLOAT_EQ(this->slider->Value(), 1.0f) << "no more sinking";
  // 5 taps and 60 frames are 65 / 60 = 1.08 s, or 0.36 of the 3 s clip, so 0.3 is passed only if
  // the clip runs at normal speed.
  EXPECT_GT(this->animation->GetCurrentStateInfo(0).normalizedTime, shown + 0.3f) << "the clip plays on";
}

TYPED_TEST(TapBarTest, WithoutAnAnimatorTheMiniGameSwitchesItselfOff) {
  this->bar->_animator = Ref<AnimationPlayer>();
  this->Begin();
  EXPECT_FALSE(this->bar->Enabled());
  EXPECT_EQ(this->log().Messages(LogLevel::Info), std::vector<std::string>{"! Missing animator Reference !"});
  EXPECT_EQ(this->log().Entries().back().context, "Bar");
}

TYPED_TEST(TapBarTest, ThePlayerCharactersAnimatorCanBeUsed) {
  // The player has to exist before Begin, when the bar swaps the animator assigned in SetUp for
  // the player's own.
  SceneObject* p = SceneObject::Create("Player");
  p->AddComponent<CharacterController>();
  p->AddComponent<PlayerCharacter>();
  auto* own = p->AddComponent<AnimationPlayer>();
  own->SetControllerAsset(Resources::Current().Load<AnimationControllerData>("Anim/Officer"));
  this->bar->usePlayerAnimator = true;
  this->Begin();
  EXPECT_EQ(this->bar->_animator.Get(), own);
  EXPECT_EQ(own->GetCurrentStateInfo(0).name, this->State());
}

}  // namespace
}  // namespace kitout::test
