/*
 * Runs the timed waits as routines on the game clock. The timed actions turn their setting into an
 * absolute stopTime when Execute starts and hand it to the shared WaitPastGameTime, so later
 * changes to the variable have no effect. ActionWaitForNextFrame uses no clock and counts frame
 * ends instead.
 */
#include "scripting/TimingActions.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace kitout {

namespace {

// The variable's number for `target`; empty or missing counts as 0 (a missing or mistyped one is
// reported once by the reference).
float NumberOf(const VariableReference& variable, SceneObject* target) {
  if (!variable.IsSet()) return 0.0f;
  const Value value = variable.Get(target);
  if (value.IsNone()) return 0.0f;
  float out = 0.0f;
  if (!script::FromVariableValue(value, out)) {
    variable.Report(variable.Describe(target) + " holds " + DescribeValueType(value) + ", not a Number: the wait is 0");
    return 0.0f;
  }
  return out;
}

}  // namespace

namespace script {

// With stopTime 2.0, a frame at exactly 2.0 keeps waiting; a frame at 2.016 ends the loop, and the
// routine finishes one frame later.
Routine WaitPastGameTime(double stopTime) {
  while (!(Time::GameTime() > stopTime)) co_await NextFrame();
  co_await NextFrame();
}

}  // namespace script

Routine ActionWaitForVariable::Execute(ActionContext& context) {
  const double stopTime = Time::GameTime() + NumberOf(variable, context.Target());
  co_await script::WaitPastGameTime(stopTime);
}

Routine ActionWaitScalable::Execute(ActionContext& context) {
  const double stopTime = Time::GameTime() + static_cast<double>(waitTime * NumberOf(variable, context.Target()));
  co_await script::WaitPastGameTime(stopTime);
}

Routine ActionRandomWait::Execute(ActionContext& /*context*/) {
  const double stopTime = Time::GameTime() + Random::Range(waitTimeMin, waitTimeMax);
  co_await script::WaitPastGameTime(stopTime);
}

Routine ActionWaitForNextFrame::Execute(ActionContext& /*context*/) {
  co_await EndOfFrame();
  // Moves into the next frame first, so that the second EndOfFrame belongs to that frame and not
  // to the current one.
  co_await NextFrame();
  co_await EndOfFrame();
}

}  // namespace kitout
