#include "platform/script/ScriptRegistration.h"

#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"
#include "platform/script/Condition.h"

namespace kitout {

void RegisterScriptTypes(TypeRegistry& r) {
  // "Action" is the registry's name for a callable without arguments: the bases carry an I.
  r.Record<IAction>("IAction", "Kitout.Script.IAction");
  r.Record<ICondition>("ICondition", "Kitout.Script.ICondition");

  r.Class<ActionList>("ActionList", "Kitout.Script.ActionList")
      .Field("actions", &ActionList::actions)
      .Field("onFinish", &ActionList::onFinish)
      .Method("Execute", &ActionList::Run)
      .Method("Stop", &ActionList::Stop)
      .Property("IsRunning", &ActionList::IsRunning);
  r.Class<ConditionList>("ConditionList", "Kitout.Script.ConditionList").Field("conditions", &ConditionList::conditions);
}

}  // namespace kitout
