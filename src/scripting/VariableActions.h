#pragma once
// Arithmetic on the scripting package's variables, and two tests of numbers and child counts:
//   ActionSetVariableNumberToOtherVariable  copies any value from sourceVariable (read without a target
//                                          object) into targetVariable (written on the action's target)
//   ActionVariableMultiplicationHelper      result = multiplied × value, a 32-bit float
//   ActionSubtractByNumberAndSetResult      result = round(numberToSubstract) − round(value), an integer
//                                          (halves round to the even neighbour: 2.5 gives 2)
//   ConditionCompareChildCount             the direct children of `variable` against compareTo
//   ConditionVariableNumberRemainderisZero a ≠ 0, d ≠ 0 and fmod(a, d) == 0 (so 0 is never "divisible")
// The actions finish at once; results are written without a target object (global variables, or the
// reference's own object). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonDataAsset.h"
#include "platform/engine/Ref.h"
#include "platform/script/Action.h"
#include "platform/script/Condition.h"
#include "platform/script/VariableReference.h"

namespace kitout {

struct ActionSetVariableNumberToOtherVariable : IAction {
  VariableReference sourceVariable;
  VariableReference targetVariable;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionVariableMultiplicationHelper : IAction {
  VariableReference result;
  NumberProperty multiplied;
  NumberProperty value;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionSubtractByNumberAndSetResult : IAction {
  VariableReference result;
  NumberProperty numberToSubstract;
  NumberProperty value;
  bool InstantExecute(ActionContext& context) override;
};

enum class ChildCountComparison : int32_t {
  Equal = 0,
  EqualInteger = 1,
  Less = 2,
  LessOrEqual = 3,
  Greater = 4,
  GreaterOrEqual = 5,
};

struct ConditionCompareChildCount : ICondition {
  ChildCountComparison comparison = ChildCountComparison::Equal;
  ObjectProperty variable;
  NumberProperty compareTo;
  bool Check(SceneObject* target) const override;
  // The comparison of a child count c with v.
  static bool Compare(ChildCountComparison comparison, float c, float v);
};

struct ConditionVariableNumberRemainderisZero : ICondition {
  VariableReference variable;
  NumberProperty denominator;
  bool Check(SceneObject* target) const override;
  static bool RemainderIsZero(float a, float d);
};

// Editor support: names of render properties offered for text fields so marked. Nothing reads it
// while the game runs.
class RenderPropertyNamesDatabase : public SingletonDataAsset<RenderPropertyNamesDatabase> {
 public:
  std::vector<std::string> renderPropertyNames;
};

// Marks a text field as a render property name for the editor; no behaviour in the running game.
struct RenderPropertyNamesAttribute {};

}  // namespace kitout
