// Fixed steps against frame times, the time scale, and every kind of routine wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

// Counts fixed steps and records the delta seen in each. Inside FixedUpdate, Time::DeltaTime() is
// expected to give the fixed step, not the length of the frame.
class FixedCounter : public Component {
 public:
  int fixed = 0;
  std::vector<float> fixedDeltas;

 protected:
  void FixedUpdate() override {
    ++fixed;
    fixedDeltas.push_back(Time::DeltaTime());
  }
};

// Keeps the longest delta that Update saw, which reveals whether StepSeconds let an overlong frame
// through.
class FrameWatch : public Component {
 public:
  float longest = 0.0f;

 protected:
  void Update() override { longest = std::max(longest, Time::DeltaTime()); }
};

using TimeTest = test::EngineFixture;

TEST_F(TimeTest, FixedStepsFollowAnAccumulator) {
  struct Case {
    float fixedStep;
    float frame;
    std::vector<int> stepsPerFrame;
  };
  // The remainder of a frame carries over to the next one. With a step of 0.02, the first 0.05
  // gives 2 steps and leaves 0.01; the next frame makes that 0.06 and gives 3. In the last row 1/3
  // s gives 3 steps of 0.1, and the total of 2/3 s after the second frame gives 3 more.
  const Case cases[] = {
      {0.02f, 0.05f, {2, 3, 2, 3}},  // 0.05, 0.10, 0.15, 0.20
      {0.02f, 0.01f, {0, 1, 0, 1}},
      {0.02f, 0.02f, {1, 1, 1, 1}},
      {0.1f, 1.0f, {3, 3}},  // a long frame counts as the maximum delta (1/3 s)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixedStep << " / " << c.frame);
    // The old engine has to go first: a plain assignment would construct the new one while the old
    // one was still alive. A new engine per case also keeps leftover time from one row out of the
    // next.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    Time::SetFixedDeltaTime(c.fixedStep);
    auto* counter = SceneObject::Create("f")->AddComponent<FixedCounter>();
    std::vector<int> got;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      const int before = counter->fixed;
      engine().Step(c.frame);
      got.push_back(counter->fixed - before);
    }
    EXPECT_EQ(got, c.stepsPerFrame);
    for (float d : counter->fixedDeltas) EXPECT_FLOAT_EQ(d, c.fixedStep);
  }
}

TEST_F(TimeTest, TimeScaleZeroFreezesGameTimeAndFixedStepsButNotRealTime) {
  auto* counter = SceneObject::Create("f")->AddComponent<FixedCounter>();
  Step(3, 0.1f);
  const int fixedBefore = counter->fixed;
  const double gameBefore = Time::GameTime();
  Time::SetTimeScale(0.0f);
  Step(10, 0.1f);
  EXPECT_EQ(counter->fixed, fixedBefore);
  EXPECT_DOUBLE_EQ(Time::GameTime(), gameBefore);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  // Real time and the frame count include the frozen frames: 3 + 10 frames of 0.1 s make 1.3 s and
  // 13 frames.
  EXPECT_NEAR(Time::UnscaledTime(), 1.3, 1e-6);
  EXPECT_EQ(Time::FrameCount(), 13u);
  Time::SetTimeScale(2.0f);
  engine().Step(0.1f);
  EXPECT_NEAR(Time::GameTime() - gameBefore, 0.2, 1e-6);
  // A negative scale is stored as 0, so game time cannot run backwards.
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeTest, TheHeadlessClockAdvancesExactlyTheTimeAskedFor) {
  struct Case {
    float seconds;
    float dt;
    uint64_t frames;
    float longestFrame;
  };
  // For 10 s in frames of 1 s, the cap of 1/3 s turns the request into 30 frames. For 1 s in
  // frames of 0.3 s, three full frames leave 0.1 s for a fourth. Zero seconds succeeds without
  // running a frame.
  const Case cases[] = {
      {2.0f, 1.0f / 60.0f, 120, 1.0f / 60.0f},
      {10.0f, 1.0f, 30, 1.0f / 3.0f},  // frames beyond the maximum length are split, not cut short
      {1.0f, 0.3f, 4, 0.3f},           // the last frame is the remainder
      {0.0f, 0.5f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s in frames of " << c.dt);
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    SceneObject* o = SceneObject::Create("f");
    auto* counter = o->AddComponent<FixedCounter>();
    auto* watch = o->AddComponent<FrameWatch>();
    EXPECT_TRUE(engine().StepSeconds(c.seconds, c.dt));
    EXPECT_EQ(Time::FrameCount(), c.frames);
    EXPECT_NEAR(Time::GameTime(), c.seconds, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), c.seconds, 1e-5);
    // Expects the default fixed step of 0.02 s: 2 s gives 100 steps and 10 s gives 500, however
    // the time was cut into frames.
    EXPECT_EQ(counter->fixed, static_cast<int>(std::lround(c.seconds / 0.02f)));
    EXPECT_LE(watch->longest, c.longestFrame + 1e-6f);
  }
}

