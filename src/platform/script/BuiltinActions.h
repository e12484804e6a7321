#pragma once
// The package's own actions and conditions, enough to wire a scene before the game adds its own:
//   ActionWait           waits `waitTime` seconds of game time (stepwise; stands still at time scale 0)
//   ActionSetVariable    sets a variable to a constant or another variable, or adds or multiplies a
//                        number constant (or variable) into a number variable
//   ActionCallMethod     calls a registered method of a component, through the persistent-call
//                        machinery of callback lists (CallbackList.h), on `target` or the list's target
//   ActionSetActive      activates or deactivates an object (none: the list's target)
//   ActionRunActionList  runs another action list on the list's target, waiting for it or not (a
//                        waiting list goes on in the frame the other ends or the next one, by
//                        routine order; when the other is already running it waits for that run)
//   ActionBranch         runs `actions` when every condition holds, else `elseActions`
//   ActionLog            writes a message (and a value) to the log at info level
//   ConditionVariable    compares a variable with a constant or another variable
// Constants of variables whose type has no plain JSON form are converted when used: "#RRGGBB" text
// for a Color, [x, y] / [x, y, z] for vectors, a resource path for a Picture (see CoerceToVariable).
#include <cstdint>
#include <string>

#include "platform/data/CallbackList.h"
#include "platform/script/Action.h"
#include "platform/script/Condition.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class ActionList;

struct ActionWait : IAction {
  float waitTime = 1.0f;
  bool InstantExecute(ActionContext& /*context*/) override { return false; }
  Routine Execute(ActionContext& context) override;
};

enum class VariableOperation : int32_t { Set = 0, Add = 1, Multiply = 2 };

struct ActionSetVariable : IAction {
  VariableReference variable;
  VariableOperation operation = VariableOperation::Set;
  AnyProperty value;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCallMethod : IAction {
  Ref<Object> target;      // none: the list's target object
  std::string component;   // registered type name, "SceneObject" for the object itself
  std::string method;
  Value argument;          // none: the method is called without a constant argument
  bool InstantExecute(ActionContext& context) override;
  void Prepare() override { SyncCall(); }

 private:
  // The call made to match `component` and `method` (a new resolution when they changed).
  void SyncCall();
  PersistentCall m_call;  // keeps the method resolved across runs
};

struct ActionSetActive : IAction {
  ObjectProperty object;
  BoolProperty active{true, {}};
  bool InstantExecute(ActionContext& context) override;
};

struct ActionRunActionList : IAction {
  Ref<ActionList> actionList;
  bool waitToFinish = true;
  bool InstantExecute(ActionContext& context) override;
  Routine Execute(ActionContext& context) override;
};

struct ActionBranch : IAction {
  ConditionSequence conditions;
  ActionSequence actions;
  ActionSequence elseActions;
  bool InstantExecute(ActionContext& context) override;
  Routine Execute(ActionContext& context) override;
  void Prepare() override {
    script::PrepareAll(actions);
    script::PrepareAll(elseActions);
  }

 private:
  bool m_else = false;  // the branch chosen by the instant step, continued by Execute
  size_t m_at = 0;
};

struct ActionLog : IAction {
  StringProperty message;
  AnyProperty value;  // appended after a space when it is a variable or a constant other than none
  bool InstantExecute(ActionContext& context) override;
};

enum class VariableComparison : int32_t {
  Equal = 0,
  NotEqual = 1,
  Less = 2,
  LessOrEqual = 3,
  Greater = 4,
  GreaterOrEqual = 5,
};

struct ConditionVariable : ICondition {
  VariableReference variable;
  VariableComparison comparison = VariableComparison::Equal;
  AnyProperty value;
  bool Check(SceneObject* target) const override;
};

namespace script {
// `value` as a value of `type` where content has no direct form for it (see above); otherwise as it is.
Value CoerceToVariable(VariableType type, const Value& value);
}  // namespace script

}  // namespace kitout
