/*
 * Registers the waiting actions and the event pieces with the type registry. The waits come first,
 * then the event igniter, the dispatching and callback actions, and the event name asset.
 */
#include "scripting/ScriptingTypes.h"

#include "platform/data/TypeRegistry.h"
#include "scripting/EventActions.h"
#include "scripting/TimingActions.h"

namespace kitout {

void RegisterScriptingTypes(TypeRegistry& r) {
  r.Record<ActionWaitForVariable, IAction>("ActionWaitForVariable").Field("variable", &ActionWaitForVariable::variable);
  r.Record<ActionWaitScalable, IAction>("ActionWaitScalable")
      .Field("variable", &ActionWaitScalable::variable)
      .Field("waitTime", &ActionWaitScalable::waitTime);
  r.Record<ActionRandomWait, IAction>("ActionRandomWait")
      .Field("waitTimeMin", &ActionRandomWait::waitTimeMin)
      .Field("waitTimeMax", &ActionRandomWait::waitTimeMax);
  // It has no fields to list, but still needs an entry for its name to be registered.
  r.Record<ActionWaitForNextFrame, IAction>("ActionWaitForNextFrame");

  // The subscription id and subscribed name are left out, as OnStart sets them at run time.
  r.Record<IgniterEventReceive, IIgniter>("IgniterEventReceive")
      .Field("eventName", &IgniterEventReceive::eventName)
      .Field("storeInvoker", &IgniterEventReceive::storeInvoker);
  r.Record<ActionDispatchEvent, IAction>("ActionDispatchEvent").Field("eventName", &ActionDispatchEvent::eventName);
  // Here eventName is a variable reference, whereas ActionDispatchEvent holds the text itself.
  r.Record<ActionDispatchEventGlobalVariable, IAction>("ActionDispatchEventGlobalVariable")
      .Field("eventName", &ActionDispatchEventGlobalVariable::eventName);
  r.Record<ActionCallMethodOnMainThread, IAction>("ActionCallMethodOnMainThread")
      .Field("callMethods", &ActionCallMethodOnMainThread::callMethods);
  r.Class<EventsDatabase, DataAsset>("EventsDatabase").Field("eventNames", &EventsDatabase::eventNames);
}

}  // namespace kitout
