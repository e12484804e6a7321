#pragma once
// StateMachine<TClassType, TEnumState, TEnumTransition>: a small finite-state machine owned and
// driven by a component (TClassType). It keeps its states by identifier, knows the current one,
// optionally keeps a history stack for going back, and forwards the owner's per-frame, physics-step
// and contact notifications to the current state.
//
// Misuse is reported in the log with a fixed message and leaves the machine unchanged; nothing throws.
// Informational trace lines are built only when Debug is on. Main thread only.
//
// Re-entry is allowed and unguarded: a state's Enter, Exit or BuildTransitions may call back into the
// machine (MakeTransition from Enter); the inner change runs to completion before the outer returns,
// and with tracking on the outer change then pushes the state current at that moment.
//
// Identifiers need equality, std::hash and a text form (see ValueText in TypeNames.h).
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/State.h"
#include "platform/engine/Ref.h"

namespace kitout {

template <class TClassType, class TEnumState, class TEnumTransition>
class StateMachine {
 public:
  using StateType = State<TClassType, TEnumState, TEnumTransition>;
  using StatePtr = std::shared_ptr<StateType>;

  // Clones every template that is a state of this machine's kind (refusing others with a logged
  // error), registers the clone, lets it declare its transitions, then enters `initialState`.
  StateMachine(TClassType* parent, const std::vector<const StateBase*>& states, TEnumState initialState,
               bool debug, bool trackStates)
      : m_Parent(parent), m_Debug(debug), m_TrackStates(trackStates) {
    m_ownerName = parent ? ShortClassName(*parent) : std::string("null");
    if (trackStates) m_StateStack.emplace();
    for (const StateBase* entry : states) {
      if (!dynamic_cast<const StateType*>(entry)) {
        Log::Error("State " + (entry ? ShortClassName(*entry) : std::string("null")) + " is not subclass of " +
                   ShortTypeName<StateType>());
        continue;
      }
      std::unique_ptr<StateBase> copy = entry->Clone();
      if (!copy) {
        // An unregistered state class without a Clone of its own: there is nothing to work on.
        Log::Error("State " + ShortClassName(*entry) + " cannot be copied: its class is not registered");
        continue;
      }
      StatePtr clone(static_cast<StateType*>(copy.release()));
      AddState(clone, true);
      clone->Initialize(this, parent);
      clone->BuildTransitions();
    }
    SetInitialState(initialState);
  }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // The template list for the constructor from an owner's designer list of state assets (empty
  // entries stay in as null, which the constructor refuses like a template of a wrong class).
  static std::vector<const StateBase*> Templates(const std::vector<Ref<StateBase>>& states) {
    std::vector<const StateBase*> out;
    out.reserve(states.size());
    for (const Ref<StateBase>& s : states) out.push_back(s.Get());
    return out;
  }

  bool Debug() const { return m_Debug; }
  void SetDebug(bool debug) { m_Debug = debug; }
  bool TrackStates() const { return m_TrackStates; }
  // Switching on creates an empty stack when there is none; switching off keeps the stack as it is.
  void SetTrackStates(bool track) {
    m_TrackStates = track;
    if (track && !m_StateStack) m_StateStack.emplace();
  }
  StateType* CurrentState() const { return m_CurrentState.get(); }
  // The class name of the current state, "null" when there is none.
  std::string CurrentStateName() const { return StateName(m_CurrentState.get()); }
  TClassType* Parent() const { return m_Parent; }

  // First call only (the constructor makes it): changes to that state and marks the initial state set.
  void SetInitialState(TEnumState enumState) {
    if (m_DidSetInitialState) {
      Log::Error("ERROR! " + Prefix() + "SetInitialState(" + IdText(enumState) + "): initial state already set.");
      return;
    }
    ChangeState(enumState);
    m_DidSetInitialState = true;
  }
  void SetInitialState(const StatePtr& state) {
    if (m_DidSetInitialState) {
      Log::Error("ERROR! " + Prefix() + "SetInitialState(" + StateName(state.get()) + "): initial state already set.");
      return;
    }
    ChangeState(state);
    m_DidSetInitialState = true;
  }

  // Follows the current state's transition. True when a change was requested, also when the change
  // is then refused because no state is registered under the target (the refusal is logged).
  bool MakeTransition(TEnumTransition enumTransition) {
    if (!m_CurrentState) {
      Log::Error("ERROR! " + Prefix() + "MakeTransition(" + IdText(enumTransition) +
                 "): current state is null. Did you forget to set the initial state?");
      return false;
    }
    const TEnumState target = m_CurrentState->GetTransitionState(enumTransition);
    if (target == m_CurrentState->StateID()) return false;
    ChangeState(target);
    return true;
  }

