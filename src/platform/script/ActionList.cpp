#include "platform/script/ActionList.h"

#include "platform/engine/Log.h"

namespace kitout {

bool ActionList::Execute(SceneObject* target, std::function<void()> onDone) {
  if (m_running) return false;
  m_onDone = std::move(onDone);
  return BeginRun(target);
}

bool ActionList::BeginRun(SceneObject* target) {
  if (m_running) return false;
  m_running = true;
  const uint64_t run = ++m_context.run;
  m_context.target = target ? target : Owner();
  m_context.runner = this;
  m_context.stopped = false;
  const size_t at = script::RunInstantFrom(actions, 0, m_context);
  if (m_context.Ended(run)) return true;  // stopped (and maybe restarted) by one of its actions
  if (at >= actions.size()) {
    Finish();
    return true;
  }
  if (!Owner()->ActiveInHierarchy() || IsDestroying()) {
    // No routine can carry the stepwise part.
    Log::Warning("Action list stopped: its object is inactive, so its stepwise actions cannot run.", this);
    Stop();
    return true;
  }
  RoutineHandle handle = StartRoutine(Continue(at, run));
  if (!m_context.Ended(run)) m_routine = handle;  // else it finished or was stopped before its first wait
  return true;
}

Routine ActionList::Continue(size_t at, uint64_t run) {
  co_await script::RunStepwiseFrom(actions, at, m_context);
  if (!m_context.Ended(run)) Finish();
}

void ActionList::Finish() {
  m_running = false;
  m_routine = {};
  ++m_context.run;  // the finished run's routine (still unwinding) no longer matches
  if (m_onDone) {
    // Moved out first: the callback may start the next run, which sets its own.
    std::function<void()> done = std::move(m_onDone);
    m_onDone = nullptr;
    done();
  }
  // Checked first: most lists have no finish callbacks, and a frame of many short lists adds up.
  if (onFinish.PersistentCount() > 0 || onFinish.ListenerCount() > 0) onFinish.Invoke();
}

void ActionList::Stop() {
  if (!m_running) return;
  m_context.stopped = true;
  m_running = false;
  m_onDone = nullptr;
  RoutineHandle handle = std::exchange(m_routine, {});
  if (handle) StopRoutine(handle);
}

void ActionList::OnDisable() { Stop(); }

}  // namespace kitout
