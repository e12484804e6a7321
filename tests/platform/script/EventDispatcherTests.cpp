// The named-event dispatcher: order and invoker, sameness for unsubscribing, changes during a
// dispatch, nested dispatches and subscribers whose objects are destroyed.
#include <gtest/gtest.h>

#include "platform/script/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Writes down who was called and for whom, as "A<-Door", or "A<-none" when the dispatch came
// without an invoker. OnEvent uses journal unchecked, so it must be set before the first dispatch;
// MakeListener does that.
class Listener : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void OnEvent(SceneObject* invoker) { journal->push_back(Owner()->Name() + "<-" + (invoker ? invoker->Name() : "none")); }
};

class EventDispatcherTest : public EngineFixture {
 protected:
  Listener* MakeListener(const char* name) {
    auto* l = SceneObject::Create(name)->AddComponent<Listener>();
    l->journal = &journal;
    return l;
  }
  EventDispatcher& events() { return *EventDispatcher::Instance(); }
  // Shared by the listeners and the lambdas, so the order of its entries is the order of the
  // calls.
  std::vector<std::string> journal;
};

TEST_F(EventDispatcherTest, EverySubscriberOfTheNameRunsInOrderWithTheInvoker) {
  Listener* a = MakeListener("A");
  Listener* b = MakeListener("B");
  SceneObject* invoker = SceneObject::Create("Door");
  events().Subscribe("open", a, &Listener::OnEvent);
  // A null owner ties the callable to no object, so no object's end removes it.
  events().Subscribe("open", nullptr, [&](SceneObject* who) { journal.push_back(std::string("fn<-") + (who ? who->Name() : "none")); });
  events().Subscribe("open", b, &Listener::OnEvent);
  events().Subscribe("close", a, &Listener::OnEvent);
  events().Dispatch("open", invoker);
  events().Dispatch("open");
  events().Dispatch("nobody-listens", invoker);
  EXPECT_EQ(journal, (std::vector<std::string>{"A<-Door", "fn<-Door", "B<-Door", "A<-none", "fn<-none", "B<-none"}));
  EXPECT_EQ(events().SubscriberCount("open"), 3u);
  EXPECT_EQ(events().SubscriberCount("Open"), 0u) << "names are case-sensitive";
}

TEST_F(EventDispatcherTest, UnsubscribeByObjectAndMethodOrByToken) {
  Listener* a = MakeListener("A");
  Listener* b = MakeListener("B");
  events().Subscribe("e", a, &Listener::OnEvent);
  events().Subscribe("e", b, &Listener::OnEvent);
  // A lambda has no object and method to be found by again, so the returned token is kept to
  // remove it.
  ListenerId fn = events().Subscribe("e", nullptr, [&](SceneObject*) { journal.push_back("fn"); });
  EXPECT_TRUE(events().Unsubscribe("e", a, &Listener::OnEvent)) << "a fresh binding of the same pair is the same subscriber";
  EXPECT_FALSE(events().Unsubscribe("e", a, &Listener::OnEvent));
  EXPECT_FALSE(events().Unsubscribe("other", b, &Listener::OnEvent)) << "the pair is subscribed to another name";
  EXPECT_TRUE(events().Unsubscribe("e", fn));
  EXPECT_FALSE(events().Unsubscribe("e", fn));
  // B alone answers: the failed removal under "other" left its subscription to "e" in place.
  events().Dispatch("e");
  EXPECT_EQ(journal, (std::vector<std::string>{"B<-none"}));
}