  // Registers `newState` under its StateID. Replacing never touches the current state object.
  bool AddState(const StatePtr& newState, bool overwriteIfExists) {
    if (!newState) {
      Log::Error("ERROR! " + Prefix() + "AddState(null, null, " + BoolText(overwriteIfExists) +
                 "): called with null state.");
      return false;
    }
    const TEnumState id = newState->StateID();
    const bool exists = m_StatesDictionary.contains(id);
    if (overwriteIfExists) {
      if (m_Debug)
        Log::Info(AddStateText(newState.get(), overwriteIfExists) + "state " + (exists ? "overwritten." : "added."));
      m_StatesDictionary.insert_or_assign(id, newState);
      return true;
    }
    if (m_Debug) Log::Info(AddStateText(newState.get(), overwriteIfExists) + "state added.");
    if (exists) {
      Log::Error("ERROR! " + AddStateText(newState.get(), overwriteIfExists) +
                 "trying to add state that already exists.");
      return false;
    }
    m_StatesDictionary.emplace(id, newState);
    return true;
  }

  bool RemoveState(TEnumState enumState, bool forceIfCurrent) {
    auto it = m_StatesDictionary.find(enumState);
    const std::string head = Prefix() + "RemoveState(" + IdText(enumState) + ", " + BoolText(forceIfCurrent) + "): ";
    if (it == m_StatesDictionary.end()) {
      Log::Error("ERROR! " + head + "trying to remove a state that does not exist.");
      return false;
    }
    const StatePtr state = it->second;
    if (state != m_CurrentState) {
      if (InHistory(state.get())) Log::Warning("WARNING! " + head + "removed state is in state stack.");
      m_StatesDictionary.erase(it);
      return true;
    }
    if (!forceIfCurrent) {
      Log::Error("ERROR! " + head + "trying to remove current state.");
      return false;
    }
    Log::Warning("WARNING! " + head + "removing current state.");
    if (InHistory(state.get())) Log::Warning("WARNING! " + head + "removed state is in state stack.");
    m_CurrentState.reset();  // without Exit: the state is taken away, not left
    m_StatesDictionary.erase(it);
    return true;
  }

  // Exits the current state and leaves none; the history and the initial-state mark stay.
  void ClearCurrentState() {
    if (StatePtr current = m_CurrentState) current->Exit();
    m_CurrentState.reset();
  }

  void RevertToPreviousState() {
    if (!m_TrackStates) {
      Log::Warning("WARNING! " + Prefix() +
                   "RevertToPreviousState(): stack is not enabled. Please enable before calling this method.");
      return;
    }
    auto& stack = *m_StateStack;
    if (!stack.empty()) stack.pop_back();
    if (!stack.empty()) {
      StatePtr top = stack.back();
      if (m_Debug) Log::Info(Prefix() + "RevertToPreviousState(): " + StateName(top.get()));
      InternalChangeState(top, false);
      return;
    }
    Log::Warning("WARNING! " + Prefix() + "RevertToPreviousState(): state stack is empty. Current state: " +
                 StateName(m_CurrentState.get()) + ".");
  }

  // A stack exists and is not empty (the TrackStates flag is not consulted).
  bool HasHistory() const { return m_StateStack && !m_StateStack->empty(); }
  size_t HistorySize() const { return m_StateStack ? m_StateStack->size() : 0; }

  void ClearHistory() {
    if (!m_TrackStates) {
      Log::Warning("WARNING! " + Prefix() + "ClearHistory(): stack is not enabled. No changes.");
      return;
    }
    m_StateStack->clear();
  }

  bool IsInState(TEnumState enumState) const {
    auto it = m_StatesDictionary.find(enumState);
    return it != m_StatesDictionary.end() && m_CurrentState && it->second == m_CurrentState;
  }
  // True when the current state's class is exactly `stateType` (a derived class does not match).
  bool IsInState(const std::type_info& stateType) const {
    return m_CurrentState && typeid(*m_CurrentState) == stateType;
  }
  template <class T>
  bool IsInState() const {
    return IsInState(typeid(T));
  }
  StateType* GetState(TEnumState enumState) const {
    auto it = m_StatesDictionary.find(enumState);
    return it == m_StatesDictionary.end() ? nullptr : it->second.get();
  }

  // Shuts the machine down; it must not be used afterwards.
  void Destroy() {
    ClearCurrentState();
    if (m_TrackStates) ClearHistory();
    m_Parent = nullptr;
    m_StatesDictionary.clear();
  }

  void Tick() { if (StatePtr s = m_CurrentState) s->Tick(); }
  void PhysicsTick() { if (StatePtr s = m_CurrentState) s->PhysicsTick(); }
  void OverlapBegin(Component* other) { if (StatePtr s = m_CurrentState) s->OverlapBegin(other); }
  void OverlapStay(Component* other) { if (StatePtr s = m_CurrentState) s->OverlapStay(other); }
  void OverlapEnd(Component* other) { if (StatePtr s = m_CurrentState) s->OverlapEnd(other); }
  void ContactBegin(Component* collision) { if (StatePtr s = m_CurrentState) s->ContactBegin(collision); }
  void ContactStay(Component* collision) { if (StatePtr s = m_CurrentState) s->ContactStay(collision); }
  void ContactEnd(Component* collision) { if (StatePtr s = m_CurrentState) s->ContactEnd(collision); }

