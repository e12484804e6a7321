/*
 * Connects triggers and action lists to named events. Dispatch actions send a name and invoker to
 * the EventDispatcher, and a subscribed igniter answers by firing its trigger. Without a
 * dispatcher, subscribing and dispatching are skipped.
 */
#include "scripting/EventActions.h"

#include "platform/script/EventDispatcher.h"
#include "platform/script/Trigger.h"

namespace kitout {

void IgniterEventReceive::OnStart(Trigger& trigger) {
  EventDispatcher* events = EventDispatcher::Instance();
  if (!events) return;
  // Owned by the trigger: the dispatcher drops the subscription once the trigger is freed, and the
  // callable reaches this record only through the live trigger.
  Ref<Trigger> self(&trigger);
  // The igniter's slot stands in for a raw pointer to it, so it must keep its place in the list.
  // As the second of three it gets 1; if not found it gets 3, which the callback's range check
  // rejects while the size stays 3.
  const size_t index = [&] {
    for (size_t i = 0; i < trigger.igniters.size(); ++i)
      if (trigger.igniters[i].Get() == this) return i;
    return trigger.igniters.size();
  }();
  m_subscribedName = eventName;
  m_subscription = events->Subscribe(m_subscribedName, &trigger, [self, index](SceneObject* invoker) {
    Trigger* t = self.Get();
    if (!t || index >= t->igniters.size()) return;
    if (auto* receiver = dynamic_cast<IgniterEventReceive*>(t->igniters[index].Get())) receiver->OnReceiveEvent(*t, invoker);
  });
}

void IgniterEventReceive::OnReceiveEvent(Trigger& trigger, SceneObject* invoker) {
  // Stored before Fire, so whatever the trigger starts can already read the new invoker.
  if (storeInvoker.IsSet()) storeInvoker.Set(invoker, Value(static_cast<const Object*>(invoker)));
  trigger.Fire(invoker);
}

bool ActionDispatchEvent::InstantExecute(ActionContext& context) {
  if (EventDispatcher* events = EventDispatcher::Instance()) events->Dispatch(eventName, context.Target());
  return true;
}

bool ActionDispatchEventGlobalVariable::InstantExecute(ActionContext& context) {
  SceneObject* target = context.Target();
  const Value value = eventName.Get(target);
  std::string name;
  // A value that does not convert to a string is dispatched under its text form.
  if (!script::FromVariableValue(value, name)) name = value.ToText();
  if (EventDispatcher* events = EventDispatcher::Instance()) events->Dispatch(name, target);
  return true;
}

bool ActionCallMethodOnMainThread::InstantExecute(ActionContext& /*context*/) {
  callMethods.Invoke();
  return true;
}

}  // namespace kitout
