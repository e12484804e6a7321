// Value tweens: end values, easing, loops, time modes, options and controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

class TweenTest : public test::EngineFixture {
 protected:
  float value = 0.0f;
  Tween FloatTween(float end, float duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

TEST_F(TweenTest, ReachesTheEndValueExactlyOnTheLastFrame) {
  // Ends that floating-point arithmetic would miss (0.1 + (0.3 - 0.1) != 0.3) and eases that do not
  // compute exactly 1 at the end by their formula.
  for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::InOutBack, Ease::OutElastic, Ease::InBounce,
                    Ease::InOutExpo}) {
    value = 0.1f;
    int completedAt = -1;
    int frame = 0;
    Tween t = FloatTween(0.3f, 0.5f).SetEase(ease).OnComplete([&] { completedAt = frame; });
    for (frame = 1; frame <= 40; ++frame) Step();
    EXPECT_EQ(value, 0.3f) << EnumName(ease);
    EXPECT_EQ(completedAt, 30) << EnumName(ease);  // 30 frames of 1/60 s
    EXPECT_FALSE(t.IsActive());
  }
  // Other value types.
  int32_t count = 150;
  std::vector<int32_t> seen;
  Tweens::To([&] { return count; }, [&](int32_t v) { count = v; seen.push_back(v); }, 450, 1.0f)
      .SetEase(Ease::Linear);
  glm::vec4 colour(1, 0, 0, 1);
  Tweens::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0, 0.2f, 1, 0), 0.25f);
  glm::vec2 v2(0);
  Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(-3, 7), 0.1f);
  Step(61);
  EXPECT_EQ(count, 450);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen[29], 150 + 150);  // half way, rounded to the nearest integer
  EXPECT_EQ(colour, glm::vec4(0, 0.2f, 1, 0));
  EXPECT_EQ(v2, glm::vec2(-3, 7));
}

TEST_F(TweenTest, IntermediateValuesFollowTheEase) {
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutCubic, Ease::InOutSine, Ease::OutBounce}) {
    value = 2.0f;
    FloatTween(12.0f, 1.0f).SetEase(ease);
    Step(15);  // a quarter
    EXPECT_NEAR(value, 2.0f + 10.0f * EaseValue(ease, 0.25f), 1e-4) << EnumName(ease);
    Step(30);
    EXPECT_NEAR(value, 2.0f + 10.0f * EaseValue(ease, 0.75f), 1e-4) << EnumName(ease);
    Step(20);
  }
  // Parameters and curves as eases.
  value = 0.0f;
  FloatTween(1.0f, 1.0f).SetEase(Ease::OutBack, 3.0f);
  Step(30);
  EXPECT_NEAR(value, EaseValue(Ease::OutBack, 0.5f, {3.0f, 0.0f}), 1e-5);
  Step(40);
  // A curve that rises and falls back: the value flashes to the end and returns to the start.
  value = 0.0f;
  float peak = 0.0f;
  FloatTween(0.05f, 2.0f).SetEase(Curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}})).OnUpdate([&] {
    peak = std::max(peak, value);
  });
  Step(121);
  EXPECT_NEAR(peak, 0.05f, 1e-6);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, LoopKinds) {
  struct Case {
    LoopType type;
    std::vector<float> endOfLoop;  // value at the end of each of 4 loops
    float midSecondLoop;
  };
  const std::vector<Case> cases = {
      {LoopType::Restart, {0, 0, 0, 1}, 0.5f},  // at a loop's end the next loop has begun
      {LoopType::Yoyo, {1, 0, 1, 0}, 0.5f},
      {LoopType::Incremental, {1, 2, 3, 4}, 1.5f},
  };
  for (const auto& c : cases) {
    value = 0.0f;
    std::vector<float> seen;
    Tween t = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(4, c.type);
    for (int loop = 0; loop < 4; ++loop) {
      Step(15);
      if (loop == 1) {
        EXPECT_NEAR(value, c.midSecondLoop, 1e-4) << EnumName(c.type);
      }
      Step(15);
      seen.push_back(value);
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], c.endOfLoop[i], 1e-4) << EnumName(c.type) << " loop " << i;
    EXPECT_EQ(value, c.endOfLoop.back()) << EnumName(c.type);  // the last loop lands exactly
    EXPECT_FALSE(t.IsActive());
  }
  // A yoyo loop runs the ease mirrored in time: the way back of InQuad is OutQuad-shaped.
  value = 0.0f;
  FloatTween(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Step(60 + 15);
  EXPECT_NEAR(value, EaseValue(Ease::InQuad, 0.75f), 1e-4);
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
  Tween t = FloatTween(1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Step(60 * 10 + 5);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 40);
  t.Complete();  // loop 41 goes forward: it ends at 1
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(t.IsActive());
  // Zero-length endless loops advance one loop per frame instead of hanging.
  Tween zero = FloatTween(5.0f, 0.0f).SetLoops(-1);
  Step(3);
  EXPECT_EQ(zero.CompletedLoops(), 3);
  EXPECT_EQ(value, 5.0f);
  zero.Kill();
  // Finite zero-length loops all finish on the first frame, on the last loop's end.
  int completions = 0;
  Tween finite = FloatTween(7.0f, 0.0f).SetLoops(4, LoopType::Yoyo).SetAutoKill(false).OnComplete([&] {
    ++completions;
  });
  Step();
  EXPECT_TRUE(finite.IsComplete());
  EXPECT_EQ(finite.CompletedLoops(), 4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 5.0f);  // loop 4 runs backwards: back at the start value
}

