// Order of component hooks through creation, activation, enabling, frames and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

// Shared by all probes, so the order of hooks across objects is kept in one list.
std::vector<std::string> g_trace;

class Probe : public Component {
 public:
  // Hooks that run before a test sets its own label are recorded under this default.
  std::string label = "p";
  int setBeforeAwake = 0;
  // Starts at -1 so that "Awake never ran" differs from "Awake saw the default 0".
  int seenInAwake = -1;

 protected:
  void Awake() override {
    seenInAwake = setBeforeAwake;
    g_trace.push_back(label + ".Awake");
  }
  void OnEnable() override { g_trace.push_back(label + ".OnEnable"); }
  void Start() override { g_trace.push_back(label + ".Start"); }
  void FixedUpdate() override { g_trace.push_back(label + ".FixedUpdate"); }
  void Update() override { g_trace.push_back(label + ".Update"); }
  void LateUpdate() override { g_trace.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_trace.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_trace.push_back(label + ".OnDestroy"); }
  void OnApplicationQuit() override { g_trace.push_back(label + ".OnApplicationQuit"); }
};

// Only Update: must never appear in the fixed or late lists.
class UpdateOnly : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class LifecycleTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_trace.clear();
    // One fixed step per frame keeps the traces short: fixed step = frame length.
    Time::SetFixedDeltaTime(0.02f);
  }
  // Returns the trace and empties it, so each check covers only what happened since the last one.
  std::vector<std::string> Take() { return std::exchange(g_trace, {}); }
  using V = std::vector<std::string>;
};

// On an active object Awake and OnEnable run inside AddComponent, before the label is set, and are
// recorded as "p". On an inactive object or inside a construction batch they run later and carry
// the label.
Probe* AddProbe(SceneObject* o, const std::string& label) {
  auto* p = o->AddComponent<Probe>();
  p->label = label;
  return p;
}

