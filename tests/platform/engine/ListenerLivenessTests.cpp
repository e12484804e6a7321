// Listeners bound to engine objects are skipped and dropped once their object is freed (run these
// under the sanitize preset: a call into a freed component is a heap-use-after-free there).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

std::vector<std::string> g_heard;

class Hearer : public Component {
 public:
  std::string tag = "h";
  void Hear(int v) { g_heard.push_back(tag + std::to_string(v)); }
};

// An interface that a component implements: a target bound through it is still known as an object.
class IHear {
 public:
  virtual ~IHear() = default;
  virtual void HearThrough(int v) = 0;
};
class InterfaceHearer : public Component, public IHear {
 public:
  void HearThrough(int v) override { g_heard.push_back("i" + std::to_string(v)); }
};

class ListenerLivenessTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_heard.clear();
  }
  Hearer* MakeHearer(const std::string& tag) {
    auto* h = SceneObject::Create(tag)->AddComponent<Hearer>();
    h->tag = tag;
    return h;
  }
  void Free(Component* c) {
    Object::Destroy(c);
    Step();
  }
  using V = std::vector<std::string>;
};

TEST_F(ListenerLivenessTest, AFreedComponentsMethodIsSkippedAndDropped) {
  Delegate<void(int)> d;
  Hearer* a = MakeHearer("a");
  Hearer* b = MakeHearer("b");
  d.Add(a, &Hearer::Hear);
  d.Add(b, &Hearer::Hear);
  Free(a);
  d.Invoke(1);
  EXPECT_EQ(g_heard, V{"b1"});
  EXPECT_EQ(d.Count(), 1u);
}

TEST_F(ListenerLivenessTest, CallablesBoundToAnOwnerFollowTheOwner) {
  Delegate<void(int)> d;
  Hearer* a = MakeHearer("a");
  Hearer* b = MakeHearer("b");
  d.Add(a, [a](int v) { a->Hear(v * 10); });
  d.Add(b, [b](int v) { b->Hear(v * 10); });
  d.Add([](int v) { g_heard.push_back("free" + std::to_string(v)); });  // no owner: always called
  d.Invoke(1);
  Free(b);
  d.Invoke(2);
  EXPECT_EQ(g_heard, (V{"a10", "b10", "free1", "a20", "free2"}));
  EXPECT_EQ(d.Count(), 2u);
}

TEST_F(ListenerLivenessTest, ATargetReachedThroughAnInterfaceIsStillChecked) {
  Delegate<void(int)> d;
  auto* c = SceneObject::Create("c")->AddComponent<InterfaceHearer>();
  IHear* through = c;
  d.Add(through, &IHear::HearThrough);
  d.Invoke(1);
  Free(c);
  d.Invoke(2);
  EXPECT_EQ(g_heard, V{"i1"});
  EXPECT_TRUE(d.Empty());
}

TEST_F(ListenerLivenessTest, AListenerFreedDuringTheDispatchIsNotCalled) {
  // The first listener unloads the scene of the second one at once (a flushed load between frames).
  Delegate<void(int)> d;
  engine().Scenes().RegisterSceneBuilder("Other", [](Scene&) {});
  Hearer* keeper = MakeHearer("keeper");
  keeper->Owner()->DontDestroyOnLoad();
  Hearer* victim = MakeHearer("victim");
  d.Add(keeper, [&](int v) {
    keeper->Hear(v);
    engine().Scenes().LoadScene("Other");
    engine().FlushDeferred();
  });
  d.Add(victim, &Hearer::Hear);
  d.Invoke(1);
  EXPECT_EQ(g_heard, V{"keeper1"});
  EXPECT_EQ(d.Count(), 1u);
}

TEST_F(ListenerLivenessTest, RemovalByBindingStillWorksAndDestroyingIsNotYetGone) {
  Delegate<void(int)> d;
  Hearer* a = MakeHearer("a");
  d.Add(a, &Hearer::Hear);
  Object::Destroy(a);  // destroyed at the end of the frame: until then it is a live object
  d.Invoke(1);
  EXPECT_TRUE(d.Remove(a, &Hearer::Hear));
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(g_heard, V{"a1"});
}

}  // namespace
}  // namespace kitout
