// Scene loading (single, additive, kept objects, loads requested during a frame) and find operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

// Component hooks, listeners and Loader append here in call order, so one vector comparison checks
// the order of events across objects, scenes and notifications. It is a global that outlives each
// test, hence the clear in SetUp().
std::vector<std::string> g_log;

class Marker : public Component {
 public:
  std::string id;

 protected:
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Asks for one load from inside a frame. The request is logged after the LoadScene call, so a load
// carried out at once would put "a1.OnDestroy" before "requested B".
class Loader : public Component {
 public:
  std::string sceneToLoad;

 protected:
  void Update() override {
    if (sceneToLoad.empty()) return;
    SceneManager::Current().LoadScene(sceneToLoad);
    g_log.push_back("requested " + sceneToLoad);
    // Clearing the name makes the request a single one; a kept loader goes on updating and would
    // otherwise ask for the scene again in every frame.
    sceneToLoad.clear();
  }
};

void AddMarker(const std::string& objectName, const std::string& id, Transform* parent = nullptr) {
  SceneObject* o = SceneObject::Create(objectName, parent);
  // The id is assigned only after AddComponent returns. Entries such as "a1.Awake" therefore rely
  // on Awake being held back during a scene build until the builder has passed this line.
  o->AddComponent<Marker>()->id = id;
}

class SceneTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_log.clear();
    auto& sm = engine().Scenes();
    sm.RegisterSceneBuilder("A", [](Scene&) {
      AddMarker("a1", "a1");
      AddMarker("a2", "a2");
    });
    sm.RegisterSceneBuilder("B", [](Scene&) { AddMarker("b1", "b1"); });
    // This listener has no owner, so unloading a scene does not drop it. It was added first and
    // logs ahead of listeners that a test adds later.
    sm.sceneLoaded.Add([](Scene* s, LoadSceneMode m) {
      g_log.push_back("loaded " + s->Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
  }
  // Hands over the log and leaves it empty, so an expectation covers only what happened since the
  // previous Take(). Tests also call it to discard setup events.
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
  using V = std::vector<std::string>;
};

TEST_F(SceneTest, SingleLoadReplacesScenesAndNotifiesBeforeStart) {
  ASSERT_TRUE(engine().Scenes().LoadScene("A"));
  EXPECT_EQ(Take(), V{});  // deferred to the end of the next frame, or a flush
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"a1.Awake", "a2.Awake", "loaded A single"}));
  Step(1);
  EXPECT_EQ(Take(), (V{"a1.Start", "a2.Start"}));
  EXPECT_EQ(engine().Scenes().ActiveScene()->Name(), "A");
  engine().Scenes().LoadScene("B");
  engine().FlushDeferred();
  // The old scene is torn down completely before the objects of the new one awake, and the
  // notification follows those Awakes.
  EXPECT_EQ(Take(), (V{"a1.OnDestroy", "a2.OnDestroy", "b1.Awake", "loaded B single"}));
  ASSERT_EQ(engine().Scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(engine().Scenes().ActiveScene()->Name(), "B");
}

TEST_F(SceneTest, AdditiveLoadKeepsScenesAndFindReportsThemInOrder) {
  engine().Scenes().LoadScene("A");
  // Both requests wait for the same flush and are carried out in the order they were made. The
  // additive one leaves A as the active scene.
  engine().Scenes().LoadScene("B", LoadSceneMode::Additive);
  engine().FlushDeferred();
  Take();
  EXPECT_EQ(engine().Scenes().ActiveScene()->Name(), "A");
  std::vector<std::string> ids;
  for (Marker* m : FindObjectsOfType<Marker>()) ids.push_back(m->id);
  EXPECT_EQ(ids, (V{"a1", "a2", "b1"}));
  // Searches pass over inactive objects unless told otherwise: 2 markers remain by default, 3 with
  // the argument true. The inactive a2 still gets its OnDestroy when A unloads.
  SceneObject::Find("a2")->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
  EXPECT_EQ(FindObjectOfType<Marker>()->id, "a1");
  engine().Scenes().UnloadScene(engine().Scenes().FindScene("A"));
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"a1.OnDestroy", "a2.OnDestroy"}));
  EXPECT_EQ(FindObjectOfType<Marker>()->id, "b1");
}

// A component of a scene listens to scene loads and never unsubscribes; the next single load frees
// it before the notification goes out.
class LoadWatcher : public Component {
 public:
  void OnSceneLoaded(Scene* s, LoadSceneMode) { g_log.push_back("watcher saw " + s->Name()); }
};

TEST_F(SceneTest, TheSceneLoadedNotificationSkipsListenersOfUnloadedScenes) {
  auto& sm = engine().Scenes();
  sm.RegisterSceneBuilder("W", [&sm](Scene&) {
    auto* w = SceneObject::Create("watcher")->AddComponent<LoadWatcher>();
    // Subscribing inside the builder is early enough to hear about W itself, because the
    // notification goes out after the build.
    sm.sceneLoaded.Add(w, &LoadWatcher::OnSceneLoaded);
  });
  ASSERT_TRUE(sm.LoadScene("W"));
  engine().FlushDeferred();
  ASSERT_TRUE(sm.LoadScene("B"));
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"loaded W single", "watcher saw W", "b1.Awake", "loaded B single"}));
  // The one listener left is the unowned lambda from SetUp(); the entry of the freed watcher was
  // dropped during the dispatch for B.
  EXPECT_EQ(sm.sceneLoaded.Count(), 1u);
}