TEST_F(LifecycleTest, HookOrderThroughAFrameAndDestruction) {
  SceneObject* o = SceneObject::Create("o");
  Probe* p = o->AddComponent<Probe>();  // label set after Awake: the trace shows the default "p"
  EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable"}));
  p->label = "a";
  // Start waits for the first frame and comes before that frame's fixed step.
  engine().Step(0.02f);
  EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  engine().Step(0.02f);
  EXPECT_EQ(Take(), (V{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  // The Ref stays valid after Destroy and turns empty only when the deferred work is flushed.
  Ref<Probe> ref = p;
  Object::Destroy(o);
  EXPECT_EQ(Take(), V{});  // deferred, also between frames
  EXPECT_TRUE(ref);
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TransitionsTable) {
  struct Case {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    V onAdd;          // hooks when the component is added
    V onActivate;     // then: object SetActive(true) and component SetEnabled(true)
  };
  const Case cases[] = {
      {"active+enabled", true, true, {"c.Awake", "c.OnEnable"}, {}},
      {"active+disabled", true, false, {"c.Awake"}, {"c.OnEnable"}},
      {"inactive+enabled", false, true, {}, {"c.Awake", "c.OnEnable"}},
      {"inactive+disabled", false, false, {}, {"c.Awake", "c.OnEnable"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneObject* o = SceneObject::Create(k.name);
    o->SetActive(k.objectActive);
    Probe* p;
    {
      // Set the label and enabled flag before Awake, as a loader does.
      Engine::ConstructionBatch batch(engine());
      // The batch holds Awake back until the closing brace, so the label and the flag are in place
      // when it runs.
      p = o->AddComponent<Probe>();
      p->label = "c";
      p->SetEnabled(k.componentEnabled);
    }
    EXPECT_EQ(Take(), k.onAdd);
    // Whichever of the two was already set adds no hooks. For an object that is active with a
    // disabled component, only OnEnable is left to run.
    o->SetActive(true);
    p->SetEnabled(true);
    EXPECT_EQ(Take(), k.onActivate);
    engine().Step(0.02f);
    EXPECT_EQ(Take(), (V{"c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
    o->SetActive(false);
    // Activation changes call their hooks at once, without waiting for a frame or a flush.
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
    engine().Step(0.02f);
    EXPECT_EQ(Take(), V{});
    o->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.OnEnable"}));  // no second Awake or Start
    Object::Destroy(o);
    engine().FlushDeferred();
    // Throws away the destruction hooks so that the next case starts with an empty trace.
    Take();
  }
}

TEST_F(LifecycleTest, HierarchyActivationReachesChildrenAndRespectsActiveSelf) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("child", parent->GetTransform());
  SceneObject* off = SceneObject::Create("off", parent->GetTransform());
  off->SetActive(false);
  AddProbe(parent, "P");
  AddProbe(child, "C");
  AddProbe(off, "O");
  EXPECT_EQ(Take(), V{});
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  // "off" has its own flag cleared, so activating the parent does not wake its probe.
  EXPECT_EQ(Take(), (V{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_FALSE(off->ActiveInHierarchy());
  // Moving an object under an inactive parent disables it.
  SceneObject* dark = SceneObject::Create("dark");
  dark->SetActive(false);
  child->GetTransform()->SetParent(dark->GetTransform());
  EXPECT_EQ(Take(), (V{"C.OnDisable"}));
  // The child's own flag is untouched; only the state it gets from its parents has changed.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
}

class Spawner : public Component {
 public:
  Probe* spawned = nullptr;

 protected:
  void Update() override {
    // Spawns once, so the second frame shows the new object alone.
    if (spawned) return;
    g_trace.push_back("spawner.Update");
    spawned = AddProbe(SceneObject::Create("late"), "L");
    g_trace.push_back("spawner.Update.end");
  }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  SceneObject::Create("s")->AddComponent<Spawner>();
  engine().Step(0.02f);
  // Awake and OnEnable run in the middle of the spawner's Update, but the new object gets no
  // LateUpdate in this frame. Start and all its phases wait for the next one.
  EXPECT_EQ(Take(), (V{"spawner.Update", "p.Awake", "p.OnEnable", "spawner.Update.end"}));
  engine().Step(0.02f);
  EXPECT_EQ(Take(), (V{"L.Start", "L.FixedUpdate", "L.Update", "L.LateUpdate"}));
}

class SelfDestroyer : public Component {
 public:
  // A Ref instead of a pointer, so the test can ask after the frame whether the object is gone.
  Ref<SceneObject> victim;

 protected:
  void Update() override {
    g_trace.push_back("destroyer.Update");
    Object::Destroy(victim.Get());
  }
};

TEST_F(LifecycleTest, DestroyInsideAFrameIsDeferredToItsEndAndTakesChildren) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent->GetTransform());
  AddProbe(parent, "P");
  AddProbe(child, "C");
  auto* d = SceneObject::Create("d")->AddComponent<SelfDestroyer>();
  d->victim = parent;
  engine().Step(0.02f);  // Start of all three, then Update: the victims still update this frame
  const V trace = Take();
  // The victims still get their LateUpdate. Then the whole tree is disabled before the first
  // OnDestroy, parent before child in both passes.
  const V expectedTail = {"P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"};
  // Without this guard the subtraction below could step in front of the beginning of the trace.
  ASSERT_GE(trace.size(), expectedTail.size());
  EXPECT_EQ(V(trace.end() - static_cast<std::ptrdiff_t>(expectedTail.size()), trace.end()), expectedTail);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "destroyer.Update"), trace.end());
  // The destroyer's own object is the one left.
  EXPECT_EQ(engine().SceneObjectCount(), 1u);
  EXPECT_FALSE(Ref<SceneObject>(d->victim));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObjectAndCannotRemoveTheTransform) {
  SceneObject* o = SceneObject::Create("o");
  Probe* p = AddProbe(o, "A");
  Take();
  Object::Destroy(p);
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  // Refused with a logged error, because an object keeps its Transform for as long as it lives.
  Object::Destroy(o->GetTransform());
  EXPECT_EQ(log().Messages(LogLevel::Error),
            (V{"Destroying the Transform component is not allowed; destroy its object instead."}));
  EXPECT_NE(o->GetTransform(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  SceneObject* o = SceneObject::Create("o");
  Ref<SceneObject> ref = o;
  Object::Destroy(o, 0.1f);
  Step(5, 0.02f);  // 0.10 s: due at the end of the fifth frame
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, OnlyOverriddenPhasesAreCalledAndQuitReachesEveryone) {
  auto* u = SceneObject::Create("u")->AddComponent<UpdateOnly>();
  AddProbe(SceneObject::Create("p"), "A");
  Step(3, 0.02f);
  EXPECT_EQ(u->updates, 3);
  Take();
  // Quit calls the hooks straight away, with no step needed.
  engine().Quit();
  EXPECT_EQ(Take(), (V{"A.OnApplicationQuit"}));
  engine().Step(0.02f);  // a quit run does not step
  // Still 3 from the steps before the quit, which shows that the last step did nothing.
  EXPECT_EQ(u->updates, 3);
}

TEST_F(LifecycleTest, ConstructionBatchSetsFieldsBeforeAnyAwake) {
  Probe* a;
  Probe* b;
  {
    Engine::ConstructionBatch batch(engine());
    SceneObject* root = SceneObject::Create("root");
    a = AddProbe(root, "A");
    b = AddProbe(SceneObject::Create("kid", root->GetTransform()), "B");
    a->setBeforeAwake = 7;
    b->setBeforeAwake = 8;
    // Nothing has woken yet, although both objects are active.
    EXPECT_EQ(Take(), V{});
  }
  // When the batch closes, A finishes both of its hooks before B begins, and both now carry their
  // labels.
  EXPECT_EQ(Take(), (V{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  EXPECT_EQ(a->seenInAwake, 7);
  EXPECT_EQ(b->seenInAwake, 8);
}

TEST_F(LifecycleTest, RefOfAFreedObjectNeverResolvesToANewOne) {
  Ref<SceneObject> old = SceneObject::Create("old");
  Object::Destroy(old.Get());
  engine().FlushDeferred();
  SceneObject* fresh = SceneObject::Create("fresh");  // may reuse the table slot
  // Stays empty even if the new object took over the slot of the old one.
  EXPECT_FALSE(old);
  EXPECT_EQ(Ref<SceneObject>(fresh).Get(), fresh);
  Ref<SceneObject> kept = fresh;
  // The old engine is gone before the new one is made, and a Ref from the ended run must not
  // resolve in the next.
  m_engine.reset();  // the run ends
  m_engine = std::make_unique<Engine>();
  EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace kitout
