/*
 * Folds a condition list into one result, passing target unchanged, possibly null, to each Check
 * it reaches.
 */
#include "platform/script/Condition.h"

namespace kitout::script {

bool CheckAll(std::span<const Polymorphic<ICondition>> conditions, SceneObject* target) {
  for (const Polymorphic<ICondition>& c : conditions)
    if (c && !c->Check(target)) return false;
  return true;
}

}  // namespace kitout::script
