/*
 * Implements instant variable arithmetic and the two conditions. Each action reads its inputs,
 * computes and writes in a single call, then returns true so the list moves on. The conditions
 * reduce their inputs to floats and pass them to static functions that depend on nothing but their
 * arguments.
 */
#include "scripting/VariableActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Transform.h"

namespace kitout {

namespace {
// The engine's "approximately equal": relative to the larger magnitude, never tighter than a few
// float steps above zero.
bool Approximately(float a, float b) {
  // For 1000 and 1000.0005 the tolerance is 1e-6 x 1000 = 0.001, so they count as equal; near zero
  // the fixed floor takes over.
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode).
int32_t RoundHalfEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace

bool ActionSetVariableNumberToOtherVariable::InstantExecute(ActionContext& context) {
  if (!sourceVariable.IsSet() || !targetVariable.IsSet()) return true;
  targetVariable.Set(context.Target(), sourceVariable.Get(nullptr));
  return true;
}

bool ActionVariableMultiplicationHelper::InstantExecute(ActionContext& context) {
  SceneObject* target = context.Target();
  result.Set(nullptr, Value(multiplied.Get(target) * value.Get(target)));
  return true;
}

bool ActionSubtractByNumberAndSetResult::InstantExecute(ActionContext& context) {
  SceneObject* target = context.Target();
  // Each operand is rounded before the subtraction: 2.6 and 1.4 give 3 - 1 = 2, where rounding the
  // raw difference 1.2 would give 1.
  const int32_t difference = RoundHalfEven(numberToSubstract.Get(target)) - RoundHalfEven(value.Get(target));
  // Number variables hold floats: the integer is stored as one.
  result.Set(nullptr, Value(static_cast<float>(difference)));
  return true;
}

bool ConditionCompareChildCount::Compare(ChildCountComparison comparison, float c, float v) {
  switch (comparison) {
    case ChildCountComparison::Equal: return Approximately(c, v);
    // With 2 children and compareTo 2.4 this holds, because 2.4 rounds to 2, while Equal does not.
    case ChildCountComparison::EqualInteger: return RoundHalfEven(c) == RoundHalfEven(v);
    case ChildCountComparison::Less: return c < v;
    case ChildCountComparison::LessOrEqual: return c <= v;
    case ChildCountComparison::Greater: return c > v;
    case ChildCountComparison::GreaterOrEqual: return c >= v;
  }
  return false;
}

bool ConditionCompareChildCount::Check(SceneObject* target) const {
  const Ref<SceneObject> object = variable.Get(target);
  // A missing object counts as having no children, so "Less than 1" holds for it.
  const float count = object ? static_cast<float>(object->GetTransform()->ChildCount()) : 0.0f;
  return Compare(comparison, count, compareTo.Get(target));
}

bool ConditionVariableNumberRemainderisZero::RemainderIsZero(float a, float d) {
  return a != 0.0f && d != 0.0f && std::fmod(a, d) == 0.0f;
}

bool ConditionVariableNumberRemainderisZero::Check(SceneObject* target) const {
  float a = 0.0f;
  // A value that is not a number becomes 0, which RemainderIsZero always rejects.
  if (!script::FromVariableValue(variable.Get(target), a)) a = 0.0f;
  return RemainderIsZero(a, denominator.Get(target));
}

}  // namespace kitout
