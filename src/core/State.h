#pragma once
// State<TClassType, TEnumState, TEnumTransition>: one state of a StateMachine. A derived state
// implements Enter, Tick, PhysicsTick, Exit and BuildTransitions (declaring with AddTransition which
// transition leads to which state) and Clone (the machine works on its own copies of templates).
// The overlap and contact notifications do nothing unless overridden.
//
// StateBase is the untyped root, so a machine can be given templates of any state class and refuse
// those that are not states of its own kind.
#include <memory>
#include <string>
#include <unordered_map>

#include "core/TypeNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

namespace kitout {

class StateBase {
 public:
  virtual ~StateBase() = default;
  // A copy of this state as it is now (the template's designer values included).
  virtual std::unique_ptr<StateBase> Clone() const = 0;

 protected:
  StateBase() = default;
  StateBase(const StateBase&) = default;
  StateBase& operator=(const StateBase&) = default;
};

template <class TClassType, class TEnumState, class TEnumTransition>
class StateMachine;

template <class TClassType, class TEnumState, class TEnumTransition>
class State : public StateBase {
 public:
  using Machine = StateMachine<TClassType, TEnumState, TEnumTransition>;

  // Stores the machine and the owner and starts an empty transition table (discarding any earlier).
  void Initialize(Machine* fsm, TClassType* parent) {
    m_FSM = fsm;
    m_Parent = parent;
    m_TransitionDictionary.clear();
  }

  virtual void Enter() = 0;
  virtual void Tick() = 0;
  virtual void PhysicsTick() = 0;
  virtual void Exit() = 0;
  virtual void BuildTransitions() = 0;
  virtual void OverlapBegin(Component* /*other*/) {}
  virtual void OverlapStay(Component* /*other*/) {}
  virtual void OverlapEnd(Component* /*other*/) {}
  virtual void ContactBegin(Component* /*collision*/) {}
  virtual void ContactStay(Component* /*collision*/) {}
  virtual void ContactEnd(Component* /*collision*/) {}

  bool AddTransition(TEnumTransition enumTransition, TEnumState enumState, bool overwriteIfExists);
  bool RemoveTransition(TEnumTransition enumTransition);
  // The target declared for `enumTransition`, or this state's own identifier when none is.
  TEnumState GetTransitionState(TEnumTransition enumTransition) const {
    auto it = m_TransitionDictionary.find(enumTransition);
    return it == m_TransitionDictionary.end() ? m_StateID : it->second;
  }

  Machine* FSM() const { return m_FSM; }
  TEnumState StateID() const { return m_StateID; }
  // Set on templates (designer data); code never changes it once the machine holds the state.
  void SetStateID(TEnumState id) { m_StateID = id; }
  const std::unordered_map<TEnumTransition, TEnumState>& TransitionDictionary() const {
    return m_TransitionDictionary;
  }

  // Routines run by the owner component.
  RoutineHandle StartRoutine(Routine routine) { return m_Parent->StartRoutine(std::move(routine)); }
  void StopRoutine(RoutineHandle handle) { m_Parent->StopRoutine(handle); }
  void StopAllRoutines() { m_Parent->StopAllRoutines(); }

 protected:
  State() = default;
  State(const State&) = default;
  State& operator=(const State&) = default;

  TClassType* Parent() const { return m_Parent; }
  kitout::SceneObject* SceneObject() const { return m_Parent ? m_Parent->Owner() : nullptr; }
  kitout::Transform* ScenePlacement() const { return m_Parent ? m_Parent->GetTransform() : nullptr; }
  bool MakeTransition(TEnumTransition transition);

 private:
  bool DebugOn() const;

  TClassType* m_Parent = nullptr;
  Machine* m_FSM = nullptr;
  TEnumState m_StateID{};
  std::unordered_map<TEnumTransition, TEnumState> m_TransitionDictionary;
};

}  // namespace kitout

// The member bodies that need the machine are at the end of StateMachine.h.
#include "core/StateMachine.h"