TEST_F(TweenTest, ScaledTweensStopUnderTimeScaleZeroRealTimeOnesDoNot) {
  float real = 0.0f;
  FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  Step(30);
  Time::SetTimeScale(0.0f);
  Step(15);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  EXPECT_NEAR(real, 0.75f, 1e-4);
  Time::SetTimeScale(2.0f);
  Step(15);  // game time runs twice as fast
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(real, 1.0f);
  // Delayed calls follow the same rule.
  Time::SetTimeScale(0.0f);
  int scaledCalls = 0, realCalls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
  Tween cancelled = Tweens::DelayedCall(0.5f, [&] { ++realCalls; }, true);
  Tweens::DelayedCall(0.5f, [&] { ++realCalls; }, true);
  cancelled.Kill();
  Step(29);
  EXPECT_EQ(realCalls, 0);
  Step(1);
  EXPECT_EQ(realCalls, 1);
  Step(60);
  EXPECT_EQ(scaledCalls, 0);
  Time::SetTimeScale(1.0f);
  Step(30);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenTest, DelayAndRelativeEndsReadTheStartWhenTheDelayIsOver) {
  value = 1.0f;
  FloatTween(10.0f, 0.5f).SetDelay(0.5f).SetRelative().SetEase(Ease::Linear);
  Step(20);
  EXPECT_EQ(value, 1.0f);  // untouched during the delay
  value = 4.0f;            // changed meanwhile: this is the start
  Step(10);
  EXPECT_NEAR(value, 4.0f, 1e-4);
  Step(15);
  EXPECT_NEAR(value, 9.0f, 1e-4);
  Step(15);
  EXPECT_EQ(value, 14.0f);
}

