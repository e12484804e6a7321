/*
 * Exercises callback lists and SendMessage through Probe components that record what reached them.
 * A list runs its persistent entries, which name a target, component and method, and then its
 * run-time listeners, passing both the invocation's argument. Destroyed targets and owners are
 * tested after a Step, so the destruction has taken effect before the next Invoke. SendMessage
 * instead looks up the method on the components of one object and returns how many it called.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/data/SendMessage.h"

namespace kitout::test {
namespace {

class CallbackListTest : public ContentFixture {};

TEST_F(CallbackListTest, PersistentEntriesRunFirstThenRunTimeListeners) {
  SceneObject* o = SceneObject::Create("O");
  Probe* p = o->AddComponent<Probe>();
  CallbackList<int32_t> list;
  list.AddPersistentCall({o, "Probe", "Add", std::nullopt});      // receives the invocation's argument
  list.AddPersistentCall({o, "Probe", "Add", Value(100)});        // constant argument
  list.AddPersistentCall({o, "Probe", "Hit", std::nullopt});      // no argument
  list.AddListener([&](int32_t n) { p->calls.push_back("listener " + std::to_string(n)); });
  list.Invoke(3);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"Add 3", "Add 100", "Hit", "listener 3"}));

  list.RemoveAllListeners();
  p->calls.clear();
  list.Invoke(1);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"Add 1", "Add 100", "Hit"}));
  EXPECT_EQ(list.PersistentCount(), 3u);
  EXPECT_EQ(list.ListenerCount(), 0u);
}

TEST_F(CallbackListTest, ListenersChangedDuringInvokeAndGoneTargets) {
  SceneObject* o = SceneObject::Create("O");
  Probe* p = o->AddComponent<Probe>();
  SceneObject* gone = SceneObject::Create("Gone");
  gone->AddComponent<Probe>();
  CallbackList<> list;
  list.AddPersistentCall({gone, "Probe", "Hit", std::nullopt});
  int late = 0;
  ListenerId first = 0;
  // The id exists only once AddListener returns, so the closure captures the variable by reference
  // and reads it when invoked.
  first = list.AddListener([&] {
    // The listener removes itself while running and still uses its captures afterwards, so the
    // list has to keep the callable alive until it returns.
    list.RemoveListener(first);
    list.AddListener([&] { ++late; });
  });
  Object::Destroy(gone);
  Step();
  list.Invoke();
  EXPECT_EQ(late, 0) << "a listener added during a dispatch runs from the next one";
  list.Invoke();
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(Errors().empty()) << "a destroyed target is skipped silently";

  list.AddPersistentCall({o, "Probe", "Jump", std::nullopt});
  // Both bad entries are reported by the same Invoke: the first failure does not stop the second.
  list.AddPersistentCall({o, "OtherProbe", "Hit", std::nullopt});
  list.Invoke();
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Callback method 'Jump' not found on Probe", "Callback target has no OtherProbe"}));
  EXPECT_EQ(p->hits, 0);
}

TEST_F(CallbackListTest, RunTimeListenersOfFreedComponentsAreSkippedAndDropped) {
  // A button's click list: one component adds its method, another a closure over itself; both are
  // freed without removing their listeners.
  Probe* kept = SceneObject::Create("Kept")->AddComponent<Probe>();
  Probe* method = SceneObject::Create("Method")->AddComponent<Probe>();
  Probe* closure = SceneObject::Create("Closure")->AddComponent<Probe>();
  CallbackList<> onClick;
  onClick.AddListener(method, &Probe::Hit);
  // The component passed first ties the closure to its lifetime; the captured raw pointer alone
  // would tell the list nothing.
  onClick.AddListener(closure, [closure] { closure->Hit(); });
  onClick.AddListener(kept, &Probe::Hit);
  Object::Destroy(method->Owner());
  // Destroys just the component, while the line above destroys a whole object.
  Object::Destroy(closure);
  Step();
  onClick.Invoke();
  EXPECT_EQ(kept->hits, 1);
  EXPECT_EQ(onClick.ListenerCount(), 1u);
}

TEST_F(CallbackListTest, MessagesReachEveryComponentWithTheMethod) {
  SceneObject* o = SceneObject::Create("O");
  Probe* p = o->AddComponent<Probe>();
  OtherProbe* q = o->AddComponent<OtherProbe>();
  o->AddComponent<Unregistered>();
  p->SetEnabled(false);  // disabled components still receive messages
  EXPECT_EQ(SendMessage(o, "Hit"), 2);
  EXPECT_EQ(p->hits, 1);
  EXPECT_EQ(q->hits, 1);
  EXPECT_EQ(SendMessage(o, "Add", Value(3)), 1);
  EXPECT_EQ(p->added, 3);
  EXPECT_EQ(SendMessage(o, "Add", Value("x")), 0) << "an argument of the wrong type calls nothing";
  EXPECT_EQ(SendMessage(o, "Nope"), 0);
  // Unlike a disabled component, an inactive object receives nothing.
  o->SetActive(false);
  EXPECT_EQ(SendMessage(o, "Hit"), 0);
  EXPECT_EQ(p->hits, 1);
}

}  // namespace
}  // namespace kitout::test
