// The frame loop: the order of phases and system hooks, systems added while a hook runs, frame
// callbacks, and scenes kept after an unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

using Trace = std::vector<std::string>;

// The hooks use trace without a check, so it must be set before the first step.
class PhaseProbe final : public Component {
 public:
  Trace* trace = nullptr;

 protected:
  void FixedUpdate() override { trace->push_back("FixedUpdate"); }
  void Update() override { trace->push_back("Update"); }
  void LateUpdate() override { trace->push_back("LateUpdate"); }
  void PostLateUpdate() override { trace->push_back("PostLateUpdate"); }
};

// Records every hook under its own name.
class HookProbe : public EngineSystem {
 public:
  // The trace is borrowed, not owned, and must outlive the system because Shutdown writes to it as
  // well.
  HookProbe(Trace* trace, std::string name, int32_t order) : m_trace(trace), m_name(std::move(name)), m_order(order) {}
  int32_t Order() const override { return m_order; }
  void FeedInput(InputState&) override { Note("FeedInput"); }
  void BeginFrame() override { Note("BeginFrame"); }
  void FixedStep(float) override { Note("FixedStep"); }
  void AfterUpdate() override { Note("AfterUpdate"); }
  void AfterLateUpdate() override { Note("AfterLateUpdate"); }
  void Render() override { Note("Render"); }
  void EndFrame() override { Note("EndFrame"); }
  void Shutdown() override { Note("Shutdown"); }

 protected:
  // Entries look like "ui-a.BeginFrame"; the tests cut at the dot to get the system's name back.
  void Note(const char* hook) { m_trace->push_back(m_name + "." + hook); }

 private:
  Trace* m_trace;
  std::string m_name;
  int32_t m_order;
};

class FrameLoopTest : public EngineFixture {
 protected:
  Trace trace;  // outlives the engine (torn down first), whose systems write into it until Shutdown
};

TEST_F(FrameLoopTest, OneFrameRunsEveryPhaseAndHookInTheDocumentedOrder) {
  engine().AddSystem<HookProbe>(&trace, "S", SystemOrder::Default);
  // Setting trace after AddComponent is early enough, since the probe overrides neither Awake nor
  // OnEnable.
  SceneObject::Create("probe")->AddComponent<PhaseProbe>()->trace = &trace;
  // By the time a frame callback runs the frame counts as closed, so InFrame must be false.
  engine().AddFrameCallback([&](Engine& e) {
    EXPECT_FALSE(e.InFrame());
    trace.push_back("FrameCallback");
  });
  // A frame exactly one fixed delta long gives one fixed step, so each fixed entry appears once.
  Step(1, engine().TimeData().fixedDeltaTime);
  // Within each stage the components run first and the system hook follows.
  const Trace expected = {"S.FeedInput",    "S.BeginFrame",     "FixedUpdate",     "S.FixedStep",
                          "Update",         "S.AfterUpdate",    "LateUpdate",      "S.AfterLateUpdate",
                          "PostLateUpdate", "S.Render",         "S.EndFrame",      "FrameCallback"};
  EXPECT_EQ(trace, expected);
}

TEST_F(FrameLoopTest, SystemsRunByOrderWhateverOrderTheyWereAddedIn) {
  engine().AddSystem<HookProbe>(&trace, "storage", SystemOrder::Storage);
  engine().AddSystem<HookProbe>(&trace, "input", SystemOrder::Input);
  engine().AddSystem<HookProbe>(&trace, "ui-a", SystemOrder::Ui);
  engine().AddSystem<HookProbe>(&trace, "tween", SystemOrder::Tween);
  engine().AddSystem<HookProbe>(&trace, "ui-b", SystemOrder::Ui);  // equal orders: in the order added
  Step();
  Trace begin;
  // One hook is enough to read the order, so the other entries are filtered out.
  for (const std::string& s : trace)
    if (s.ends_with(".BeginFrame")) begin.push_back(s.substr(0, s.find('.')));
  EXPECT_EQ(begin, (Trace{"input", "tween", "ui-a", "ui-b", "storage"}));
}

// Adds another system from inside one of its hooks, the first time that hook runs.
class Spawner final : public HookProbe {
 public:
  // Keeps its own trace pointer because the one in HookProbe is private.
  Spawner(Trace* trace, int32_t order, std::string hook, int32_t childOrder)
      : HookProbe(trace, "spawner", order), m_trace(trace), m_hook(std::move(hook)), m_childOrder(childOrder) {}
  void BeginFrame() override { Maybe("BeginFrame"); }
  void AfterUpdate() override { Maybe("AfterUpdate"); }
  void EndFrame() override { Maybe("EndFrame"); }

