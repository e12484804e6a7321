#pragma once
// Actions: the steps of an action list (ActionList.h), designer data held as Polymorphic<IAction>.
//
// Running one action: the list calls InstantExecute; true means the action has finished and the list
// goes on with the next one in the same frame. False means the action goes on stepwise: the list then
// runs the routine Execute returns (resumed on later frames by the engine's routines, Routine.h) and
// goes on when it ends. The default Execute waits one frame, so an action that only needs "not in this
// frame" returns false and overrides nothing else; an action that has no instant part returns false
// at once and does its work in Execute.
//
// Lifetime: an action is a record inside the list that runs it and is only run by that list, one run
// at a time, so it may keep state between its instant step and its routine (the branch action keeps
// the branch it chose). Records must not be added to or removed from a list while it runs.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/data/Polymorphic.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

class Component;

// What a running action sees: the object the list runs on (the invoker: a trigger's cause, or the
// list's own object) and the component whose routines carry the stepwise parts.
struct ActionContext {
  Ref<SceneObject> target;
  Component* runner = nullptr;
  // Serial of the current run, and whether it was stopped: a sequence ends at the next action boundary
  // once its run is stopped or replaced by a newer one (stopped and restarted from inside an action).
  uint64_t run = 0;
  bool stopped = false;

  SceneObject* Target() const { return target.Get(); }
  bool Ended(uint64_t ofRun) const { return stopped || run != ofRun; }
};

class IAction : public PolymorphicRecord {
 public:
  // True when the action has finished; false to continue with Execute.
  virtual bool InstantExecute(ActionContext& context) = 0;
  // The stepwise part, run when InstantExecute returned false. The default waits one frame.
  virtual Routine Execute(ActionContext& context);
  // Called when the list holding the action wakes, before any run: the action builds here what its
  // first run would otherwise build in the middle of a frame. The default does nothing.
  virtual void Prepare() {}
};

using ActionSequence = std::vector<Polymorphic<IAction>>;

namespace script {
// Prepare on every action of the sequence.
inline void PrepareAll(std::span<Polymorphic<IAction>> actions) {
  for (Polymorphic<IAction>& a : actions)
    if (IAction* action = a.Get()) action->Prepare();
}

// Runs actions[from..] instantly (empty entries are skipped) until one returns false or the context
// is stopped; returns its index, or actions.size() when every action finished.
// Inline: a frame of many short lists is mostly this loop.
inline size_t RunInstantFrom(std::span<Polymorphic<IAction>> actions, size_t from, ActionContext& context) {
  const uint64_t run = context.run;
  size_t i = from;
  for (; i < actions.size() && !context.Ended(run); ++i) {
    IAction* action = actions[i].Get();
    if (action && !action->InstantExecute(context)) return i;
  }
  return i;
}
// Continues a sequence whose action `at` returned false from its instant step: runs its Execute,
// then the rest of the sequence (instant steps inline, stepwise ones awaited), until the end or a stop.
Routine RunStepwiseFrom(std::span<Polymorphic<IAction>> actions, size_t at, ActionContext& context);
}  // namespace script

}  // namespace kitout
