#pragma once
// Conditions: tests on a target object, designer data held as Polymorphic<ICondition>. A list of
// conditions holds when every one of them holds (an empty list holds; empty entries are skipped).
// ConditionList is that list as a component, for triggers and callback lists to test.
#include <span>
#include <vector>

#include "platform/data/Polymorphic.h"
#include "platform/engine/Component.h"

namespace kitout {

class ICondition : public PolymorphicRecord {
 public:
  // `target` may be none (a list run without a target object).
  virtual bool Check(SceneObject* target) const = 0;
};

using ConditionSequence = std::vector<Polymorphic<ICondition>>;

namespace script {
// True when every condition holds for `target`; stops at the first that does not.
bool CheckAll(std::span<const Polymorphic<ICondition>> conditions, SceneObject* target);
}  // namespace script

class ConditionList : public Component {
 public:
  ConditionSequence conditions;

  // Target none: the list's own object.
  bool Check(SceneObject* target = nullptr) const { return script::CheckAll(conditions, target ? target : Owner()); }
};

}  // namespace kitout
