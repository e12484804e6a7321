// Loops and timelines: sequence easing, callbacks in both directions, frames that cross several
// loop ends, restarts, step completes and tweens that play from a given value.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

class TweenLoopTest : public test::EngineFixture {
 protected:
  float value = 0.0f;
  Tween FloatTween(float end, float duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
  }
  // A sequence of `length` seconds with a named callback at each of `times`.
  Sequence Timeline(float length, const std::vector<float>& times, std::vector<std::string>& events) {
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(length);
    for (float at : times) s.InsertCallback(at, [&events, at] { events.push_back(std::to_string(at).substr(0, 4)); });
    s.OnStepComplete([&events] { events.push_back("|"); }).OnComplete([&events] { events.push_back("done"); });
    return s;
  }
};

TEST_F(TweenLoopTest, ASequenceEasesItsTimeline) {
  struct Case {
    Ease ease;
    LoopType loopType;
  };
  for (const Case& c : {Case{Ease::Linear, LoopType::Restart}, Case{Ease::InQuad, LoopType::Restart},
                        Case{Ease::OutCubic, LoopType::Yoyo}, Case{Ease::InOutSine, LoopType::Yoyo}}) {
    value = 0.0f;
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTween(1.0f, 1.0f)).SetEase(c.ease).SetLoops(2, c.loopType);
    Step(15);
    EXPECT_NEAR(value, EaseValue(c.ease, 0.25f), 1e-4) << EnumName(c.ease);
    Step(45 + 15);  // a quarter into the second loop: a yoyo mirrors the ease in time
    const float second = c.loopType == LoopType::Yoyo ? EaseValue(c.ease, 0.75f) : EaseValue(c.ease, 0.25f);
    EXPECT_NEAR(value, second, 1e-4) << EnumName(c.ease);
    Step(45);
    EXPECT_EQ(value, c.loopType == LoopType::Yoyo ? 0.0f : 1.0f) << EnumName(c.ease);
    EXPECT_FALSE(s.IsActive());
  }
  // A callback at half the timeline fires when the eased timeline reaches it: InQuad gets there
  // at sqrt(0.5) of the second, in frame 43.
  int firedAt = -1, frame = 0;
  Sequence s = Tweens::NewSequence();
  s.AppendInterval(1.0f).InsertCallback(0.5f, [&] { firedAt = frame; }).SetEase(Ease::InQuad);
  for (frame = 1; frame <= 60; ++frame) Step();
  EXPECT_EQ(firedAt, 43);
  // An overshooting ease is held inside the timeline: the tween never passes its end.
  value = 0.0f;
  float highest = 0.0f;
  Sequence back = Tweens::NewSequence();
  back.Append(FloatTween(1.0f, 1.0f).OnUpdate([&] { highest = std::max(highest, value); })).SetEase(Ease::OutBack);
  Step(61);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenLoopTest, SequenceCallbacksFireInTheOrderTheTimelinePassesThem) {
  struct Case {
    LoopType type;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      // Each turn of a yoyo passes the callback on it once.
      {LoopType::Yoyo, {"0.00", "0.25", "0.50", "1.00", "|", "0.50", "0.25", "0.00", "|", "0.25", "0.50", "1.00", "|",
                        "done"}},
      {LoopType::Restart, {"0.00", "0.25", "0.50", "1.00", "|", "0.00", "0.25", "0.50", "1.00", "|", "0.00", "0.25",
                           "0.50", "1.00", "|", "done"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> events;
    Timeline(1.0f, {0.0f, 0.25f, 0.5f, 1.0f}, events).SetLoops(3, c.type);
    Step(200);
    EXPECT_EQ(events, c.events) << EnumName(c.type);
  }
  // A nested sequence played backward by a yoyo fires its own callbacks backward too.
  std::vector<std::string> events;
  Sequence inner = Tweens::NewSequence();
  inner.AppendInterval(0.5f).InsertCallback(0.1f, [&] { events.push_back("in"); });
  Sequence outer = Tweens::NewSequence();
  outer.AppendInterval(0.25f).Append(inner).SetLoops(2, LoopType::Yoyo);
  outer.OnStepComplete([&] { events.push_back("|"); });
  Step(60 + 30);
  EXPECT_EQ(events, (std::vector<std::string>{"in", "|", "in", "|"}));
  // A looping tween inside a sequence ends each of its loops, also when one frame passes several.
  events.clear();
  Sequence holder = Tweens::NewSequence();
  holder.Append(FloatTween(1.0f, 0.1f).SetLoops(3).OnStepComplete([&] { events.push_back("step"); }).OnComplete([&] {
    events.push_back("done");
  }));
  Step(10);
  EXPECT_EQ(events, (std::vector<std::string>{"step"}));
  TweenSystem::Get().Advance(0.5f, 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "step", "done"}));
  EXPECT_FALSE(holder.IsActive());
}

