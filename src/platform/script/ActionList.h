#pragma once
// ActionList: a component holding an ordered list of actions (Action.h) that it runs on a target
// object, one after another.
//
//   list->Execute(target);                 // target none: the list's own object
//   list->Execute(target, [] { ... });     // with a done callback for this run
//   list->IsRunning(); list->Stop();
//
// A run goes through the instant steps in the same call; only when an action does not finish at once
// does the list start a routine (on this component) that resumes on later frames. A run whose actions
// are all instant therefore finishes inside Execute, starts no routine and allocates nothing.
//
// When the run ends, the done callback given to Execute runs, then the designer list onFinish. Execute
// while a run is going on is refused (returns false; the running one goes on). Stop ends a run at
// once, without the done callbacks (the run did not finish); a stopped list can run again at once.
// Deactivating the object or disabling the component stops the run too, as it stops its routines.
// A run needs an active object only for its stepwise part: a list on an inactive object runs its
// instant steps and is stopped, with a warning, at the first stepwise one.
#include <cstdint>
#include <functional>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/script/Action.h"

namespace kitout {

class ActionList : public Component {
 public:
  ActionSequence actions;

 private:
  // The run state sits next to `actions`: a frame of many short lists touches only these lines.
  ActionContext m_context;
  std::function<void()> m_onDone;
  RoutineHandle m_routine;
  bool m_running = false;

 public:
  CallbackList<> onFinish;

  // Starts a run; false when one is already running. `onDone` runs when this run finishes.
  bool Execute(SceneObject* target, std::function<void()> onDone);
  bool Execute(SceneObject* target = nullptr) { return BeginRun(target); }
  // Execute on the list's own object, for callback lists and scripts.
  void Run() { Execute(nullptr); }
  void Stop();
  bool IsRunning() const { return m_running; }
  // The target of the current (or last) run.
  SceneObject* Target() const { return m_context.Target(); }

 protected:
  void Awake() override { script::PrepareAll(actions); }
  void OnDisable() override;

 private:
  bool BeginRun(SceneObject* target);
  Routine Continue(size_t at, uint64_t run);
  void Finish();
};

}  // namespace kitout
