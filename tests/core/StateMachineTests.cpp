/*
 * Exercises StateMachine and State with three panel states built in code, checking the order of
 * state changes, the history stack and the exact text of log messages. The fixture makes
 * templates, Build hands them to a machine that clones them, and the clones report their calls to
 * a journal shared through a global pointer. Constructing a machine already enters the initial
 * state and writes to journal and log, so many tests clear one of these before the step they
 * examine. The message lists are compared whole and in order, which makes any extra line a
 * failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/StateMachine.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

// No state is made for MISSING, so a transition to it is declared but its target cannot be found.
enum class PanelId : int32_t { CLOSED = 0, OPEN = 1, SHOP = 2, MISSING = 3 };
enum class PanelMove : int32_t { OPENING = 0, CLOSING = 1, TO_SHOP = 2, TO_MISSING = 3, UNKNOWN = 4 };

const char* EnumName(PanelId v) {
  // The enumerator's value is the index, so the names must stay in declaration order, and a new
  // enumerator needs an entry here or the read goes past the end.
  static const char* names[] = {"CLOSED", "OPEN", "SHOP", "MISSING"};
  return names[static_cast<int>(v)];
}
const char* EnumName(PanelMove v) {
  static const char* names[] = {"OPENING", "CLOSING", "TO_SHOP", "TO_MISSING", "UNKNOWN"};
  return names[static_cast<int>(v)];
}

class PanelOwner final : public Component {};

using Machine = StateMachine<PanelOwner, PanelId, PanelMove>;
using PanelState = State<PanelOwner, PanelId, PanelMove>;

// Points at the running test's journal. A global is used because the machine runs clones, which
// the test does not create itself; it is null between tests, and Note then writes nothing.
std::vector<std::string>* g_journal = nullptr;

// A state that writes "Enter X" / "Exit X" and declares the transitions it is given.
class Closed : public PanelState {
 public:
  // Plain input copied along with the template. It has no effect until BuildTransitions enters the
  // pairs in the state's own table, which happens on the machine's clone.
  std::vector<std::pair<PanelMove, PanelId>> transitions;
  // Runs after the "Enter" note is written, so whatever the hook triggers appears later in the
  // journal. It receives the clone being entered, not the template.
  std::function<void(Closed&)> onEnter;

  // Each derived class needs its own override. If Open inherited this one, its clone would be
  // sliced to a Closed, and the type tests and the class names in the logs would be wrong.
  std::unique_ptr<StateBase> Clone() const override { return std::make_unique<Closed>(*this); }
  void Enter() override {
    Note("Enter");
    if (onEnter) onEnter(*this);
  }
  void Exit() override { Note("Exit"); }
  void Tick() override { Note("Tick"); }
  void PhysicsTick() override { Note("PhysicsTick"); }
  void BuildTransitions() override {
    // Passing true lets a later pair with the same move replace an earlier one instead of being
    // refused.
    for (auto [t, s] : transitions) AddTransition(t, s, true);
  }
  // Lets an onEnter hook request a transition from the state it is given, while Enter is still
  // running.
  bool Move(PanelMove m) { return MakeTransition(m); }

 protected:
  // Records the identifier and not the class name, so an Open state with identifier OPEN is noted
  // as "Enter OPEN".
  void Note(const char* what) {
    if (g_journal) g_journal->push_back(std::string(what) + " " + EnumName(StateID()));
  }
};
class Open final : public Closed {
 public:
  std::unique_ptr<StateBase> Clone() const override { return std::make_unique<Open>(*this); }
};
class Shop final : public Closed {
 public:
  std::unique_ptr<StateBase> Clone() const override { return std::make_unique<Shop>(*this); }
};

// A state of another machine's kind, to be refused.
class Foreign final : public State<PanelOwner, PanelMove, PanelId> {
 public:
  std::unique_ptr<StateBase> Clone() const override { return std::make_unique<Foreign>(*this); }
  void Enter() override {}
  void Tick() override {}
  void PhysicsTick() override {}
  void Exit() override {}
  void BuildTransitions() override {}
};

// T must be Closed or derive from it, as the transitions member is filled here. Without a second
// argument the state has no way out.
template <class T>
std::unique_ptr<T> Make(PanelId id, std::vector<std::pair<PanelMove, PanelId>> transitions = {}) {
  auto s = std::make_unique<T>();
  s->SetStateID(id);
  s->transitions = std::move(transitions);
  return s;
}

class StateMachineTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Must be set before any machine is built, since construction enters the initial state and
    // that entry is expected in the journal.
    g_journal = &journal;
    owner = SceneObject::Create("Owner")->AddComponent<PanelOwner>();
    closed = Make<Closed>(PanelId::CLOSED, {{PanelMove::OPENING, PanelId::OPEN}, {PanelMove::TO_MISSING, PanelId::MISSING}});
    open = Make<Open>(PanelId::OPEN, {{PanelMove::CLOSING, PanelId::CLOSED}, {PanelMove::TO_SHOP, PanelId::SHOP}});
    shop = Make<Shop>(PanelId::SHOP, {{PanelMove::CLOSING, PanelId::CLOSED}});
  }
  void TearDown() override {
    // Cleared before the fixture and its journal are destroyed, so the global is not left
    // dangling.
    g_journal = nullptr;
    EngineFixture::TearDown();
  }
  // The machine receives bare pointers and the fixture keeps ownership of the templates. Because
  // they are cloned at this point, a test that changes a template has to do so before calling
  // Build.
  std::unique_ptr<Machine> Build(bool debug, bool track, PanelId initial = PanelId::CLOSED) {
    return std::make_unique<Machine>(owner, std::vector<const StateBase*>{closed.get(), open.get(), shop.get()},
                                     initial, debug, track);
  }
  std::vector<std::string> Lines() { return log().Messages(); }

  PanelOwner* owner = nullptr;
  // All three are held as Closed so that tests can reach onEnter and transitions whatever the
  // concrete class.
  std::unique_ptr<Closed> closed, open, shop;
  std::vector<std::string> journal;
};

TEST_F(StateMachineTest, ConstructionEntersInitialStateAndTransitionsFollowDeclarations) {
  auto fsm = Build(false, false);
  EXPECT_EQ(journal, (std::vector<std::string>{"Enter CLOSED"}));
  EXPECT_TRUE(fsm->IsInState(PanelId::CLOSED));
  EXPECT_EQ(fsm->CurrentStateName(), "Closed");

  journal.clear();
  EXPECT_TRUE(fsm->MakeTransition(PanelMove::OPENING));
  EXPECT_EQ(journal, (std::vector<std::string>{"Exit CLOSED", "Enter OPEN"}));
  // An undeclared transition returns false and logs nothing.
  EXPECT_FALSE(fsm->MakeTransition(PanelMove::OPENING));
  EXPECT_TRUE(Lines().empty());

  fsm->Tick();
  fsm->PhysicsTick();
  EXPECT_EQ(journal.back(), "PhysicsTick OPEN");
  // The templates are untouched: the machine works on clones.
  EXPECT_EQ(closed->FSM(), nullptr);
  // The template was given two transitions, yet its table is empty: only the clone's
  // BuildTransitions ran.
  EXPECT_TRUE(closed->TransitionDictionary().empty());
}

TEST_F(StateMachineTest, MisuseMessagesAreExact) {
  auto fsm = Build(false, false);
  // The constructor has already chosen CLOSED, so this request is refused and the state does not
  // change.
  fsm->SetInitialState(PanelId::OPEN);
  // True means only that the move is declared in the current state. The lookup of MISSING fails
  // afterwards and the machine stays in CLOSED.
  EXPECT_TRUE(fsm->MakeTransition(PanelMove::TO_MISSING));  // requested, then refused
  EXPECT_TRUE(fsm->IsInState(PanelId::CLOSED));
  EXPECT_FALSE(fsm->RemoveState(PanelId::MISSING, false));
  EXPECT_FALSE(fsm->RemoveState(PanelId::CLOSED, false));
  EXPECT_FALSE(fsm->AddState(nullptr, true));
  auto dup = std::shared_ptr<PanelState>(Make<Open>(PanelId::OPEN));
  EXPECT_FALSE(fsm->AddState(dup, false));
  // Build was called with tracking off, so this call and the next only warn.
  fsm->RevertToPreviousState();
  fsm->ClearHistory();
  // Leaves the machine without a current state, which the next call needs to reach its error.
  fsm->ClearCurrentState();
  EXPECT_FALSE(fsm->MakeTransition(PanelMove::CLOSING));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "ERROR! StateMachine<PanelOwner>.SetInitialState(PanelId.OPEN): initial state already set.",
                         "ERROR! StateMachine<PanelOwner>.ChangeState(PanelId.MISSING): state not found in FSM.",
                         "ERROR! StateMachine<PanelOwner>.RemoveState(PanelId.MISSING, False): trying to remove a state "
                         "that does not exist.",
                         "ERROR! StateMachine<PanelOwner>.RemoveState(PanelId.CLOSED, False): trying to remove current "
                         "state.",
                         "ERROR! StateMachine<PanelOwner>.AddState(null, null, True): called with null state.",
                         "ERROR! StateMachine<PanelOwner>.AddState(PanelId.OPEN, Open, False): trying to add state that "
                         "already exists.",
                         "WARNING! StateMachine<PanelOwner>.RevertToPreviousState(): stack is not enabled. Please enable "
                         "before calling this method.",
                         "WARNING! StateMachine<PanelOwner>.ClearHistory(): stack is not enabled. No changes.",
                         "ERROR! StateMachine<PanelOwner>.MakeTransition(PanelMove.CLOSING): current state is null. Did "
                         "you forget to set the initial state?",
                     }));
  EXPECT_EQ(log().Messages(LogLevel::Warning).size(), 2u);
  EXPECT_EQ(log().Messages(LogLevel::Error).size(), 7u);
}

TEST_F(StateMachineTest, RefusedInitialStateAndForeignTemplates) {
  Foreign foreign;
  // Foreign is refused and Closed is registered, but the initial identifier matches neither, so
  // the machine starts with no current state.
  Machine fsm(owner, {&foreign, closed.get()}, PanelId::MISSING, false, false);
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  fsm.SetInitialState(PanelId::CLOSED);  // still "already set": the constructor made the request
  fsm.Tick();                            // nothing current: nothing happens
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "State Foreign is not subclass of State<PanelOwner, PanelId, PanelMove>",
                         "ERROR! StateMachine<PanelOwner>.ChangeState(PanelId.MISSING): state not found in FSM.",
                         "ERROR! StateMachine<PanelOwner>.SetInitialState(PanelId.CLOSED): initial state already set.",
                     }));
  // Closed is registered here but never entered, so it leaves no note.
  EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, DebugTracesAreExactAndOnlyWhenEnabled) {
  auto quiet = Build(false, true);
  quiet->MakeTransition(PanelMove::OPENING);
  EXPECT_TRUE(Lines().empty());
  // The log is not cleared before the second machine is built, so dropping this one must be silent
  // as well for the full list to match.
  quiet.reset();

  auto fsm = Build(true, true);
  fsm->MakeTransition(PanelMove::OPENING);
  fsm->RevertToPreviousState();
  // Shares its identifier with the Shop already registered, so adding it with false is refused;
  // further down the same object is accepted with true.
  auto dup = std::shared_ptr<PanelState>(Make<Shop>(PanelId::SHOP));
  fsm->AddState(dup, false);
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> expected = {
      "StateMachine<PanelOwner>.AddState(PanelId.CLOSED, Closed, True): state added.",
      "CLOSED - State.AddTransition(PanelMove.OPENING, PanelId.OPEN, True): transition added.",
      "CLOSED - State.AddTransition(PanelMove.TO_MISSING, PanelId.MISSING, True): transition added.",
      "StateMachine<PanelOwner>.AddState(PanelId.OPEN, Open, True): state added.",
      "OPEN - State.AddTransition(PanelMove.CLOSING, PanelId.CLOSED, True): transition added.",
      "OPEN - State.AddTransition(PanelMove.TO_SHOP, PanelId.SHOP, True): transition added.",
      "StateMachine<PanelOwner>.AddState(PanelId.SHOP, Shop, True): state added.",
      "SHOP - State.AddTransition(PanelMove.CLOSING, PanelId.CLOSED, True): transition added.",
      "StateMachine<PanelOwner>.InternalChangeState(Closed).",
      "StateMachine<PanelOwner>.InternalChangeState(Closed): entering new state Closed.",
      "StateMachine<PanelOwner>.InternalChangeState(Open).",
      "StateMachine<PanelOwner>.InternalChangeState(Open): leaving current state Closed.",
      "StateMachine<PanelOwner>.InternalChangeState(Open): entering new state Open.",
      "StateMachine<PanelOwner>.RevertToPreviousState(): Closed",
      "StateMachine<PanelOwner>.InternalChangeState(Closed).",
      "StateMachine<PanelOwner>.InternalChangeState(Closed): leaving current state Open.",
      "StateMachine<PanelOwner>.InternalChangeState(Closed): entering new state Closed.",
      "StateMachine<PanelOwner>.AddState(PanelId.SHOP, Shop, False): state added.",
      "ERROR! StateMachine<PanelOwner>.AddState(PanelId.SHOP, Shop, False): trying to add state that already exists.",
  };
  EXPECT_EQ(lines, expected);

  log().Clear();
  // The replacement has no transitions, which is why a single line is expected with no
  // AddTransition trace after it.
  EXPECT_TRUE(fsm->AddState(dup, true));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "StateMachine<PanelOwner>.AddState(PanelId.SHOP, Shop, True): state overwritten."}));
}

TEST_F(StateMachineTest, TransitionTableMessages) {
  auto fsm = Build(true, false);
  // The cast holds because the machine starts in CLOSED, whose clone is a Closed. The calls below
  // therefore change the machine's copy and not the fixture's template.
  Closed& state = static_cast<Closed&>(*fsm->CurrentState());
  log().Clear();
  // OPENING already leads to OPEN from the template's declarations, so this counts as an
  // overwrite.
  EXPECT_TRUE(state.AddTransition(PanelMove::OPENING, PanelId::SHOP, true));
  EXPECT_FALSE(state.AddTransition(PanelMove::OPENING, PanelId::OPEN, false));
  // A successful removal logs nothing even with debug on; only the repeated one below adds a line.
  EXPECT_TRUE(state.RemoveTransition(PanelMove::OPENING));
  EXPECT_FALSE(state.RemoveTransition(PanelMove::OPENING));
  // With the transition gone the result is CLOSED, the identifier with value 0. It looks the same
  // as a real transition to CLOSED, so the value alone does not show whether a transition exists.
  EXPECT_EQ(state.GetTransitionState(PanelMove::OPENING), PanelId::CLOSED);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "CLOSED - State.AddTransition(PanelMove.OPENING, PanelId.SHOP, True): transition overwritten.",
                         "CLOSED - State.AddTransition(PanelMove.OPENING, PanelId.OPEN, False): transition added.",
                         "ERROR! CLOSED - State.AddTransition(PanelMove.OPENING, PanelId.OPEN, False): trying to add "
                         "transition that already exists.",
                         "ERROR! CLOSED State.RemoveTransition(PanelMove.OPENING): trying to remove a transition that "
                         "does not exist.",
                     }));
}

TEST_F(StateMachineTest, HistoryGoesBackWithoutPushingAgain) {
  auto fsm = Build(false, true);
  fsm->MakeTransition(PanelMove::OPENING);  // stack: Closed, Open
  // The initial state is pushed too, so a single transition already gives two entries.
  EXPECT_EQ(fsm->HistorySize(), 2u);
  fsm->RevertToPreviousState();  // back to Closed, not pushed again
  EXPECT_TRUE(fsm->IsInState(PanelId::CLOSED));
  EXPECT_EQ(fsm->HistorySize(), 1u);
  // The one entry left is the current state itself. It is taken off, nothing lies beneath it, and
  // the machine warns and stays in Closed.
  fsm->RevertToPreviousState();
  EXPECT_TRUE(fsm->IsInState(PanelId::CLOSED));
  EXPECT_FALSE(fsm->HasHistory());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"WARNING! StateMachine<PanelOwner>.RevertToPreviousState(): state stack "
                                               "is empty. Current state: Closed."}));

  // Switching tracking off keeps the stack (HasHistory does not look at the flag).
  fsm->MakeTransition(PanelMove::OPENING);
  fsm->SetTrackStates(false);
  EXPECT_TRUE(fsm->HasHistory());
  // Tracking has to be on again here, because ClearHistory with tracking off only warns and keeps
  // the stack.
  fsm->SetTrackStates(true);
  fsm->ClearHistory();
  EXPECT_FALSE(fsm->HasHistory());
}

TEST_F(StateMachineTest, RemovalOfStates) {
  auto fsm = Build(false, true);
  fsm->MakeTransition(PanelMove::OPENING);  // history: Closed, Open
  // Drops the notes of entering and leaving so far, so the empty journal below proves that neither
  // removal nor Tick called a state.
  journal.clear();
  EXPECT_TRUE(fsm->RemoveState(PanelId::CLOSED, false));  // not current, but in the history
  EXPECT_TRUE(fsm->RemoveState(PanelId::OPEN, true));     // current, forced: no Exit
  EXPECT_EQ(fsm->CurrentState(), nullptr);
  fsm->Tick();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(fsm->IsInState(PanelId::OPEN));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "WARNING! StateMachine<PanelOwner>.RemoveState(PanelId.CLOSED, False): removed state is in "
                         "state stack.",
                         "WARNING! StateMachine<PanelOwner>.RemoveState(PanelId.OPEN, True): removing current state.",
                         "WARNING! StateMachine<PanelOwner>.RemoveState(PanelId.OPEN, True): removed state is in state "
                         "stack.",
                     }));
}

TEST_F(StateMachineTest, ReplacingKeepsCurrentObjectAndTypeTestIsExact) {
  auto fsm = Build(false, false);
  PanelState* before = fsm->CurrentState();
  auto replacement = std::shared_ptr<PanelState>(Make<Closed>(PanelId::CLOSED));
  EXPECT_TRUE(fsm->AddState(replacement, true));
  EXPECT_EQ(fsm->CurrentState(), before);
  // The identifier test compares the current object with the registered one, so it fails although
  // both carry CLOSED.
  EXPECT_FALSE(fsm->IsInState(PanelId::CLOSED));  // the registered one is now another object

  // This works only because the old object is still current with its own table; the replacement
  // was made without transitions.
  fsm->MakeTransition(PanelMove::OPENING);
  EXPECT_TRUE(fsm->IsInState<Open>());
  EXPECT_FALSE(fsm->IsInState<Closed>());  // Open derives from Closed: no match
}

TEST_F(StateMachineTest, TransitionFromEnterRunsInsideAndBothChangesPush) {
  // Set on the template before Build, so the clone carries the hook.
  open->onEnter = [](Closed& self) { self.Move(PanelMove::TO_SHOP); };
  auto fsm = Build(false, true);
  journal.clear();
  // The move to SHOP runs inside Enter of OPEN, before the outer change has finished, so the outer
  // change does its push last.
  EXPECT_TRUE(fsm->MakeTransition(PanelMove::OPENING));
  EXPECT_EQ(journal, (std::vector<std::string>{"Exit CLOSED", "Enter OPEN", "Exit OPEN", "Enter SHOP"}));
  EXPECT_TRUE(fsm->IsInState(PanelId::SHOP));
  // Closed, then the inner change's Shop, then the outer change pushes the state current then: Shop.
  EXPECT_EQ(fsm->HistorySize(), 3u);
  // Takes off the upper of the two Shop entries and lands on the other, so the state appears
  // unchanged; the second call reaches Closed.
  fsm->RevertToPreviousState();
  EXPECT_TRUE(fsm->IsInState(PanelId::SHOP));
  fsm->RevertToPreviousState();
  EXPECT_TRUE(fsm->IsInState(PanelId::CLOSED));
}

TEST_F(StateMachineTest, DestroyExitsAndDropsStates) {
  auto fsm = Build(false, true);
  journal.clear();
  // Only the current state gets an Exit; Open and Shop were never entered and are dropped without
  // a note.
  fsm->Destroy();
  EXPECT_EQ(journal, (std::vector<std::string>{"Exit CLOSED"}));
  EXPECT_EQ(fsm->CurrentState(), nullptr);
  EXPECT_FALSE(fsm->HasHistory());
  EXPECT_EQ(fsm->GetState(PanelId::OPEN), nullptr);
}

}  // namespace
}  // namespace kitout