TEST_F(TweenLoopTest, AFrameCrossingSeveralLoopsPlaysEachOfThem) {
  struct Case {
    LoopType type;
    int32_t loops;
    float jump;  // seconds in one frame, loops of 0.1 s
    int64_t completedLoops;
    int stepCompletes;
    float valueAfter;
  };
  const std::vector<Case> cases = {
      {LoopType::Restart, 10, 0.35f, 3, 3, 0.5f},
      {LoopType::Yoyo, 10, 0.35f, 3, 3, 0.5f},
      {LoopType::Yoyo, 10, 0.275f, 2, 2, 0.75f},
      {LoopType::Incremental, 10, 0.275f, 2, 2, 2.75f},
      {LoopType::Restart, 3, 5.0f, 3, 3, 1.0f},  // the last loop completes the tween
  };
  for (const Case& c : cases) {
    value = 0.0f;
    int steps = 0;
    Tween t = FloatTween(1.0f, 0.1f).SetLoops(c.loops, c.type).SetAutoKill(false).OnStepComplete([&] { ++steps; });
    TweenSystem::Get().Advance(c.jump, c.jump);
    EXPECT_EQ(t.CompletedLoops(), c.completedLoops) << EnumName(c.type) << " " << c.jump;
    EXPECT_EQ(steps, c.stepCompletes) << EnumName(c.type) << " " << c.jump;
    EXPECT_NEAR(value, c.valueAfter, 1e-4) << EnumName(c.type) << " " << c.jump;
    t.Kill();
  }
  // A step complete that kills, completes or pauses the tween stops the rest of the frame.
  enum class Action { Kill, Complete, Pause };
  struct Stop {
    Action action;
    int stepCompletes, completes;
    bool active;
    int64_t completedLoops;
  };
  for (const Stop& c : {Stop{Action::Kill, 2, 0, false, 0}, Stop{Action::Complete, 3, 1, true, 10},
                        Stop{Action::Pause, 2, 0, true, 2}}) {
    value = 0.0f;
    int steps = 0, completes = 0;
    Tween t;
    t = FloatTween(1.0f, 0.1f).SetLoops(10).SetAutoKill(false).OnComplete([&] { ++completes; }).OnStepComplete([&] {
      if (++steps != 2) return;
      if (c.action == Action::Kill) t.Kill();
      if (c.action == Action::Complete) t.Complete();
      if (c.action == Action::Pause) t.Pause();
    });
    TweenSystem::Get().Advance(0.55f, 0.55f);
    TweenSystem::Get().Advance(0.1f, 0.1f);
    EXPECT_EQ(steps, c.stepCompletes) << static_cast<int>(c.action);
    EXPECT_EQ(completes, c.completes) << static_cast<int>(c.action);
    EXPECT_EQ(t.IsActive(), c.active) << static_cast<int>(c.action);
    EXPECT_EQ(t.CompletedLoops(), c.completedLoops) << static_cast<int>(c.action);
    t.Kill();
  }
  // A sequence's callbacks run once per crossed loop, between the loops' ends.
  std::vector<std::string> events;
  Sequence s = Timeline(0.1f, {0.05f}, events);
  s.SetLoops(-1);
  TweenSystem::Get().Advance(0.36f, 0.36f);
  EXPECT_EQ(events, (std::vector<std::string>{"0.05", "|", "0.05", "|", "0.05", "|", "0.05"}));
  s.Kill();
}

TEST_F(TweenLoopTest, AHugeJumpIsBoundedAndLandsInTheRightLoop) {
  constexpr int kCap = TweenSystem::kMaxLoopPasses;
  struct Case {
    LoopType type;
    float expected;  // loop 20001 (odd) at a quarter
  };
  for (const Case& c : {Case{LoopType::Restart, 0.25f}, Case{LoopType::Yoyo, 0.75f}}) {
    value = 0.0f;
    int steps = 0;
    Tween t = FloatTween(1.0f, 1.0f).SetLoops(-1, c.type).OnStepComplete([&] { ++steps; });
    TweenSystem::Get().Advance(20001.25f, 20001.25f);
    EXPECT_EQ(t.CompletedLoops(), 20001) << EnumName(c.type);
    EXPECT_GE(steps, kCap) << EnumName(c.type);
    EXPECT_LE(steps, kCap + 1) << EnumName(c.type);  // a yoyo plays one more to keep its direction
    EXPECT_NEAR(value, c.expected, 1e-3) << EnumName(c.type);
    t.Kill();
  }
  // Finite loops, long or of zero length: the passes, then the last loop, then complete.
  for (float duration : {0.5f, 0.0f}) {
    int steps = 0, completes = 0;
    FloatTween(1.0f, duration).SetLoops(1000000).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    TweenSystem::Get().Advance(1e7f, 1e7f);
    EXPECT_EQ(steps, kCap + 1) << duration;
    EXPECT_EQ(completes, 1) << duration;
    EXPECT_EQ(value, 1.0f) << duration;
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
  }
}

