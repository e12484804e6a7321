// Input edges and axes, the seeded random source, and multicast delegates.
#include <gtest/gtest.h>

#include <stdexcept>

#include <set>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

using InputTest = test::EngineFixture;

// Every change to the input data is followed by a Step before Input is queried, so each
// expectation reads the state as of a frame. The press shows as down in the first frame after it
// and only as held in the next. LeftArrow and D feed one axis: left alone gives -1, both give -1 +
// 1 = 0, and D alone after the release gives 1.
TEST_F(InputTest, KeysGoDownHeldAndUpAcrossFrames) {
  InputState& in = engine().InputData();
  in.SetKey(KeyCode::LeftArrow, true);
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  Step(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  in.SetKey(KeyCode::D, true);
  Step(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);  // both ways at once cancel out
  in.SetKey(KeyCode::LeftArrow, false);
  Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // An axis name that is not known reads as zero, the same as an axis at rest.
  EXPECT_EQ(Input::GetAxisRaw("Unknown"), 0.0f);

  in.SetMouseButton(0, true);
  in.SetPointerPosition({12, 34});
  in.SetTouches({Touch{1, {5, 6}, {0, 0}, TouchPhase::Began}});
  Step(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(12, 34));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads a default touch
}

using RandomTest = test::EngineFixture;

TEST_F(RandomTest, RangesAndDeterminism) {
  Random::InitState(42);
  std::set<int> seen;
  // With 20000 draws, each of the three possible integers is practically certain to turn up, which
  // the size of the set checks after the loop. The same loop samples the float range, where both
  // ends are allowed, unlike the integer overload.
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // upper bound excluded
    seen.insert(v);
    const float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    const glm::vec3 s = Random::OnUnitSphere();
    ASSERT_NEAR(glm::length(s), 1.0f, 1e-4f);
    // The small slack allows for float rounding in the length of a point that lies right at the
    // rim.
    ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-5f);
    ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-5f);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty or reversed integer range returns its first argument, so both calls give 5.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // Seeding again with the same number has to replay the same sequence. The first ten values are
  // kept and compared one by one after the second InitState.
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000000));
  Random::InitState(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000000), first[static_cast<size_t>(i)]);
}

// Writes its tag and the value to a vector it does not own, so the vector must outlive the
// listener. Tag "a" called with 1 appends "a1", which lets one vector show both who ran and in
// which order.
struct Listener {
  std::vector<std::string>* out;
  std::string tag;
  void On(int v) { out->push_back(tag + std::to_string(v)); }
};

TEST(DelegateTest, AddRemoveAndChangesDuringDispatch) {
  std::vector<std::string> out;
  Delegate<void(int)> d;
  Listener a{&out, "a"}, b{&out, "b"};
  d.Add(&a, &Listener::On);
  // A lambda has no object and method to be matched by, so the returned id is kept for removing it
  // later.
  const ListenerId plain = d.Add([&](int v) { out.push_back("f" + std::to_string(v)); });
  d.Add(&b, &Listener::On);
  d.Invoke(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "f1", "b1"}));
  out.clear();

  EXPECT_TRUE(d.Remove(&a, &Listener::On));  // a freshly built binding matches
  // The binding is already gone, so a second removal reports false and changes nothing.
  EXPECT_FALSE(d.Remove(&a, &Listener::On));
  EXPECT_TRUE(d.Remove(plain));
  d.Invoke(2);
  EXPECT_EQ(out, (std::vector<std::string>{"b2"}));
  out.clear();

  // During a dispatch: a removed later listener does not run, an added one runs from the next dispatch.
  Delegate<void(int)> e;
  Listener late{&out, "late"};
  // This listener changes the delegate that is calling it. On Invoke(3) it removes the listener
  // after it and appends a new one, and neither may run in that dispatch, so only "first3" is
  // written.
  e.Add([&](int v) {
    out.push_back("first" + std::to_string(v));
    e.Remove(&late, &Listener::On);
    e.Add([&](int w) { out.push_back("added" + std::to_string(w)); });
  });
  e.Add(&late, &Listener::On);
  e.Invoke(3);
  EXPECT_EQ(out, (std::vector<std::string>{"first3"}));
  // Two remain: the first listener and the one it added.
  EXPECT_EQ(e.Count(), 2u);
  out.clear();
  e.Invoke(4);
  // The second dispatch adds yet another listener, which again has to wait, so "added4" appears
  // once and not twice.
  EXPECT_EQ(out, (std::vector<std::string>{"first4", "added4"}));
}

}  // namespace
}  // namespace kitout

namespace kitout {
namespace {

int g_classLevelCounter = 0;
void ResetClassLevelCounter() { g_classLevelCounter = 0; }

TEST(LogConsoleTest, AScopedSettingPutsBackWhateverTheConsoleWasAlsoOnAnException) {
  const ScopedLogConsole outer(Log::ConsoleEnabled());  // this test leaves the state as it found it
  // All four pairs of earlier and scoped state are tried, so a scope that restored a fixed value
  // would fail in some of them.
  for (bool before : {false, true}) {
    for (bool inside : {false, true}) {
      Log::SetConsoleEnabled(before);
      {
        const ScopedLogConsole scope(inside);
        EXPECT_EQ(Log::ConsoleEnabled(), inside);
        {
          // The nested scope must return to the value of the scope around it, not to the one set
          // before both.
          const ScopedLogConsole nested(!inside);
          EXPECT_EQ(Log::ConsoleEnabled(), !inside);
        }
        EXPECT_EQ(Log::ConsoleEnabled(), inside);
      }
      EXPECT_EQ(Log::ConsoleEnabled(), before) << before << inside;
      try {
        const ScopedLogConsole scope(inside);
        // Unwinding destroys the scope before the handler is entered, so the earlier state is back
        // once the catch has finished.
        throw std::runtime_error("leaving early");
      } catch (const std::runtime_error&) {
      }
      EXPECT_EQ(Log::ConsoleEnabled(), before) << before << inside;
    }
  }
}

TEST(RunStateTest, ANewEngineResetsClassLevelStateThroughItsHooks) {
  Log::SetConsoleEnabled(false);
  Engine::AddRunStartHook(&ResetClassLevelCounter);
  Engine::AddRunStartHook(&ResetClassLevelCounter);  // added once only
  uint64_t firstRun;
  {
    // The inner block ends the first engine before the second is built. The counter is left at 5,
    // so the 0 read later can only come from the hook run for the second engine.
    Engine first;
    firstRun = Engine::RunId();
    g_classLevelCounter = 5;
  }
  Engine second;
  EXPECT_EQ(g_classLevelCounter, 0);
  EXPECT_GT(Engine::RunId(), firstRun);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace kitout
