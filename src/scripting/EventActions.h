#pragma once
// The game's pieces on the package's named events (EventDispatcher):
//   IgniterEventReceive  a trigger source: subscribes to `eventName` when its trigger starts (the name
//                        is read then; changing it later does not move the subscription) and fires
//                        the trigger with the invoker as target, after storing the invoker in
//                        `storeInvoker` (when set). The subscription belongs to the trigger: the
//                        dispatcher drops it when the trigger is destroyed
//   ActionDispatchEvent  dispatches `eventName` with the list's target as invoker
//   ActionDispatchEventGlobalVariable  the same, with the name read as text from a variable
//   ActionCallMethodOnMainThread  invokes its callback list right away, in list order
//   EventsDatabase       the event names editor pickers offer (the running game never reads it)
//   ScriptEventIdAttribute  marks a text field as holding an event name (for the editor)
// Main thread only.
#include <string>
#include <vector>

#include "core/SingletonDataAsset.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Delegate.h"
#include "platform/script/Action.h"
#include "platform/script/Igniter.h"
#include "platform/script/VariableReference.h"

namespace kitout {

struct ScriptEventIdAttribute {};

struct IgniterEventReceive : IIgniter {
  std::string eventName = "my-event";
  VariableReference storeInvoker;

  void OnStart(Trigger& trigger) override;
  void OnReceiveEvent(Trigger& trigger, SceneObject* invoker);

 private:
  ListenerId m_subscription = 0;
  std::string m_subscribedName;
};

struct ActionDispatchEvent : IAction {
  std::string eventName = "my-event";
  bool InstantExecute(ActionContext& context) override;
};

struct ActionDispatchEventGlobalVariable : IAction {
  VariableReference eventName;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCallMethodOnMainThread : IAction {
  CallbackList<> callMethods;
  bool InstantExecute(ActionContext& context) override;
};

class EventsDatabase final : public SingletonDataAsset<EventsDatabase> {
 public:
  std::vector<std::string> eventNames;
};

}  // namespace kitout