TEST_F(TweenTest, CallbacksFireOnceAndInOrder) {
  std::vector<std::string> events;
  FloatTween(1.0f, 0.1f)
      .SetLoops(3, LoopType::Yoyo)
      .SetDelay(0.05f)
      .OnStart([&] { events.push_back("start"); })
      .OnUpdate([&] {
        if (events.empty() || events.back() != "update") events.push_back("update");
      })
      .OnComplete([&] { events.push_back("complete"); })
      .OnKill([&] { events.push_back("kill"); });
  Step(60);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "complete", "kill"}));
  // Kill without completing: no complete; kill with complete: complete first.
  events.clear();
  Tween a = FloatTween(1.0f, 1.0f).OnComplete([&] { events.push_back("a complete"); }).OnKill([&] {
    events.push_back("a kill");
  });
  Tween b = FloatTween(1.0f, 1.0f).OnComplete([&] { events.push_back("b complete"); }).OnKill([&] {
    events.push_back("b kill");
  });
  Step();
  a.Kill();
  b.Kill(true);
  a.Kill(true);  // already gone: nothing
  EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillingAndCreatingInsideCallbacks) {
  float other = 0.0f;
  int selfUpdates = 0, selfKills = 0, created = 0;
  Tween self;
  Tween victim = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  self = FloatTween(1.0f, 1.0f).OnUpdate([&] {
    if (++selfUpdates == 3) {
      self.Kill();
      self.Kill();  // a second kill inside the same callback does nothing
    }
  }).OnKill([&] { ++selfKills; });
  // Created before `victim` advances this frame; killed from inside the first tween's callback.
  Tween killer = FloatTween(1.0f, 1.0f).OnUpdate([&] { victim.Kill(); });
  (void)killer;
  Step(2);  // victim advanced once (frame 1, before killer ran), then died
  const float otherAfter = other;
  Step(5);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(other, otherAfter);
  EXPECT_EQ(selfUpdates, 3);
  EXPECT_EQ(selfKills, 1);
  EXPECT_FALSE(self.IsActive());
  // A tween created inside a callback first advances on the next frame.
  float late = 0.0f;
  Tweens::DelayedCall(0.0f, [&] {
    ++created;
    Tweens::To([&] { return late; }, [&](float v) { late = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  Step();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(late, 0.0f);
  Step();
  EXPECT_NEAR(late, 1.0f / 60.0f, 1e-5);
  killer.Kill();
}

TEST_F(TweenTest, PausePlayRestartAndStaleHandles) {
  Tween t = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
  Step(30);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Step(30);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  t.TogglePause();
  Step(30);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(t.IsActive());  // auto-kill off: it stays, completed
  EXPECT_TRUE(t.IsComplete());
  t.Restart();
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(t.IsPlaying());
  Step(15);
  EXPECT_NEAR(value, 0.25f, 1e-4);
  t.Kill();
  // A stale handle never reaches the record that reuses its slot.
  Step();
  float other = 0.0f;
  Tween fresh = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  EXPECT_EQ(fresh.Index(), t.Index());
  t.Pause();
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  Tween none;
  none.Kill();
  none.SetDelay(1.0f).SetEase(Ease::InQuad);
  EXPECT_FALSE(none.IsActive());
}

class Probe final : public Component {
 public:
  float* value = nullptr;
  std::vector<float> inUpdate, inLate;

 protected:
  void Update() override { inUpdate.push_back(*value); }
  void LateUpdate() override { inLate.push_back(*value); }
};

TEST_F(TweenTest, AdvancesAfterUpdateAndBeforeLateUpdate) {
  auto* probe = SceneObject::Create("probe")->AddComponent<Probe>();
  probe->value = &value;
  FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
  Step(2);
  ASSERT_EQ(probe->inUpdate.size(), 2u);
  EXPECT_EQ(probe->inUpdate[0], 0.0f);
  EXPECT_NEAR(probe->inLate[0], 1.0f / 60.0f, 1e-6);
  EXPECT_EQ(probe->inUpdate[1], probe->inLate[0]);
  EXPECT_NEAR(probe->inLate[1], 2.0f / 60.0f, 1e-6);
}

}  // namespace
}  // namespace kitout

namespace kitout {
namespace {

// Another module's system that starts the first tween of the run from inside its own hook: the tween
// system is added while the engine is walking its systems.
class StartsATween final : public EngineSystem {
 public:
  float* value = nullptr;
  bool started = false;
  void AfterUpdate() override {
    if (started) return;
    started = true;
    Tweens::To([this] { return *value; }, [this](float v) { *value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, TheTweenSystemCanBeAddedFromInsideAnotherSystem) {
  ASSERT_EQ(TweenSystem::Find(), nullptr);
  engine().AddSystem<StartsATween>().value = &value;
  Step(2);
  ASSERT_NE(TweenSystem::Find(), nullptr);
  EXPECT_NEAR(value, 2.0f / 60.0f, 1e-6);  // advanced in the frame it was created in, then once more
}

}  // namespace
}  // namespace kitout
