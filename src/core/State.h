#pragma once
// State<TClassType, TEnumState, TEnumTransition>: one state of a StateMachine. A derived state
// implements Enter, Tick, PhysicsTick, Exit and BuildTransitions (declaring with AddTransition which
// transition leads to which state) and Clone (the machine works on its own copies of templates).
// The overlap and contact notifications do nothing unless overridden.
//
// StateBase is the untyped root, so a machine can be given templates of any state class and refuse
// those that are not states of its own kind. States are data assets: designers write state templates
// as *.asset.json files (their identifier in "m_StateID") and an owner lists them in its fields.
#include <memory>
#include <string>
#include <unordered_map>

#include "core/TypeNames.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

namespace kitout {

class StateBase : public DataAsset {
 public:
  // A copy of this state as it is now (the template's designer values included). By default a new
  // object of the same registered type with every registered field copied; nullptr when the state's
  // class is not registered. States made in code may override it with a copy of their own.
  virtual std::unique_ptr<StateBase> Clone() const;

 protected:
  StateBase() = default;
  // A copy is a new object (its own identity) with the same name; derived members copy as usual.
  StateBase(const StateBase& other) : DataAsset() { SetName(other.Name()); }
  StateBase& operator=(const StateBase&) = delete;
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

  // Registers this kind of state (abstract, based on StateBase) under `name` with its designer field
  // "m_StateID"; register the identifier enumeration and the concrete state classes (with this type
  // as their base) beside it.
  static TypeBuilder<State, false> Register(TypeRegistry& registry, std::string name) {
    return registry.Class<State, StateBase>(std::move(name)).Field("m_StateID", &State::m_StateID);
  }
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
  State& operator=(const State&) = delete;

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