TEST_F(TimeTest, TheHeadlessClockRefusesTimesThatAreNotNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The last pair is finite and positive in both parts, but would need about 3e68 frames. One
  // engine serves the whole table, so a single frame run by an earlier pair would also fail the
  // later checks.
  const std::pair<float, float> bad[] = {{nan, 0.1f}, {inf, 0.1f}, {-inf, 0.1f}, {-1.0f, 0.1f}, {1.0f, nan},
                                         {1.0f, inf}, {1.0f, 0.0f}, {1.0f, -0.1f}, {3.0e38f, 1.0e-30f}};
  for (const auto& [seconds, dt] : bad) {
    SCOPED_TRACE(testing::Message() << seconds << " s in frames of " << dt);
    EXPECT_FALSE(engine().StepSeconds(seconds, dt));
    EXPECT_EQ(Time::FrameCount(), 0u);
  }
}

// ---------------------------------------------------------------------------------------------------

std::vector<std::string> g_events;

// A set of coroutines that log the frame in which they resume. StartRoutine runs a body up to its
// first wait at once; the engine resumes it from there during later frames.
class Runner : public Component {
 public:
  bool flag = false;

  Routine WaitGame(float s) {
    co_await WaitSeconds(s);
    g_events.push_back("game@" + std::to_string(Time::FrameCount()));
  }
  Routine WaitReal(float s) {
    co_await WaitRealSeconds(s);
    g_events.push_back("real@" + std::to_string(Time::FrameCount()));
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      const uint64_t at = Time::FrameCount();
      co_await NextFrame();
      g_events.push_back("next " + std::to_string(at) + "->" + std::to_string(Time::FrameCount()));
    }
  }
  Routine Until() {
    // The predicate reads the flag through this at each check, so a test can change it while the
    // routine waits.
    co_await WaitUntil([this] { return flag; });
    g_events.push_back("until@" + std::to_string(Time::FrameCount()));
  }
  Routine EndFrame() {
    co_await kitout::EndOfFrame();
    g_events.push_back("end@" + std::to_string(Time::FrameCount()));
  }
  Routine Inner() {
    g_events.push_back("inner.begin");
    co_await NextFrame();
    g_events.push_back("inner.end");
  }
  Routine Outer() {
    g_events.push_back("outer.begin");
    co_await Inner();
    g_events.push_back("outer.end");
  }
  Routine Throws() {
    // Waiting first makes the exception arise while the engine resumes the routine, not inside
    // StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  // Has no end of its own and runs until it is stopped. The coroutine keeps only the pointer to
  // the tag, so the text must outlive it; the tests pass string literals.
  Routine Forever(const char* tag) {
    for (;;) {
      co_await NextFrame();
      g_events.push_back(tag);
    }
  }
  // Waits framesFirst frames, then makes one last wait, timed if seconds is above zero and one
  // frame long otherwise. The first part sets the frame in which that last wait begins.
  Routine Tagged(const char* tag, float seconds, int framesFirst) {
    for (int i = 0; i < framesFirst; ++i) co_await NextFrame();
    if (seconds > 0.0f) {
      co_await WaitSeconds(seconds);
    } else {
      co_await NextFrame();
    }
    g_events.push_back(std::string(tag) + "@" + std::to_string(Time::FrameCount()));
  }
  Routine StopsItself() {
    co_await NextFrame();
    g_events.push_back("before stop");
    // The routine stops itself while it is running: it carries on to the next co_await and is not
    // resumed from there.
    StopAllRoutines();
    co_await NextFrame();
    g_events.push_back("after stop");
  }

 protected:
  void LateUpdate() override { g_events.push_back("late@" + std::to_string(Time::FrameCount())); }
};

class RoutineTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_events.clear();
    runner = SceneObject::Create("r")->AddComponent<Runner>();
  }
  // Returns the events without the "late@" entries that LateUpdate adds in each frame, and empties
  // the whole log. A test that needs those entries reads g_events directly.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : g_events)
      if (e.rfind("late@", 0) != 0) out.push_back(e);
    g_events.clear();
    return out;
  }
  Runner* runner = nullptr;
  using V = std::vector<std::string>;
};

