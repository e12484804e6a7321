// Windows registered at start, opened and closed by name or class, and the interface state machine.
#include <gtest/gtest.h>

#include "ui/ActionWindow.h"
#include "ui/UiFixture.h"
#include "ui/WindowPopup.h"

namespace kitout {
namespace {

// Records its hooks, to show what the manager and the base operations run.
class WindowProbe final : public WindowBase {
 public:
  // Only Initialize and Closed write here, so opening a window leaves no entry and the size checks
  // in the tests count just those two hooks.
  std::vector<std::string> journal;
  void Initialize() override {
    // The base runs first, so the entry is written only after the normal set-up has finished.
    WindowBase::Initialize();
    journal.push_back("Initialize");
  }
  void Closed() override { journal.push_back("Closed"); }
};
// A class of its own because registration is per class: a second WindowProbe would be refused, so
// tests with two windows need two classes.
class WindowOther final : public WindowBase {};
class WindowAnimatedProbe final : public WindowBaseAnimated {};

class WindowManagerTest : public test::UiFixture {};

TEST_F(WindowManagerTest, RegistrationHidesInitialisesAndRegistersEveryWindowThenOpensTheInitialOne) {
  WindowProbe* probe = MakeWindow<WindowProbe>("Probe");
  WindowOther* other = MakeWindow<WindowOther>("Other");
  int pendingFired = 0;
  probe->SetOnComplete([&] { ++pendingFired; });  // a designer-time callback is fired by the hiding
  int loaded = 0;
  // Starts as true so that the check for false below fails if the handler never runs.
  bool readyWhenLoaded = true;
  // IsReady is sampled inside the handler, because once MakeManager has returned it is already
  // true and the order can no longer be seen.
  WindowManager::OnWindowsLoaded().Add([&] {
    ++loaded;
    readyWhenLoaded = WindowManager::IsReady();
  });
  EXPECT_FALSE(WindowManager::IsReady());

  // The windows must exist before this call: the whole registration pass runs inside it, as the
  // checks right after it show.
  WindowManager* manager = MakeManager("WindowOther");
  EXPECT_TRUE(WindowManager::IsReady());
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(readyWhenLoaded) << "OnWindowsLoaded runs before the pass is marked ready";
  EXPECT_EQ(pendingFired, 1);
  EXPECT_EQ(probe->journal, (std::vector<std::string>{"Initialize"})) << "CloseImmediate does not run Closed";
  EXPECT_TRUE(probe->Owner()->ActiveSelf()) << "Initialize activates the window's object";
  EXPECT_FALSE(probe->IsOpen());
  EXPECT_TRUE(other->IsOpen()) << "the initial window opens";
  // An ASSERT, since the next check indexes the dictionary and must not run on an empty one.
  ASSERT_EQ(manager->windowsDictionary.size(), 2u);
  EXPECT_EQ(manager->windowsDictionary[0].shortName, "WindowProbe");
}

TEST_F(WindowManagerTest, LookupsByShortNameAndExactClass) {
  WindowProbe* probe = MakeWindow<WindowProbe>("Probe");
  MakeManager();  // "WindowMainMenu" names no window: nothing opens
  EXPECT_FALSE(probe->IsOpen());

  EXPECT_EQ(WindowManager::GetWindow("WindowProbe"), static_cast<IWindow*>(probe));
  // Five near misses: a name with its namespace, one in the wrong case, the manager's default
  // initial window that this scene lacks, an empty name, and the base class of a registered
  // window.
  for (const char* unknown : {"kitout::WindowProbe", "windowprobe", "WindowMainMenu", "", "WindowBase"}) {
    EXPECT_EQ(WindowManager::GetWindow(unknown), nullptr) << unknown;
    EXPECT_EQ(WindowManager::Open(unknown), nullptr) << unknown;
    EXPECT_EQ(WindowManager::Close(unknown), nullptr) << unknown;
  }
  EXPECT_FALSE(probe->IsOpen());
  // The one entry is Initialize from the registration; a Closed hook run by any of the failed
  // calls would have made it two.
  EXPECT_TRUE(probe->journal.size() == 1) << "an unknown name closes nothing";

  EXPECT_EQ(WindowManager::Open("WindowProbe"), probe);
  EXPECT_TRUE(probe->IsOpen());
  EXPECT_EQ(WindowManager::GetWindow<WindowProbe>(), probe);
  EXPECT_EQ(WindowManager::GetWindow<WindowBase>(), nullptr) << "a base class does not match";
  EXPECT_EQ(WindowManager::Open<WindowOther>(), nullptr) << "a class without a window gives none";
  EXPECT_EQ(WindowManager::Close<WindowProbe>(), probe);
  EXPECT_FALSE(probe->IsOpen());
}

TEST_F(WindowManagerTest, SecondWindowOfAClassIsNotRegistered) {
  WindowProbe* first = MakeWindow<WindowProbe>("First");
  WindowProbe* second = MakeWindow<WindowProbe>("Second");
  WindowManager* manager = MakeManager();
  // Of two windows of one class the one made first keeps the entry, so lookups by class have a
  // single answer.
  ASSERT_EQ(manager->windowsDictionary.size(), 1u);
  EXPECT_EQ(WindowManager::GetWindow<WindowProbe>(), first);
  EXPECT_FALSE(second->IsOpen());
  EXPECT_TRUE(Logged("a second window of class WindowProbe (Second) is not registered"));
}

TEST_F(WindowManagerTest, OnCompleteFiresOnceAtTheNextOpenOrClose) {
  WindowProbe* w = MakeWindow<WindowProbe>("Probe");
  MakeManager();
  int first = 0, second = 0;
  w->SetOnComplete([&] { ++first; });
  w->SetOnComplete([&] { ++second; });  // replaces
  w->Open();
  // The first Open has used up the callback, so this one finds none and `second` stays at 1
  // instead of reaching 2.
  w->Open();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  w->SetOnComplete([&] { ++first; });
  // A callback set while the window is open is fired by the immediate close as well, which takes
  // `first` from 0 to 1.
  w->CloseImmediate();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(w->journal.size(), 1u) << "CloseImmediate does not run Closed";
  w->Close();  // already hidden: Closed still runs
  EXPECT_EQ(w->journal.back(), "Closed");
  // The callback went with CloseImmediate, so the later Close runs its hook but has nothing left
  // to fire.
  EXPECT_EQ(first, 1);
}

TEST_F(WindowManagerTest, IsOpenNeedsFullOpacityInteractableAndBlocking) {
  WindowProbe* w = MakeWindow<WindowProbe>("Probe");
  MakeManager();
  w->Open();
  CanvasGroup* g = w->canvasGroup.Get();
  struct Case {
    float alpha;
    bool interactable, blocks, open;
  };
  // The first row meets all three conditions, the next three each break exactly one, and the last
  // breaks them all, so a condition dropped from IsOpen makes its own row fail.
  for (const Case c : {Case{1, true, true, true}, Case{0.5f, true, true, false}, Case{1, false, true, false},
                       Case{1, true, false, false}, Case{0, false, false, false}}) {
    // The group is changed directly, without Open or Close, so the result must come from the
    // group's present state and not from a flag kept by those calls.
    g->SetAlpha(c.alpha);
    g->SetInteractable(c.interactable);
    g->SetBlocksRaycasts(c.blocks);
    EXPECT_EQ(w->IsOpen(), c.open) << c.alpha << " " << c.interactable << " " << c.blocks;
  }
}

TEST_F(WindowManagerTest, AnimatedWindowHoldsOnCompleteUntilItsOpeningEnds) {
  WindowAnimatedProbe* w = MakeWindow<WindowAnimatedProbe>("Animated");
  SceneObject* panel = SceneObject::Create("Panel", w->GetTransform());
  // Assigned before MakeManager, so the panel is already in place when registration initialises
  // and hides the window.
  w->windowPanel = panel;
  MakeManager();
  int fired = 0;
  w->SetOnComplete([&] { ++fired; });
  w->Open();
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(fired, 0);
  // Serves as a marker: an Open that did its work would make the group interactable again, so
  // finding it still false shows that the second call was ignored.
  w->canvasGroup->SetInteractable(false);
  w->Open();  // opacity above 0: ignored
  EXPECT_FALSE(w->canvasGroup->Interactable());
  // The test ends the opening by hand. Until then the window already counts as open while its
  // callback waits, so `fired` goes from 0 to 1 only here.
  w->OpenEnded();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(w->IsOpen());

  // A scale away from 1, as if stopped in mid-animation, so that the check after Close can tell a
  // reset panel from an untouched one.
  panel->GetTransform()->SetLocalScale(glm::vec3(0.3f));
  w->Close();
  EXPECT_FALSE(w->IsOpen());
  EXPECT_EQ(panel->GetTransform()->LocalScale(), glm::vec3(1.0f));
}

TEST_F(WindowManagerTest, ActionWindowOpensClosesAndClosesAll) {
  WindowProbe* probe = MakeWindow<WindowProbe>("Probe");
  WindowOther* other = MakeWindow<WindowOther>("Other");
  MakeManager();
  ActionContext context;
  ActionWindow action;
  action.windowName = "WindowProbe";
  EXPECT_TRUE(action.InstantExecute(context));
  EXPECT_TRUE(probe->IsOpen());
  // The same action object is used again with only the name changed; its type is still the
  // default, which opens.
  action.windowName = "WindowOther";
  action.InstantExecute(context);
  EXPECT_TRUE(other->IsOpen());
  // windowName still says "WindowOther", yet the probe must end up closed too: closing all does
  // not go by the name.
  action.action = ActionWindow::Type::CloseAll;
  EXPECT_TRUE(action.InstantExecute(context));
  EXPECT_FALSE(probe->IsOpen());
  EXPECT_FALSE(other->IsOpen());
  // A scoped enum can hold a number that has no enumerator, as bad scene data might give. The
  // action logs it and still returns true, like the valid ones.
  action.action = static_cast<ActionWindow::Type>(7);
  EXPECT_TRUE(action.InstantExecute(context));
  EXPECT_TRUE(Logged("ActionWindow: action 7 is out of range"));
}

TEST_F(WindowManagerTest, InterfaceStatesFollowTheirTransitions) {
  MakeServices();
  EXPECT_EQ(allClosedEvents, 1) << "entering the initial all-closed state raises the event once";
  UIStateMachine* fsm = states->FSM();
  ASSERT_NE(fsm, nullptr);
  EXPECT_FALSE(states->IsPopupOpen());
  EXPECT_FALSE(fsm->MakeTransition(UIStateTransition::CLOSING_POPUP)) << "refused while all closed";
  // A refused transition does not enter the state again, so the count stays at 1.
  EXPECT_EQ(allClosedEvents, 1);
  EXPECT_TRUE(fsm->MakeTransition(UIStateTransition::OPENING_POPUP));
  EXPECT_TRUE(states->IsPopupOpen());
  EXPECT_FALSE(fsm->MakeTransition(UIStateTransition::OPENING_POPUP)) << "one pop-up at a time";
  // The spin wheel is refused as well while a pop-up is open, and the state stays as it was: the
  // pop-up can still be closed below.
  EXPECT_FALSE(fsm->MakeTransition(UIStateTransition::OPENING_SPINWHEEL));
  EXPECT_TRUE(fsm->MakeTransition(UIStateTransition::CLOSING_POPUP));
  EXPECT_FALSE(states->IsPopupOpen());
  // Returning to the all-closed state raises the event again: once on the initial entry and once
  // here.
  EXPECT_EQ(allClosedEvents, 2);
}

}  // namespace
}  // namespace kitout
