/*
 * Tests the event bus, which has two separate paths. Raising an event calls the registered
 * listeners at once, in order, while adding a notification queues a payload under its name until
 * someone fetches it. Listener components write what they receive into a journal shared with the
 * fixture, so a test compares order and recipients in one go. Later tests change the listener
 * list, destroy listeners or remove the bus itself, some of it in the middle of a delivery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

// Records every payload it receives, as "name:listener-tag".
class Listener final : public Component {
 public:
  // Points at the fixture's list, which is not owned here; when null, nothing is recorded.
  std::vector<std::string>* journal = nullptr;
  std::string tag = "L";
  std::function<void(const BaseEvent&)> onEvent;  // extra behaviour (re-entrant raises etc.)

  // Records before running the extra behaviour, so a nested raise shows up after the event that
  // caused it.
  void OnEvent(const BaseEvent& e) {
    if (journal) journal->push_back(e.identifier + ":" + tag);
    if (onEvent) onEvent(e);
  }
  // A second handler on the same target, needed to show that a registration is identified by
  // target and method together.
  void OnOther(const BaseEvent& e) {
    if (journal) journal->push_back(e.identifier + ":" + tag + "-other");
  }
};

class EventManagerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    bus = SceneObject::Create("Bus")->AddComponent<EventManager>();
  }
  // Each listener gets a scene object of its own, named after the tag, so destroying one owner
  // leaves the others alone.
  Listener* MakeListener(const std::string& tag) {
    auto* l = SceneObject::Create(tag)->AddComponent<Listener>();
    l->journal = &journal;
    l->tag = tag;
    return l;
  }
  EventManager* bus = nullptr;
  std::vector<std::string> journal;
};

TEST_F(EventManagerTest, DeliversInRegistrationOrderAndRemovesByTargetAndMethod) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  bus->RegisterForEvent<&Listener::OnEvent>("Go", a);
  bus->RegisterForEvent<&Listener::OnEvent>("Go", b);
  // Registrations are not merged: the repeated pair keeps its own place after b, which is why
  // "Go:a" appears twice in the journal.
  bus->RegisterForEvent<&Listener::OnEvent>("Go", a);  // twice: called twice
  bus->RegisterForEvent<&Listener::OnOther>("Go", a);
  bus->RaiseEvent("Go");
  EXPECT_EQ(journal, (std::vector<std::string>{"Go:a", "Go:b", "Go:a", "Go:a-other"}));

  // One unregistration with a freshly built pair removes both entries of it, and nothing else.
  journal.clear();
  // The call is static and names no bus, so it must find the current one by itself.
  EventManager::UnRegisterForEvent<&Listener::OnEvent>("Go", a);
  bus->RaiseEvent("Go");
  EXPECT_EQ(journal, (std::vector<std::string>{"Go:b", "Go:a-other"}));

  // Unknown names and pairs not in the list change nothing.
  EventManager::UnRegisterForEvent<&Listener::OnEvent>("Nobody", b);
  // b is registered with OnEvent, not OnOther, so this pair matches no entry and b must still be
  // called.
  EventManager::UnRegisterForEvent<&Listener::OnOther>("Go", b);
  journal.clear();
  bus->RaiseEvent("Go");
  EXPECT_EQ(journal, (std::vector<std::string>{"Go:b", "Go:a-other"}));
}

TEST_F(EventManagerTest, NamesAreExactAndCaseSensitive) {
  Listener* a = MakeListener("a");
  bus->RegisterForEvent<&Listener::OnEvent>(EventManager::Events::OnAllUiClosed, a);
  // The constant is spelled "Ui" but its text has "UI". Raising the constant's own spelling as
  // text therefore reaches nobody.
  EXPECT_STREQ(EventManager::Events::OnAllUiClosed, "OnAllUIClosed");
  bus->RaiseEvent("OnAllUiClosed");
  bus->RaiseEvent("onallUIClosed");
  EXPECT_TRUE(journal.empty());
  bus->RaiseEvent("OnAllUIClosed");
  EXPECT_EQ(journal, (std::vector<std::string>{"OnAllUIClosed:a"}));
}

TEST_F(EventManagerTest, RaisingWithoutListenersLeavesBothMapsUnchanged) {
  bus->RaiseEvent("Nothing");
  bus->RaiseEvent("Nothing", 3, "n");
  // Looking up a name must not create an entry for it, as operator[] on a standard map would.
  EXPECT_TRUE(bus->eventDictionary().empty());
  EXPECT_TRUE(bus->notificationDictionary().empty());
  // Starts out non-null, so the check below can tell a reset from a pointer left untouched.
  std::shared_ptr<BaseEvent> out = std::make_shared<BaseEvent>("stale");
  EXPECT_FALSE(bus->TryGetPendingNotification("Nothing", out));
  EXPECT_EQ(out, nullptr);  // always reset
}

TEST_F(EventManagerTest, NotificationsQueuePerNameInOrderAndNeverReachListeners) {
  Listener* a = MakeListener("a");
  bus->RegisterForEvent<&Listener::OnEvent>("Q", a);
  bus->AddNotification("Q", 1, "n");
  // Sits between two entries for "Q" to show that the names do not share a queue.
  bus->AddNotification("R");
  bus->AddNotification("Q", std::string("two"), "s");
  // A ready-made payload is filed under its own identifier.
  bus->AddNotification(std::make_shared<BoolEvent>("Q", true, "b"));
  EXPECT_TRUE(journal.empty());

  std::shared_ptr<BaseEvent> e;
  // Each fetch removes the oldest entry for the name, so the payloads come out as 1, "two" and
  // true.
  ASSERT_TRUE(bus->TryGetPendingNotification("Q", e));
  // A cast to a reference throws if the payload has another type, which fails the test, so no
  // separate type check is needed.
  EXPECT_EQ(dynamic_cast<IntEvent&>(*e).argument, 1);
  ASSERT_TRUE(bus->TryGetPendingNotification("Q", e));
  EXPECT_EQ(dynamic_cast<StringEvent&>(*e).argument, "two");
  ASSERT_TRUE(bus->TryGetPendingNotification("Q", e));
  EXPECT_TRUE(dynamic_cast<BoolEvent&>(*e).argument);
  EXPECT_FALSE(bus->TryGetPendingNotification("Q", e));
  EXPECT_EQ(e, nullptr);
  ASSERT_TRUE(bus->TryGetPendingNotification("R", e));
  EXPECT_EQ(e->identifier, "R");

  // A raise never queues.
  bus->RaiseEvent("Q");
  // The raise above went to the listener; had it been queued as well, there would be something to
  // fetch here.
  EXPECT_FALSE(bus->TryGetPendingNotification("Q", e));
}

TEST_F(EventManagerTest, PayloadsCarryArgumentAndItsText) {
  Object* named = SceneObject::Create("Crate");
  // One payload with the key and text it must report as its single parameter.
  struct Case {
    std::shared_ptr<BaseEvent> event;
    std::string key, text;
  };
  const std::vector<Case> cases = {
      {std::make_shared<BoolEvent>("e", true, "X"), "X", "True"},
      {std::make_shared<BoolEvent>("e", false, "X"), "X", "False"},
      {std::make_shared<StringEvent>("e", "Police", "UniformType"), "UniformType", "Police"},
      {std::make_shared<IntEvent>("e", -42, "n"), "n", "-42"},
      {std::make_shared<IntEvent>("e", 2147483647, "n"), "n", "2147483647"},
      {std::make_shared<FloatEvent>("e", 1.5f, "f"), "f", "1.5"},
      {std::make_shared<FloatEvent>("e", 0.1f, "f"), "f", "0.1"},
      {std::make_shared<ObjectEvent>("e", named, "o"), "o", "Crate"},
      {std::make_shared<ObjectEvent>("e", nullptr, "o"), "o", "null"},
  };
  for (const Case& c : cases) {
    const auto& params = c.event->GenericParams();
    ASSERT_EQ(params.size(), 1u) << c.text;
    // The text is the plain form of the value: 0.1f gives "0.1" and not its longer binary
    // expansion, and a null object gives "null" instead of failing.
    EXPECT_EQ(params.at(c.key), c.text);
  }
  EXPECT_TRUE(BaseEvent("plain").GenericParams().empty());
  EXPECT_TRUE(dynamic_cast<BoolEvent&>(*cases[0].event).argument);
}

TEST_F(EventManagerTest, EveryRaiseOverloadDeliversTheMatchingPayload) {
  Listener* a = MakeListener("a");
  std::vector<std::string> seen;
  a->onEvent = [&](const BaseEvent& e) {
    // Identifies the payload by its dynamic type. A plain BaseEvent matches none of the casts and
    // falls through to "base".
    std::string kind = dynamic_cast<const BoolEvent*>(&e)     ? "bool"
                       : dynamic_cast<const StringEvent*>(&e) ? "string"
                       : dynamic_cast<const IntEvent*>(&e)    ? "int"
                       : dynamic_cast<const FloatEvent*>(&e)  ? "float"
                       : dynamic_cast<const ObjectEvent*>(&e) ? "object"
                                                               : "base";
    seen.push_back(kind + "=" + (e.GenericParams().empty() ? "" : e.GenericParams().begin()->second));
  };
  bus->RegisterForEvent<&Listener::OnEvent>("E", a);
  bus->RaiseEvent("E");
  bus->RaiseEvent("E", true, "a");
  // A string literal is a pointer, and C++ prefers turning it into bool over building a
  // std::string. Without an overload for it, this would arrive as "bool=True".
  bus->RaiseEvent("E", "txt", "a");
  bus->RaiseEvent("E", std::string("str"), "a");
  bus->RaiseEvent("E", 7, "a");
  bus->RaiseEvent("E", 2.25f, "a");
  // The text of an object payload is the object's name, here the listener's tag.
  bus->RaiseEvent("E", static_cast<Object*>(a->Owner()), "a");
  EXPECT_EQ(seen, (std::vector<std::string>{"base=", "bool=True", "string=txt", "string=str", "int=7", "float=2.25",
                                            "object=a"}));
}

TEST_F(EventManagerTest, DestroyedListenersAreSkippedAndRemovedDuringDelivery) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  Listener* c = MakeListener("c");
  for (Listener* l : {a, b, c}) bus->RegisterForEvent<&Listener::OnEvent>("Go", l);
  Object::Destroy(b->Owner());
  Step();  // freed at the end of the frame, never unregistered
  bus->RaiseEvent("Go");
  EXPECT_EQ(journal, (std::vector<std::string>{"Go:a", "Go:c"}));
  // Three were registered and two are left: the raise not only skipped the dead entry but dropped
  // it from the list.
  EXPECT_EQ(bus->eventDictionary().at("Go").Count(), 2u);
}

TEST_F(EventManagerTest, ListenersFreedDuringADispatchAreNotCalled) {
  // b lives in a scene that a's handler unloads at once (a flushed load between frames).
  bus->Owner()->DontDestroyOnLoad();
  Listener* a = MakeListener("a");
  // a must outlive the scene change, because its own handler is still running when the scene is
  // unloaded.
  a->Owner()->DontDestroyOnLoad();
  Listener* b = nullptr;
  // Creating b inside the builder makes it part of "Level". The variable is set when the load
  // happens, not when the builder is registered.
  engine().Scenes().RegisterSceneBuilder("Level", [&](Scene&) { b = MakeListener("b"); });
  engine().Scenes().RegisterSceneBuilder("Empty", [](Scene&) {});
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  // LoadScene only requests the change; the flush carries it out now, so b exists afterwards.
  engine().FlushDeferred();
  ASSERT_NE(b, nullptr);
  // Frees b while its entry is still ahead in the running delivery. The bus must check each target
  // just before calling it, not once at the start.
  a->onEvent = [&](const BaseEvent&) {
    engine().Scenes().LoadScene("Empty");
    engine().FlushDeferred();
  };
  bus->RegisterForEvent<&Listener::OnEvent>("Go", a);
  bus->RegisterForEvent<&Listener::OnEvent>("Go", b);
  bus->RaiseEvent("Go");
  EXPECT_EQ(journal, (std::vector<std::string>{"Go:a"}));
  // The entry for b has gone by the end of this same raise.
  EXPECT_EQ(bus->eventDictionary().at("Go").Count(), 1u);
}

TEST_F(EventManagerTest, DeliveryIsReentrantAndListChangesDuringDispatchAreSafe) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  Listener* c = MakeListener("c");
  Listener* late = MakeListener("late");
  // a raises a nested event and removes b; b must not run afterwards; c registers `late`, which
  // first runs on the next raise.
  a->onEvent = [&](const BaseEvent& e) {
    // Keeps a's reaction to the outer event alone, so it could not nest further even if a received
    // "Inner".
    if (e.identifier != "Outer") return;
    bus->RaiseEvent("Inner");
    EventManager::UnRegisterForEvent<&Listener::OnEvent>("Outer", b);
  };
  c->onEvent = [&](const BaseEvent& e) {
    // c also hears "Inner"; without this test it would register `late` twice.
    if (e.identifier == "Outer") bus->RegisterForEvent<&Listener::OnEvent>("Outer", late);
  };
  bus->RegisterForEvent<&Listener::OnEvent>("Outer", a);
  bus->RegisterForEvent<&Listener::OnEvent>("Outer", b);
  bus->RegisterForEvent<&Listener::OnEvent>("Outer", c);
  bus->RegisterForEvent<&Listener::OnEvent>("Inner", c);
  bus->RaiseEvent("Outer");
  // a is recorded first, then its nested raise reaches c, then the outer delivery goes on. b is
  // gone by then, and `late` joined too late for this round.
  EXPECT_EQ(journal, (std::vector<std::string>{"Outer:a", "Inner:c", "Outer:c"}));
  journal.clear();
  // Switches the reactions off, so the second raise shows the list as the first one left it.
  c->onEvent = nullptr;
  a->onEvent = nullptr;
  bus->RaiseEvent("Outer");
  EXPECT_EQ(journal, (std::vector<std::string>{"Outer:a", "Outer:c", "Outer:late"}));
}

TEST_F(EventManagerTest, UnregisteringAfterTheBusIsGoneDoesNothing) {
  Listener* a = MakeListener("a");
  bus->RegisterForEvent<&Listener::OnEvent>("Go", a);
  EXPECT_EQ(EventManager::Instance(), bus);
  Object::Destroy(bus->Owner());
  Step();
  EXPECT_EQ(EventManager::Instance(), nullptr);
  EventManager::UnRegisterForEvent<&Listener::OnEvent>("Go", a);  // must not crash
  // A new bus in the scene is found afresh and starts empty.
  auto* fresh = SceneObject::Create("Bus2")->AddComponent<EventManager>();
  EXPECT_EQ(EventManager::Instance(), fresh);
  // Registrations live in the bus, so the "Go" entry went away with the old one.
  EXPECT_TRUE(fresh->eventDictionary().empty());
}

}  // namespace
}  // namespace kitout
