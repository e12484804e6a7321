/*
 * Tests the component that runs callbacks later: after a delay, on the next frame, at the end of
 * the frame or at a repeating interval. Each test schedules calls on the runner, steps the engine
 * by fixed frames and compares a journal of names and times. Named calls can be replaced or
 * cancelled by name, and delayed and repeating calls keep separate sets of names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DeferredCallRunner.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

class DeferredCallRunnerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The runner lives on its own scene object, so a test can switch that object off without
    // touching anything else.
    runner = SceneObject::Create("Runner")->AddComponent<DeferredCallRunner>();
  }
  // Steps frames of 1/8 s (exact in binary, so delays land on known frames) until game time is `t`.
  void RunUntil(double t) {
    while (Time::GameTime() < t) Step(1, 0.125f);
  }
  // Builds an action that records its name and the game time in eighths when it fires. At 1.5 s
  // the time is 12, which gives "second@12". The name is captured by value because the action
  // outlives this call.
  DeferredCallRunner::Action Note(std::string what) {
    return [this, what] { calls.push_back(what + "@" + std::to_string(static_cast<int>(Time::GameTime() * 8))); };
  }
  DeferredCallRunner* runner = nullptr;
  std::vector<std::string> calls;  // "name@eighths of a second"
};

TEST_F(DeferredCallRunnerTest, SetsTargetFrameRateAndIsTheSingleton) {
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  EXPECT_EQ(DeferredCallRunner::Instance(), runner);
}

TEST_F(DeferredCallRunnerTest, FrameCallsRunLaterNeverInTheRequestingFrame) {
  std::vector<std::string> order;
  auto frame = [] { return std::to_string(Time::FrameCount()); };
  // Requested during frame 2 (from a call that fires in it).
  runner->LoadDelayedAction(
      [&] {
        order.push_back("request@" + frame());
        runner->LoadNextFrameAction([&] { order.push_back("next@" + frame()); });
        runner->LoadEndFrameAction([&] { order.push_back("end@" + frame()); });
      },
      0.1f);
  // Frames of 1/16 s: after one the time is 0.0625, still short of 0.1; after two it is 0.125, so
  // the request fires in frame 2.
  Step(1, 0.0625f);
  EXPECT_TRUE(order.empty());
  Step(1, 0.0625f);
  // The end-of-frame call still runs within frame 2, after the action that asked for it; the
  // next-frame call has to wait.
  EXPECT_EQ(order, (std::vector<std::string>{"request@2", "end@2"}));
  Step(1, 0.0625f);
  EXPECT_EQ(order, (std::vector<std::string>{"request@2", "end@2", "next@3"}));
}

TEST_F(DeferredCallRunnerTest, NamedDelayedCallsReplaceAndCancel) {
  runner->LoadDelayedAction("pop", Note("first"), 1.0f);
  RunUntil(0.5);
  // Due at 0.5 + 1.0 = 1.5 s, which is eighth 12. Had the first call survived, "first@8" would
  // appear too.
  runner->LoadDelayedAction("pop", Note("second"), 1.0f);  // replaces: only the second runs
  runner->LoadDelayedAction(Note("unnamed"), 0.375f);
  runner->LoadDelayedAction("gone", Note("cancelled"), 0.25f);
  runner->CancelAction("gone");
  // Cancelling an unknown name must have no effect.
  runner->CancelAction("never-recorded");
  RunUntil(2.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"unnamed@7", "second@12"}));
  // Both ways out, firing and being cancelled, must remove the name.
  EXPECT_TRUE(runner->runningCallDictionary().empty());

  // By scene object: its name is the key.
  calls.clear();
  SceneObject* button = SceneObject::Create("Button");
  runner->LoadDelayedAction(button, Note("byObject"), 0.25f);
  EXPECT_TRUE(runner->runningCallDictionary().contains("Button"));
  runner->CancelAction(button);
  // The call would have been due at 2.25 s, so running to 3.0 shows that it was really cancelled.
  RunUntil(3.0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DeferredCallRunnerTest, DelayedCallsFollowGameTime) {
  runner->LoadDelayedAction("slow", Note("fired"), 0.5f);
  Time::SetTimeScale(0.0f);
  Step(16, 0.125f);  // paused: two real seconds pass, no game time
  EXPECT_TRUE(calls.empty());
  Time::SetTimeScale(1.0f);
  RunUntil(0.75);
  EXPECT_EQ(calls, (std::vector<std::string>{"fired@4"}));
}

TEST_F(DeferredCallRunnerTest, RepeatingCallRunsAtOnceThenEveryInterval) {
  runner->LoadRepeatingAction("tick", Note("tick"), 0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick@0"}));  // before the call returned
  // Covers the repeat at 0.5 s but stops before the one due at 1.0 s.
  RunUntil(0.75);
  runner->CancelRepeatingAction("tick");
  RunUntil(2.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick@0", "tick@4"}));

  // Replacing stops the first one.
  calls.clear();
  runner->LoadRepeatingAction("r", Note("a"), 1.0f);
  runner->LoadRepeatingAction("r", Note("b"), 1.0f);
  RunUntil(3.125);
  // Game time is 2.0 s when both are loaded, so each runs at once at eighth 16. Then b alone
  // repeats at 24; an "a@24" would mean that the replaced call lived on.
  EXPECT_EQ(calls, (std::vector<std::string>{"a@16", "b@16", "b@24"}));
}

TEST_F(DeferredCallRunnerTest, DelayedAndRepeatingNamesAreSeparate) {
  runner->LoadDelayedAction("same", Note("delayed"), 0.25f);
  runner->LoadRepeatingAction("same", Note("repeat"), 1.0f);
  runner->CancelRepeatingAction("same");  // leaves the delayed call
  RunUntil(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"repeat@0", "delayed@2"}));

  calls.clear();
  runner->LoadDelayedAction("same", Note("delayed"), 0.25f);
  runner->LoadRepeatingAction("same", Note("repeat"), 0.25f);
  runner->CancelAction("same");  // leaves the repeating call
  RunUntil(1.0);
  // Starts at 0.5 s, eighth 4, and repeats every two eighths. The delayed call would have fired at
  // 6.
  EXPECT_EQ(calls, (std::vector<std::string>{"repeat@4", "repeat@6", "repeat@8"}));
}

TEST_F(DeferredCallRunnerTest, ActionRestartingItsOwnNameStaysCancellable) {
  int fired = 0;
  std::function<void()> again = [&] {
    ++fired;
    // Records the name again while the call of that name is still finishing. The clean-up after
    // the action must not erase this new entry, or the loop could no longer be cancelled.
    runner->LoadDelayedAction("loop", again, 0.25f);
  };
  runner->LoadDelayedAction("loop", again, 0.25f);
  // One frame past the first firing at 0.25 s and before the second at 0.5 s, so exactly one call
  // is pending.
  RunUntil(0.375);
  EXPECT_EQ(fired, 1);
  ASSERT_TRUE(runner->runningCallDictionary().contains("loop"));
  runner->CancelAction("loop");
  RunUntil(2.0);
  EXPECT_EQ(fired, 1);
}

TEST_F(DeferredCallRunnerTest, DeactivatingTheRunnerStopsEveryCall) {
  runner->LoadDelayedAction("named", Note("named"), 0.2f);
  runner->LoadDelayedAction(Note("unnamed"), 0.2f);
  runner->LoadRepeatingAction("rep", Note("rep"), 0.2f);
  // The repeating call has already run once while being loaded; drop that entry so that later ones
  // stand out.
  calls.clear();
  runner->Owner()->SetActive(false);
  RunUntil(1.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
  // Stale names stay and are replaced by the next call of that name.
  runner->Owner()->SetActive(true);
  runner->LoadDelayedAction("named", Note("again"), 0.25f);
  RunUntil(1.5);
  // Reactivated at 1.0 s, so the new call is due at 1.25 s, eighth 10. The calls stopped earlier
  // do not resume.
  EXPECT_EQ(calls, (std::vector<std::string>{"again@10"}));
}

}  // namespace
}  // namespace kitout
