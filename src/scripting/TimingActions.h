#pragma once
// Waits for action lists, beside the package's fixed ActionWait. None has an instant step; each is
// measured on the game clock (it stands still at time scale 0, for example while an ad is shown):
//   ActionWaitForVariable   waits the variable's number of seconds
//   ActionWaitScalable      waits waitTime x the variable's number
//   ActionRandomWait        waits a duration drawn from [waitTimeMin, waitTimeMax] (inclusive)
//   ActionWaitForNextFrame  waits for the end of this frame and the end of the next one
// The timed ones compute stopTime once, when they start (the variable is read then only), wait until
// the game time is strictly past it, then one frame more. An empty variable counts as 0; one holding
// something other than a number is reported by its reference and counts as 0.
#include "platform/script/Action.h"
#include "platform/script/VariableReference.h"

namespace kitout {

struct ActionWaitForVariable : IAction {
  VariableReference variable;
  bool InstantExecute(ActionContext& /*context*/) override { return false; }
  Routine Execute(ActionContext& context) override;
};

struct ActionWaitScalable : IAction {
  VariableReference variable;
  float waitTime = 0.0f;
  bool InstantExecute(ActionContext& /*context*/) override { return false; }
  Routine Execute(ActionContext& context) override;
};

struct ActionRandomWait : IAction {
  float waitTimeMin = 0.1f;
  float waitTimeMax = 1.5f;
  bool InstantExecute(ActionContext& /*context*/) override { return false; }
  Routine Execute(ActionContext& context) override;
};

struct ActionWaitForNextFrame : IAction {
  bool InstantExecute(ActionContext& /*context*/) override { return false; }
  Routine Execute(ActionContext& context) override;
};

namespace script {
// Waits until the game time is strictly greater than `stopTime`, then one frame more.
Routine WaitPastGameTime(double stopTime);
}  // namespace script

}  // namespace kitout