 private:
  // Notes the hook before adding the child, so the spawner's entry always precedes the child's.
  void Maybe(const char* hook) {
    Note(hook);
    // Compares text, as m_hook is a std::string, so the hook names need not be the same pointer.
    if (m_done || m_hook != hook) return;
    m_done = true;
    // The engine is in the middle of calling its systems here, so the list grows during the walk.
    Engine::Current()->AddSystem<HookProbe>(m_trace, "child", m_childOrder);
  }
  Trace* m_trace;
  std::string m_hook;
  int32_t m_childOrder;
  bool m_done = false;
};

TEST_F(FrameLoopTest, ASystemAddedDuringAHookRunsThatHookOnceAndNoOtherIsSkippedOrRepeated) {
  struct Case {
    const char* hook;
    int32_t childOrder;  // before or after the spawner
  };
  const Case cases[] = {
      {"BeginFrame", SystemOrder::Input}, {"BeginFrame", SystemOrder::Storage},
      {"AfterUpdate", SystemOrder::Input}, {"AfterUpdate", SystemOrder::Storage},
      {"EndFrame", SystemOrder::Input},   {"EndFrame", SystemOrder::Storage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + " order " + std::to_string(c.childOrder));
    // The old engine goes first: its Shutdown hooks still write to the trace, which is why the
    // trace is cleared only afterwards.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    trace.clear();
    // "low" and "high" lie outside both child orders. A child that sorts before the spawner shifts
    // the spawner and "high" along, which would make a plain index walk call the spawner twice;
    // the counts below catch that.
    engine().AddSystem<HookProbe>(&trace, "low", SystemOrder::Input - 1);
    engine().AddSystem<Spawner>(&trace, SystemOrder::Default, c.hook, c.childOrder);
    engine().AddSystem<HookProbe>(&trace, "high", SystemOrder::Storage + 1);
    Step();
    auto count = [&](const std::string& entry) { return std::count(trace.begin(), trace.end(), entry); };
    for (const char* hook : {"BeginFrame", "AfterUpdate", "EndFrame"}) {
      EXPECT_EQ(count(std::string("low.") + hook), 1) << hook;
      EXPECT_EQ(count(std::string("spawner.") + hook), 1) << hook;
      EXPECT_EQ(count(std::string("high.") + hook), 1) << hook;
    }
    // The newcomer gets the hook it was added in, after the systems already there.
    const auto added = std::find(trace.begin(), trace.end(), std::string("child.") + c.hook);
    // Stops here if the child never ran, as the next lines dereference the iterator.
    ASSERT_NE(added, trace.end());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), *added), 1);
    // Holds even for a child ordered before the spawner: in the frame it joins, it still runs
    // after "high".
    EXPECT_LT(std::find(trace.begin(), trace.end(), std::string("high.") + c.hook), added);
    // From the next frame it takes its place by order.
    trace.clear();
    Step();
    Trace begin;
    for (const std::string& s : trace)
      if (s.ends_with(".BeginFrame")) begin.push_back(s.substr(0, s.find('.')));
    // A child with the Input order now moves in front of the spawner, and one with the Storage
    // order stays behind it.
    EXPECT_EQ(begin, c.childOrder < SystemOrder::Default ? (Trace{"low", "child", "spawner", "high"})
                                                         : (Trace{"low", "spawner", "child", "high"}));
  }
}

TEST_F(FrameLoopTest, FrameCallbacksRunAfterEveryFrameAndMayChangeTheListWhileRunning) {
  std::vector<int> calls;
  // Declared before the callbacks that capture them by reference. Zero means "no callback", so it
  // also tells the first one whether the third has been added.
  Engine::FrameCallbackId second = 0, third = 0;
  const auto first = engine().AddFrameCallback([&](Engine&) {
    calls.push_back(1);
    if (!third) third = engine().AddFrameCallback([&](Engine&) { calls.push_back(3); });  // next frame on
  });
  second = engine().AddFrameCallback([&](Engine&) {
    calls.push_back(2);
    // The id is read when the callback runs, by which time the assignment outside has been made.
    EXPECT_TRUE(engine().RemoveFrameCallback(second));  // removes itself
  });
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  // A null callback is refused with the id 0, which no accepted callback gets here.
  EXPECT_EQ(engine().AddFrameCallback(nullptr), 0u);
  Step();
  // The third callback was added during this frame but must not run in it.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  Step();
  // The second frame adds 1 and 3, because the second callback has removed itself.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 3}));
  // Removing an id that is already gone reports false instead of failing.
  EXPECT_FALSE(engine().RemoveFrameCallback(second));
  EXPECT_TRUE(engine().RemoveFrameCallback(first));
  Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 3, 3}));
}

