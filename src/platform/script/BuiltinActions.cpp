/*
 * Implements the ready-made actions and the variable condition that action lists run. Most actions
 * do all their work in InstantExecute and return true, even when a variable or list is not found,
 * so a content mistake is skipped and does not block the list. Waiting, running another list and
 * branching can return false, and their Execute then continues from what the instant step left
 * behind. Setting and comparing variables both pass the operand through CoerceToVariable first, so
 * a constant means the same in either place.
 */
#include "platform/script/BuiltinActions.h"

#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/script/ActionList.h"

namespace kitout {

namespace script {

// Converts by the variable's type, not by the look of the value: "#FF0000" becomes a colour for a
// Color variable but stays text for any other type. Whatever does not convert (bad hex text, a
// list of the wrong length, a picture that is not loaded) comes back unchanged, so callers must
// still expect a value of another type.
Value CoerceToVariable(VariableType type, const Value& value) {
  const std::string* text = value.AsString();
  const ValueList* list = value.AsList();
  switch (type) {
    case VariableType::Color: {
      Color c;
      if (text && ParseHexColor(*text, c)) return Value(c);
      break;
    }
    case VariableType::Vector2:
    case VariableType::Vector3: {
      const size_t n = type == VariableType::Vector2 ? 2 : 3;
      if (!list || list->size() != n) break;
      float f[3] = {};
      for (size_t i = 0; i < n; ++i) {
        // One element that is not a number rejects the whole list, so no half-filled vector is
        // ever returned.
        if (!(*list)[i].IsNumber()) return value;
        f[i] = (*list)[i].ToFloat();
      }
      return n == 2 ? Value(glm::vec2(f[0], f[1])) : Value(glm::vec3(f[0], f[1], f[2]));
    }
    case VariableType::Picture: {
      Resources* resources = Engine::FindCurrentSystem<Resources>();
      if (text && resources) {
        if (SpritePtr p = resources->LoadPicture(*text)) return Value(static_cast<const Object*>(p.get()));
      }
      break;
    }
    default: break;
  }
  return value;
}

}  // namespace script

Routine ActionWait::Execute(ActionContext& /*context*/) { co_await WaitSeconds(waitTime); }

bool ActionSetVariable::InstantExecute(ActionContext& context) {
  SceneObject* target = context.Target();
  const Variable* v = variable.Find(target);
  if (!v) {
    variable.Report("no " + variable.Describe(target));
    return true;
  }
  // The operand may itself come from a variable of the target, so it is read at run time and on
  // each run.
  Value operand = script::CoerceToVariable(v->type, value.Get(target));
  if (operation == VariableOperation::Set) {
    variable.Set(target, operand);
    return true;
  }
  if (v->type != VariableType::Number || !operand.IsNumber()) {
    variable.Report(variable.Describe(target) + " is " + VariableTypeName(v->type) + " and the operand " +
                    DescribeValueType(operand) + ": only numbers add and multiply");
    return true;
  }
  // With 3 held and an operand of 2, Add stores 5 and Multiply stores 6.
  const float a = v->number;
  const float b = operand.ToFloat();
  variable.Set(target, Value(operation == VariableOperation::Add ? a + b : a * b));
  return true;
}

// Rebuilds the call only when the component or method name differs from the one it was made for.
// Starting from a fresh PersistentCall drops the method resolved for the old names; on the usual
// unchanged path that resolution is kept. Prepare does this ahead of the first run, and
// InstantExecute repeats it in case the names were changed since.
void ActionCallMethod::SyncCall() {
  if (m_call.componentType == component && m_call.method == method) return;
  m_call = PersistentCall{};
  m_call.componentType = component;
  m_call.method = method;
}

bool ActionCallMethod::InstantExecute(ActionContext& context) {
  SyncCall();
  Object* on = target ? target.Get() : static_cast<Object*>(context.Target());
  // Set on each run, because the list may run on a different target every time while the call
  // itself is reused.
  m_call.target = on;
  // The constant argument goes in as the invocation's own, which the call treats alike, so it is
  // not copied on every run.
  detail::InvokePersistentCall(m_call, argument.IsNone() ? nullptr : &argument);
  return true;
}

bool ActionSetActive::InstantExecute(ActionContext& context) {
  SceneObject* target = context.Target();
  // An object that was set but is gone does nothing (it does not fall back to the target).
  SceneObject* o = object.UsesVariable() || object.value.Id() ? object.Get(target).Get() : target;
  if (o) o->SetActive(active.Get(target));
  return true;
}

bool ActionRunActionList::InstantExecute(ActionContext& context) {
  ActionList* list = actionList.Get();
  if (!list) return true;
  if (list == context.runner) {
    // It would wait for its own end forever.
    Log::Warning("An action list cannot run itself: the action is skipped.", list);
    return true;
  }
  list->Execute(context.Target());  // refused when it is already running: then wait for that run
  // A list whose actions were all instant has already finished here, so even a waiting action
  // returns true and the caller goes on in the same frame.
  return !waitToFinish || !list->IsRunning();
}

Routine ActionRunActionList::Execute(ActionContext& /*context*/) {
  // The wait holds its own copy of the reference, and an empty reference ends it, so a list that
  // goes away does not leave the caller waiting.
  Ref<ActionList> list = actionList;
  co_await WaitUntil([list] { return !list || !list->IsRunning(); });
}

// Runs the chosen branch's instant steps inside the caller's own instant step, under the same
// context, so stopping the outer list stops the branch too. Conditions are checked once per run;
// m_else and m_at record the choice and the position for Execute, which does not check them again.
bool ActionBranch::InstantExecute(ActionContext& context) {
  m_else = !script::CheckAll(conditions, context.Target());
  ActionSequence& chosen = m_else ? elseActions : actions;
  m_at = script::RunInstantFrom(chosen, 0, context);
  return m_at >= chosen.size();
}

Routine ActionBranch::Execute(ActionContext& context) {
  co_await script::RunStepwiseFrom(m_else ? elseActions : actions, m_at, context);
}

bool ActionLog::InstantExecute(ActionContext& context) {
  SceneObject* target = context.Target();
  std::string line = message.Get(target);
  // A constant none adds nothing, but a variable is written whatever it holds.
  if (value.UsesVariable() || !value.value.IsNone()) line += " " + value.Get(target).ToText();
  Log::Info(line, target);
  return true;
}

namespace {
bool Compare(VariableComparison c, double a, double b) {
  switch (c) {
    case VariableComparison::Equal: return a == b;
    case VariableComparison::NotEqual: return a != b;
    case VariableComparison::Less: return a < b;
    case VariableComparison::LessOrEqual: return a <= b;
    case VariableComparison::Greater: return a > b;
    case VariableComparison::GreaterOrEqual: return a >= b;
  }
  // Reached only when the comparison is a number outside the enum; the condition then does not
  // hold.
  return false;
}
}  // namespace

// Numbers support all six comparisons, while other types support only Equal and NotEqual. A
// variable that is not found, or an ordering asked of values that are not both numbers, is
// reported and makes the condition false; NotEqual is no exception when the variable is not found.
bool ConditionVariable::Check(SceneObject* target) const {
  const Variable* v = variable.Find(target);
  if (!v) {
    variable.Report("no " + variable.Describe(target));
    return false;
  }
  const Value held = v->Get();
  const Value other = script::CoerceToVariable(v->type, value.Get(target));
  // Number variables hold 32-bit floats: compare at that precision, so 0.1 equals a stored 0.1.
  if (held.IsNumber() && other.IsNumber()) return Compare(comparison, held.ToFloat(), other.ToFloat());
  if (comparison == VariableComparison::Equal) return held == other;
  if (comparison == VariableComparison::NotEqual) return !(held == other);
  variable.Report(variable.Describe(target) + " holds " + DescribeValueType(held) + ": only numbers compare in order with " +
                  DescribeValueType(other));
  return false;
}

}  // namespace kitout