TEST_F(RoutineTest, TimedWaitsOnScaledAndRealClocks) {
  runner->StartRoutine(runner->WaitGame(0.5f));
  runner->StartRoutine(runner->WaitReal(0.5f));
  // The scale changes after both waits have begun, so the scaled wait has to follow the game clock
  // as it runs and not an end time worked out in real seconds.
  Time::SetTimeScale(0.5f);
  Step(5, 0.1f);  // real 0.5 s at frame 5, game time only 0.25 s
  EXPECT_EQ(Events(), (V{"real@5"}));
  Time::SetTimeScale(0.0f);
  Step(20, 0.1f);
  EXPECT_EQ(Events(), V{});  // a paused game clock never ends a scaled wait
  Time::SetTimeScale(1.0f);
  Step(3, 0.1f);  // 0.25 + 0.3 >= 0.5 at the third frame
  EXPECT_EQ(Events(), (V{"game@28"}));
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheSameFrame) {
  runner->StartRoutine(runner->Frames(3));  // started between frames, at frame 0
  Step(4);
  EXPECT_EQ(Events(), (V{"next 0->1", "next 1->2", "next 2->3"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
  Step(1);
  g_events.clear();
  class Starter : public Component {
   public:
    Runner* r = nullptr;

   protected:
    void Update() override {
      // Starting the routine from Update puts its wait in the middle of frame 2, so "end@2" has to
      // come after "late@2" of that same frame. Clearing r keeps it to one start.
      if (r) r->StartRoutine(r->EndFrame());
      r = nullptr;
    }
  };
  SceneObject::Create("s")->AddComponent<Starter>()->r = runner;
  Step(2);  // Starter starts on frame 2
  EXPECT_EQ(g_events, (V{"late@2", "end@2", "late@3"}));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
  // The condition already holds at the start, yet the routine still waits until frame 1 for its
  // first check.
  runner->flag = true;
  runner->StartRoutine(runner->Until());
  EXPECT_EQ(Events(), V{});
  Step(1);
  EXPECT_EQ(Events(), (V{"until@1"}));
  runner->flag = false;
  runner->StartRoutine(runner->Until());
  Step(3);
  EXPECT_EQ(Events(), V{});
  runner->flag = true;
  Step(1);
  EXPECT_EQ(Events(), (V{"until@5"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  runner->StartRoutine(runner->Outer());
  EXPECT_EQ(Events(), (V{"outer.begin", "inner.begin"}));
  Step(1);
  // The outer routine goes on in the same frame in which the inner one ends; awaiting a nested
  // routine costs no extra frame.
  EXPECT_EQ(Events(), (V{"inner.end", "outer.end"}));
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingByHandleAllDeactivationAndDestruction) {
  RoutineHandle a = runner->StartRoutine(runner->Forever("a"));
  runner->StartRoutine(runner->Forever("b"));
  Step(1);
  EXPECT_EQ(Events(), (V{"a", "b"}));
  runner->StopRoutine(a);
  runner->StopRoutine(a);  // twice is harmless
  Step(1);
  EXPECT_EQ(Events(), (V{"b"}));
  // Deactivation ends the routines instead of pausing them: the count drops to 0, and "b" stays
  // silent after the object is active again.
  runner->Owner()->SetActive(false);
  Step(1);
  EXPECT_EQ(Events(), V{});
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
  // An inactive object cannot start a routine.
  EXPECT_FALSE(runner->StartRoutine(runner->Forever("c")));
  EXPECT_EQ(log().Messages(LogLevel::Warning), (V{"Routine could not be started because its object is inactive."}));
  runner->Owner()->SetActive(true);
  runner->StartRoutine(runner->Forever("d"));
  Object::Destroy(runner->Owner());
  Step(2);
  EXPECT_EQ(Events(), (V{"d"}));  // the object lives to the end of the first frame
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitsEndingInOneFrameResumeInTheOrderTheyBegan) {
  // All three end in frame 3; their waits began at frames 0, 1 and 2.
  runner->StartRoutine(runner->Tagged("late-start", 0.0f, 2));  // NextFrame begun at frame 2
  runner->StartRoutine(runner->Tagged("timer", 0.05f, 0));      // 3 frames of 1/60 s, begun at frame 0
  runner->StartRoutine(runner->Tagged("mid", 1.0f / 30.0f, 1)); // 2 frames, begun at frame 1
  Step(4);
  EXPECT_EQ(Events(), (V{"timer@3", "mid@3", "late-start@3"}));
}

TEST_F(RoutineTest, StoppedTimedWaitsNeverResumeAndDoNotPileUp) {
  // Restarting a long wait every frame (as replacing a named delayed call does) must neither resume
  // the stopped ones nor keep them forever.
  RoutineHandle h;
  for (int frame = 0; frame < 500; ++frame) {
    // In the first round the handle is still empty, and stopping it does nothing.
    runner->StopRoutine(h);
    h = runner->StartRoutine(runner->WaitGame(1000.0f));
    Step(1);
  }
  EXPECT_EQ(engine().RunningRoutineCount(), 1u);
  EXPECT_LT(engine().TimerEntryCount(), 200u);  // stale entries are dropped, not kept for 1000 s
  runner->StopRoutine(h);
  runner->StartRoutine(runner->WaitGame(0.1f));
  // 0.1 s is 6 frames of 1/60 s, so the wait begun at frame 500 ends at 506. The seventh frame
  // would show a late or repeated resume.
  Step(7);
  EXPECT_EQ(Events(), (V{"game@506"}));
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndExceptionsAreLogged) {
  runner->StartRoutine(runner->StopsItself());
  runner->StartRoutine(runner->Throws());
  Step(3);
  // Both routines are due in frame 1. The first one to resume stops the thrower before its turn,
  // so nothing is thrown yet.
  EXPECT_EQ(Events(), (V{"before stop"}));
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
  // StopAllRoutines stopped the thrower too before it threw, so start it alone.
  runner->StartRoutine(runner->Throws());
  Step(2);
  // The exception does not leave Step; it ends up in the log with its message.
  EXPECT_EQ(log().Messages(LogLevel::Exception), (V{"Routine failed: boom"}));
}

}  // namespace
}  // namespace kitout