TEST_F(EventDispatcherTest, UnsubscribingDuringADispatchSkipsTheRemovedOnesThatWereNotReached) {
  Listener* a = MakeListener("A");
  Listener* c = MakeListener("C");
  // Declared first, because the lambda captures it by reference and the id is known only once
  // Subscribe has returned.
  ListenerId self = 0;
  events().Subscribe("e", a, &Listener::OnEvent);
  self = events().Subscribe("e", nullptr, [&](SceneObject*) {
    journal.push_back("remover");
    events().Unsubscribe("e", self);                  // itself: runs to its end, never again
    events().Unsubscribe("e", c, &Listener::OnEvent);  // one not reached yet: not called in this dispatch
    events().Unsubscribe("e", a, &Listener::OnEvent);  // one already called: gone from the next one
  });
  events().Subscribe("e", c, &Listener::OnEvent);
  // The first dispatch runs A and the remover and skips C; the second finds nobody left and adds
  // no line.
  events().Dispatch("e");
  events().Dispatch("e");
  EXPECT_EQ(journal, (std::vector<std::string>{"A<-none", "remover"}));
  EXPECT_EQ(events().SubscriberCount("e"), 0u);
}

TEST_F(EventDispatcherTest, SubscribingDuringADispatchTakesEffectFromTheNextAndNestedDispatchesRunFully) {
  Listener* late = MakeListener("Late");
  int first = 0;
  events().Subscribe("e", nullptr, [&](SceneObject*) {
    // Keeps the subscription and the nested dispatch to the first call, so the second dispatch
    // shows just what the first one left behind.
    if (first++ == 0) {
      events().Subscribe("e", late, &Listener::OnEvent);
      // The nested dispatch runs to its end before it returns, so "inner" is written before
      // "first".
      events().Dispatch("inner");
    }
    journal.push_back("first");
  });
  events().Subscribe("inner", nullptr, [&](SceneObject*) { journal.push_back("inner"); });
  events().Dispatch("e");
  EXPECT_EQ(journal, (std::vector<std::string>{"inner", "first"}));
  journal.clear();
  events().Dispatch("e");
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "Late<-none"}));
}

TEST_F(EventDispatcherTest, DestroyedSubscribersAreNeverCalled) {
  Listener* bound = MakeListener("Bound");
  Listener* owner = MakeListener("Owner");
  Listener* kept = MakeListener("Kept");
  events().Subscribe("e", bound, &Listener::OnEvent);
  // The callable does not touch its owner, yet it is dropped with it: the owner given here decides
  // how long the subscription lives.
  events().Subscribe("e", owner, [&](SceneObject*) { journal.push_back("owned callable"); });
  events().Subscribe("e", kept, &Listener::OnEvent);
  Object::Destroy(bound->Owner());
  Object::Destroy(owner);  // the component only
  Step();                  // freed at the end of the frame
  events().Dispatch("e");
  EXPECT_EQ(journal, (std::vector<std::string>{"Kept<-none"}));
  // Subscriptions of destroyed owners no longer count either.
  EXPECT_EQ(events().SubscriberCount("e"), 1u);
}

TEST_F(EventDispatcherTest, ASubscriberFreedByAnEarlierOneInTheSameDispatchIsSkipped) {
  Listener* victim = MakeListener("Victim");
  events().Subscribe("e", nullptr, [&](SceneObject*) {
    journal.push_back("unloader");
    Object::Destroy(victim->Owner());
    // Destroy alone would leave the victim in place until the end of the frame; the flush frees it
    // while the dispatch is running and has not reached it yet.
    engine().FlushDeferred();  // as an immediate unload frees objects at once
  });
  events().Subscribe("e", victim, &Listener::OnEvent);
  events().Dispatch("e");
  EXPECT_EQ(journal, (std::vector<std::string>{"unloader"}));
}

TEST_F(EventDispatcherTest, OneDispatcherPerRun) {
  EventDispatcher* first = EventDispatcher::Instance();
  first->Subscribe("e", nullptr, [&](SceneObject*) { journal.push_back("old run"); });
  // The dispatcher goes with its engine, so first must not be used after this.
  m_engine.reset();
  EXPECT_EQ(EventDispatcher::Current(), nullptr);
  m_engine = std::make_unique<Engine>();
  EXPECT_EQ(EventDispatcher::Current(), nullptr) << "Current never creates one";
  // Instance makes a new dispatcher for the new engine. The old lambda had no owner that could
  // have ended it, so the empty journal shows that subscriptions are not carried over.
  EventDispatcher::Instance()->Dispatch("e");
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace kitout::test