 private:
  static std::string StateName(const StateBase* state) { return state ? ShortClassName(*state) : std::string("null"); }
  std::string Prefix() const { return "StateMachine<" + m_ownerName + ">."; }
  std::string AddStateText(const StateType* state, bool overwrite) const {
    return Prefix() + "AddState(" + IdText(state->StateID()) + ", " + StateName(state) + ", " + BoolText(overwrite) +
           "): ";
  }
  bool InHistory(const StateType* state) const {
    if (!m_TrackStates || !m_StateStack) return false;
    return std::any_of(m_StateStack->begin(), m_StateStack->end(), [&](const StatePtr& s) { return s.get() == state; });
  }

  void ChangeState(TEnumState enumState) {
    auto it = m_StatesDictionary.find(enumState);
    if (it == m_StatesDictionary.end()) {
      Log::Error("ERROR! " + Prefix() + "ChangeState(" + IdText(enumState) + "): state not found in FSM.");
      return;
    }
    if (it->second == m_CurrentState) {
      Log::Error("ERROR! " + Prefix() + "ChangeState(" + IdText(enumState) +
                 "): new state is the same as the current state.");
      return;
    }
    InternalChangeState(StatePtr(it->second), true);
  }

  void ChangeState(const StatePtr& state) {
    if (!state) {
      Log::Error("ERROR! " + Prefix() + "ChangeState(null): called with null state.");
      return;
    }
    if (state == m_CurrentState) {
      Log::Error("ERROR! " + Prefix() + "ChangeState(" + StateName(state.get()) +
                 "): new state is the same as the current state.");
      return;
    }
    InternalChangeState(state, true);
  }

  // `newState` is held by value: Enter and Exit may change the dictionary or the current state.
  void InternalChangeState(StatePtr newState, bool isNewState) {
    if (m_Debug) Log::Info(Prefix() + "InternalChangeState(" + StateName(newState.get()) + ").");
    if (StatePtr current = m_CurrentState) {
      if (m_Debug)
        Log::Info(Prefix() + "InternalChangeState(" + StateName(newState.get()) + "): leaving current state " +
                  StateName(current.get()) + ".");
      current->Exit();
    }
    m_CurrentState = newState;
    if (m_Debug)
      Log::Info(Prefix() + "InternalChangeState(" + StateName(newState.get()) + "): entering new state " +
                StateName(newState.get()) + ".");
    newState->Enter();
    if (isNewState && m_TrackStates && m_StateStack) m_StateStack->push_back(m_CurrentState);
  }

  TClassType* m_Parent;
  std::unordered_map<TEnumState, StatePtr> m_StatesDictionary;
  StatePtr m_CurrentState;
  std::optional<std::vector<StatePtr>> m_StateStack;
  bool m_DidSetInitialState = false;
  bool m_Debug;
  bool m_TrackStates;
  std::string m_ownerName;
};

// ---------------------------------------------------------------------------------------------------
// State members that need the machine.

template <class C, class S, class T>
bool State<C, S, T>::DebugOn() const {
  return m_FSM && m_FSM->Debug();
}

template <class C, class S, class T>
bool State<C, S, T>::AddTransition(T enumTransition, S enumState, bool overwriteIfExists) {
  const bool exists = m_TransitionDictionary.contains(enumTransition);
  auto head = [&] {
    return ValueText(m_StateID) + " - State.AddTransition(" + IdText(enumTransition) + ", " + IdText(enumState) +
           ", " + BoolText(overwriteIfExists) + "): ";
  };
  if (overwriteIfExists) {
    if (DebugOn()) Log::Info(head() + "transition " + (exists ? "overwritten." : "added."));
    m_TransitionDictionary.insert_or_assign(enumTransition, enumState);
    return true;
  }
  if (DebugOn()) Log::Info(head() + "transition added.");
  if (exists) {
    Log::Error("ERROR! " + head() + "trying to add transition that already exists.");
    return false;
  }
  m_TransitionDictionary.emplace(enumTransition, enumState);
  return true;
}

template <class C, class S, class T>
bool State<C, S, T>::RemoveTransition(T enumTransition) {
  if (m_TransitionDictionary.erase(enumTransition)) return true;
  Log::Error("ERROR! " + ValueText(m_StateID) + " State.RemoveTransition(" + IdText(enumTransition) +
             "): trying to remove a transition that does not exist.");
  return false;
}

template <class C, class S, class T>
bool State<C, S, T>::MakeTransition(T transition) {
  return m_FSM && m_FSM->MakeTransition(transition);
}

}  // namespace kitout