TEST_F(TweenLoopTest, StepCompleteAndRestartCallbacks) {
  std::vector<std::string> events;
  Tween t = FloatTween(1.0f, 0.25f)
                .SetDelay(0.1f)
                .SetLoops(3)
                .SetAutoKill(false)
                .OnStart([&] { events.push_back("start"); })
                .OnStepComplete([&] { events.push_back("step " + std::to_string(value)); })
                .OnComplete([&] { events.push_back("complete"); });
  Step(60);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "step 1.000000", "step 1.000000", "step 1.000000", "complete"}));
  // Restart: back at the start now, OnStart again once the delay is over, from the same start.
  events.clear();
  value = 7.0f;
  t.Restart();
  EXPECT_EQ(value, 0.0f);
  Step(5);
  EXPECT_TRUE(events.empty());
  Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  EXPECT_LT(value, 0.1f);
  t.Restart();  // mid-run, no delay left to wait out differently
  Step(7);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "start"}));
  // Completing an endless tween ends its current loop: one step complete, then complete.
  events.clear();
  t.Kill();
  Tween endless = FloatTween(1.0f, 0.25f)
                     .SetLoops(-1)
                     .OnStepComplete([&] { events.push_back("step"); })
                     .OnComplete([&] { events.push_back("complete"); });
  Step(20);
  endless.Complete();
  EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "complete"}));
  // A restarted sequence fires its timeline callbacks again.
  events.clear();
  Sequence s = Timeline(0.25f, {0.0f, 0.25f}, events);
  s.SetAutoKill(false);
  Step(20);
  s.Restart();
  Step(20);
  EXPECT_EQ(events, (std::vector<std::string>{"0.00", "0.25", "|", "done", "0.00", "0.25", "|", "done"}));
}

TEST_F(TweenLoopTest, FromTweensStartAtTheGivenValueAndEndAtThePresentOne) {
  struct Case {
    bool relative;
    float delay;
    float firstFrame;  // after one frame of a 1 s linear tween from 5 (relative: from present + 5)
  };
  for (const Case& c : {Case{false, 0.0f, 5.0f - 3.0f / 60.0f}, Case{true, 0.0f, 7.0f - 5.0f / 60.0f},
                        Case{false, 0.5f, 5.0f - 3.0f / 60.0f}}) {
    value = 2.0f;
    Tween t = Tweens::From([this] { return value; }, [this](float v) { value = v; }, 5.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetRelative(c.relative)
                  .SetDelay(c.delay);
    if (c.delay > 0.0f) {
      Step(static_cast<int>(std::lround(c.delay * 60.0f)) - 1);
      EXPECT_EQ(value, 2.0f);  // untouched during the delay
      Step();
      EXPECT_NEAR(value, 5.0f, 1e-4);  // the delay is over: the given value
    }
    Step();
    EXPECT_NEAR(value, c.firstFrame, 1e-4) << c.relative << " " << c.delay;
    Step(60);
    EXPECT_EQ(value, 2.0f) << c.relative << " " << c.delay;  // exactly the value it started from
    EXPECT_FALSE(t.IsActive());
  }
  // Yoyo loops go from the given value and back to it.
  value = 1.0f;
  FloatTween(4.0f, 0.5f).SetFrom().SetLoops(2, LoopType::Yoyo);
  Step(30);
  EXPECT_NEAR(value, 1.0f, 1e-5);
  Step(30);
  EXPECT_EQ(value, 4.0f);
  // Rotations: from the given angles back to the present rotation, by the shortest path or not.
  for (RotateMode mode : {RotateMode::Fast, RotateMode::FastBeyond360}) {
    Transform* t = SceneObject::Create("r")->GetTransform();
    const glm::quat present = Transform::EulerToQuat({0, 10, 0});
    t->SetLocalRotation(present);
    Tweens::LocalRotate(t, {0, 100, 0}, 1.0f, mode).SetEase(Ease::Linear).SetFrom();
    Step();
    EXPECT_NEAR(Transform::QuatToEuler(t->LocalRotation()).y, 100.0f - 90.0f / 60.0f, 1e-2) << EnumName(mode);
    Step(29);
    EXPECT_NEAR(Transform::QuatToEuler(t->LocalRotation()).y, 55.0f, 1e-2) << EnumName(mode);
    Step(30);
    EXPECT_NEAR(std::abs(glm::dot(t->LocalRotation(), present)), 1.0f, 1e-6f) << EnumName(mode);
  }
}

}  // namespace
}  // namespace kitout