TEST_F(FrameLoopTest, FrameCallbacksRunOnTheRealClockToo) {
  // A high target rate keeps the waiting short, since this test runs in real time.
  engine().TimeData().targetFrameRate = 1000;
  int frames = 0;
  engine().AddFrameCallback([&](Engine& e) {
    // The count already includes the frame just finished, so the first callback sees 1.
    EXPECT_EQ(static_cast<int>(e.TimeData().frameCount), frames + 1);
    ++frames;
  });
  // The predicate says whether to go on; it turns false once three frames have been counted.
  engine().RunRealtime([&] { return frames < 3; });
  EXPECT_EQ(frames, 3);
}

class PostLateJoiner final : public Component {
 public:
  int postLate = 0;

 protected:
  void PostLateUpdate() override { ++postLate; }
};

TEST_F(FrameLoopTest, PostLateUpdateIsOptInAndStopsWithTheComponent) {
  auto* c = SceneObject::Create("c")->AddComponent<PostLateJoiner>();
  Step(2);
  EXPECT_EQ(c->postLate, 2);
  // Disabling stops the calls from the next frame, and enabling resumes them without catching up
  // on the missed one.
  c->SetEnabled(false);
  Step();
  EXPECT_EQ(c->postLate, 2);
  c->SetEnabled(true);
  Step();
  EXPECT_EQ(c->postLate, 3);
  Object::Destroy(c->Owner());
  Step(2);
  // The component is freed by now, so the test counts objects instead of reading through c.
  EXPECT_EQ(engine().SceneObjectCount(), 0u);
}

TEST_F(FrameLoopTest, AnUnloadedSceneStaysReadableAndReportsItIsGone) {
  engine().Scenes().RegisterSceneBuilder("Level", [](Scene&) { SceneObject::Create("thing"); });
  engine().Scenes().RegisterSceneBuilder("Menu", [](Scene&) {});
  engine().Scenes().LoadScene("Level");
  // Scene loads are deferred, so the scene can be found only after this flush.
  engine().FlushDeferred();
  Scene* level = engine().Scenes().FindScene("Level");
  ASSERT_NE(level, nullptr);
  // Kept as a plain number, to check that the handle stops resolving once the scene is gone.
  const int32_t handle = level->Handle();
  EXPECT_EQ(engine().Scenes().FindSceneByHandle(handle), level);
  EXPECT_EQ(level->RootCount(), 1u);

  // The default mode replaces the loaded scenes, so this unloads "Level".
  engine().Scenes().LoadScene("Menu");
  engine().FlushDeferred();
  // The pointer kept from before still reads (no use after free under the sanitizers).
  EXPECT_FALSE(level->IsLoaded());
  EXPECT_EQ(level->Name(), "Level");
  EXPECT_EQ(level->RootCount(), 0u);
  EXPECT_EQ(engine().Scenes().FindSceneByHandle(handle), nullptr);
  // An unloaded scene cannot become active again, and asking for it leaves "Menu" active.
  EXPECT_FALSE(engine().Scenes().SetActiveScene(level));
  engine().Scenes().UnloadScene(level);  // ignored
  engine().FlushDeferred();
  EXPECT_EQ(engine().Scenes().ActiveScene()->Name(), "Menu");
  // Loading the same name again makes a new scene with a new handle.
  engine().Scenes().LoadScene("Level", LoadSceneMode::Additive);
  engine().FlushDeferred();
  Scene* again = engine().Scenes().FindScene("Level");
  ASSERT_NE(again, nullptr);
  // The old Scene is still kept, so the new one cannot share its address and the comparison means
  // something.
  EXPECT_NE(again, level);
  EXPECT_NE(again->Handle(), handle);
  EXPECT_FALSE(level->IsLoaded());
}

}  // namespace
}  // namespace kitout::test