TEST_F(SceneTest, TheUnloadingNotificationComesWhileEveryObjectOfTheSceneIsThere) {
  auto& sm = engine().Scenes();
  // The marker count is taken inside the notification and spans all loaded scenes. Unloading B
  // reports a1, a2 and b1, so 3, which shows that b1 was still there; replacing A later reports 2.
  sm.sceneUnloading.Add([](Scene* s) {
    g_log.push_back("unloading " + s->Name() + " with " + std::to_string(FindObjectsOfType<Marker>().size()) +
                    " markers");
  });
  sm.LoadScene("A");
  sm.LoadScene("B", LoadSceneMode::Additive);
  engine().FlushDeferred();
  Take();
  sm.UnloadScene(sm.FindScene("B"));
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"unloading B with 3 markers", "b1.OnDestroy"}));
  sm.LoadScene("B");
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"unloading A with 2 markers", "a1.OnDestroy", "a2.OnDestroy", "b1.Awake", "loaded B single"}));
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoads) {
  engine().Scenes().LoadScene("A");
  engine().FlushDeferred();
  // Moves a1 into the kept scene, which a single load leaves alone. That is why no "a1.OnDestroy"
  // appears below.
  SceneObject::Find("a1")->DontDestroyOnLoad();
  Take();
  engine().Scenes().LoadScene("B");
  engine().FlushDeferred();
  EXPECT_EQ(Take(), (V{"a2.OnDestroy", "b1.Awake", "loaded B single"}));
  ASSERT_NE(SceneObject::Find("a1"), nullptr);
  EXPECT_TRUE(SceneObject::Find("a1")->GetScene()->IsKept());
  std::vector<std::string> ids;
  for (Marker* m : FindObjectsOfType<Marker>()) ids.push_back(m->id);
  EXPECT_EQ(ids, (V{"b1", "a1"}));  // the kept scene comes last
}

TEST_F(SceneTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
  engine().Scenes().LoadScene("A");
  engine().FlushDeferred();
  SceneObject* loaderObject = SceneObject::Create("loader");
  // The loader must outlive the load it asks for, so that the second Step can show that no further
  // request follows.
  loaderObject->DontDestroyOnLoad();
  loaderObject->AddComponent<Loader>()->sceneToLoad = "B";
  Take();
  Step(1);
  // One frame runs Start, then Update with the request, then the load at the end of the frame. b1
  // awakes in that load but gets its Start only in the next frame.
  EXPECT_EQ(Take(), (V{"a1.Start", "a2.Start", "requested B", "a1.OnDestroy", "a2.OnDestroy", "b1.Awake",
                       "loaded B single"}));
  Step(1);
  EXPECT_EQ(Take(), (V{"b1.Start"}));
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnErrorAndNothingUnloads) {
  engine().Scenes().LoadScene("A");
  engine().FlushDeferred();
  Take();
  // The name is checked when the request is made: the false result and the error are there without
  // a flush.
  EXPECT_FALSE(engine().Scenes().LoadScene("Nope"));
  EXPECT_EQ(log().Messages(LogLevel::Error), (V{"Scene 'Nope' couldn't be loaded because no loader knows it."}));
  EXPECT_EQ(engine().Scenes().ActiveScene()->Name(), "A");
  EXPECT_EQ(Take(), V{});
}

TEST_F(SceneTest, FindByNamePathTagAndComponentsInHierarchy) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root->GetTransform());
  SceneObject* b = SceneObject::Create("b", a->GetTransform());
  b->SetTag("Player");
  b->AddComponent<Marker>()->id = "deep";
  // A bare name matches at any depth and a relative path may begin below a root, while a leading
  // slash ties the first part to a root object.
  EXPECT_EQ(SceneObject::Find("b"), b);
  EXPECT_EQ(SceneObject::Find("a/b"), b);
  EXPECT_EQ(SceneObject::Find("/root/a/b"), b);
  EXPECT_EQ(SceneObject::Find("/a/b"), nullptr);  // anchored paths start at a root
  EXPECT_EQ(SceneObject::Find("root/x"), nullptr);
  EXPECT_EQ(root->GetTransform()->Find("a/b"), b->GetTransform());
  EXPECT_EQ(SceneObject::FindWithTag("Player"), b);
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, "deep");
  // The search upwards begins with the object itself, so b finds its own Transform and not that of
  // a.
  EXPECT_EQ(b->GetComponentInParent<Transform>(), b->GetTransform());
  // Switching off a also hides b beneath it. Of the three transforms only the root's is left for a
  // search that skips inactive objects.
  a->SetActive(false);
  EXPECT_EQ(SceneObject::Find("b"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
  EXPECT_EQ(root->GetComponentsInChildren<Transform>(false).size(), 1u);
}

}  // namespace
}  // namespace kitout
