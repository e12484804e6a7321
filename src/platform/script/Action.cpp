/*
 * Carries an action sequence across frames: RunStepwiseFrom awaits one action's Execute, then runs
 * the instant steps after it up to the next stepwise action.
 */
#include "platform/script/Action.h"

namespace kitout {

Routine IAction::Execute(ActionContext& /*context*/) { co_await NextFrame(); }

namespace script {

Routine RunStepwiseFrom(std::span<Polymorphic<IAction>> actions, size_t at, ActionContext& context) {
  const uint64_t run = context.run;
  while (at < actions.size() && !context.Ended(run)) {
    co_await actions[at]->Execute(context);
    // The awaited action may have stopped or restarted the list, so nothing more may run for the
    // old run.
    if (context.Ended(run)) co_return;
    at = RunInstantFrom(actions, at + 1, context);
  }
}

}  // namespace script
}  // namespace kitout
