#include "platform/script/Action.h"

namespace kitout {

Routine IAction::Execute(ActionContext& /*context*/) { co_await NextFrame(); }

namespace script {

size_t RunInstantFrom(std::span<Polymorphic<IAction>> actions, size_t from, ActionContext& context) {
  const uint64_t run = context.run;
  size_t i = from;
  for (; i < actions.size() && !context.Ended(run); ++i) {
    IAction* action = actions[i].Get();
    if (action && !action->InstantExecute(context)) return i;
  }
  return i;
}

Routine RunStepwiseFrom(std::span<Polymorphic<IAction>> actions, size_t at, ActionContext& context) {
  const uint64_t run = context.run;
  while (at < actions.size() && !context.Ended(run)) {
    co_await actions[at]->Execute(context);
    if (context.Ended(run)) co_return;
    at = RunInstantFrom(actions, at + 1, context);
  }
}

}  // namespace script
}  // namespace kitout
