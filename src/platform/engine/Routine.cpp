/*
 * Runs coroutines for components, one RoutineTask slot per started routine. StartRoutine resumes
 * the routine at once; when it suspends on a wait, the wait is recorded in the task and ResumeTask
 * files a handle in the matching list or timer heap. RunRoutineWaiters later gathers the waits
 * that may end and resumes them in the order they began. Stopping a routine leaves its handle in
 * those containers, so readers compare serials before they act on one. Coroutine frames come from
 * a per-thread pool, also kept here.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "platform/engine/Assert.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

// Returning a handle makes the coroutine machinery resume it directly. A root has no continuation,
// so the no-op handle gives control back to ResumeTask, with the root suspended at its end: done()
// is true and its stored error can still be read.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // Back to the routine that awaited this one; it destroys this frame when its await ends.
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

// Passes the parent's task on to the child, so waits inside the child are recorded on the same
// task. Moving leaf to the child makes the next ResumeTask continue the innermost routine instead
// of the parent that is waiting for it.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = m_handle.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->leaf = m_handle;
  return m_handle;  // start the nested routine at once
}

namespace detail {
void BeginWait(RoutineTask* task, WaitKind kind, double seconds) {
  KITOUT_ASSERT(task != nullptr, "a routine waited without being started by a component");
  Engine* engine = Engine::Current();
  KITOUT_ASSERT(engine != nullptr, "a routine waited with no engine running");
  engine->BeginRoutineWait(task, kind, seconds);
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner || !owner->Owner() || !owner->Owner()->ActiveInHierarchy() || owner->IsDestroying()) {
    Log::Warning("Routine could not be started because its object is inactive.", owner);
    // The routine parameter still owns the coroutine, so its destructor frees the frame without
    // any of the body having run.
    return {};
  }
  uint32_t index;
  if (!m_freeTasks.empty()) {
    index = m_freeTasks.back();
    m_freeTasks.pop_back();
  } else {
    index = static_cast<uint32_t>(m_tasks.size());
    // Tasks are allocated one by one because promises keep raw pointers to them, which must
    // survive growth of m_tasks.
    m_tasks.push_back(std::make_unique<RoutineTask>());
  }
  RoutineTask& task = *m_tasks[index];
  task = RoutineTask{};
  task.root = routine.Release();
  task.leaf = task.root;
  task.owner = owner;
  task.serial = m_nextTaskSerial++;
  if (m_nextTaskSerial == 0) m_nextTaskSerial = 1;
  // Must be set before the first resume, since a wait finds its task through the promise.
  task.root.promise().task = &task;
  ++owner->m_routineCount;
  ++m_stats.routinesStarted;
  // Built before ResumeTask, because a routine that ends in its first resume has its slot cleared.
  // The caller then gets a handle whose serial no longer matches.
  const RoutineHandle handle{index, task.serial};
  ResumeTask(index);
  return handle;
}

void Engine::BeginRoutineWait(RoutineTask* task, WaitKind kind, double seconds) {
  task->wait = kind;
  task->waitFrame = m_time.frameCount;
  // Serves as the resume order and also identifies this one wait, so a timer entry from an earlier
  // wait of the same task can be told apart.
  task->waitSeq = m_nextWaitSeq++;
  // Clears what an earlier WaitUntil left; a new WaitUntil fills both fields in after this call
  // returns.
  task->predicate = nullptr;
  task->predicateState = nullptr;
  if (kind == WaitKind::GameTime) task->until = m_time.time + seconds;
  if (kind == WaitKind::RealTime) task->until = m_time.unscaledTime + seconds;
}

void Engine::ResumeTask(uint32_t index) {
  RoutineTask* task = m_tasks[index].get();
  task->running = true;
  // If this is still None after the resume, the routine suspended without calling
  // BeginRoutineWait.
  task->wait = WaitKind::None;
  ++m_stats.routineResumes;
  task->leaf.resume();
  task = m_tasks[index].get();
  task->running = false;
  if (task->stopRequested || task->root.done()) {
    task->wait = WaitKind::None;  // a wait begun in this resume was never queued
    // Only the root's error is looked at: an error in a nested routine is rethrown in its parent
    // by await_resume and gets here only if no routine on the way catches it.
    if (task->root.done() && task->root.promise().error) {
      try {
        std::rethrow_exception(task->root.promise().error);
      } catch (const std::exception& e) {
        Log::Exception(std::string("Routine failed: ") + e.what(), task->owner);
      } catch (...) {
        Log::Exception("Routine failed with an unknown exception", task->owner);
      }
    }
    FinishTask(index);
    return;
  }
  // Queue it for the phase its wait belongs to.
  const RoutineHandle handle{index, task->serial};
  switch (task->wait) {
    case WaitKind::EndOfFrame: m_endWaiters.push_back(handle); break;
    case WaitKind::GameTime: PushTimer(m_gameTimers, *task, handle); break;
    case WaitKind::RealTime: PushTimer(m_realTimers, *task, handle); break;
    case WaitKind::None: FinishTask(index); break;  // suspended on a foreign awaitable: cannot resume
    // NextFrame and Until share this list; RunRoutineWaiters tells them apart by the task's wait
    // kind.
    default: m_frameWaiters.push_back(handle); break;
  }
}

void Engine::FinishTask(uint32_t index) {
  RoutineTask& task = *m_tasks[index];
  // A cleared slot has serial 0, so finishing it again does not list its index as free twice.
  if (!task.serial) return;
  if (task.wait == WaitKind::GameTime || task.wait == WaitKind::RealTime) ++m_staleTimers;  // left in a heap
  // Destroying the root runs the destructors of its locals, and nested Routine objects held in its
  // frame free their own frames in turn.
  if (task.root) task.root.destroy();
  if (task.owner && task.owner->m_routineCount > 0) --task.owner->m_routineCount;
  task = RoutineTask{};
  m_freeTasks.push_back(index);
  ++m_stats.routinesFinished;
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle || handle.index >= m_tasks.size()) return;
  RoutineTask& task = *m_tasks[handle.index];
  // The slot may have been reused since; the serial shows whether it still holds the routine this
  // handle was made for.
  if (task.serial != handle.serial) return;
  // A coroutine may be destroyed only while suspended, so a running one gets a flag that
  // ResumeTask reads once control returns.
  if (task.running) {
    task.stopRequested = true;  // it is on the stack; finished when it suspends
    return;
  }
  FinishTask(handle.index);  // waiter lists hold (index, serial) and skip it
}

void Engine::StopRoutinesOf(Component* owner) {
  // Stops scanning as soon as the owner's count reaches zero. A running routine stays counted
  // until it suspends, so in that case the scan goes through all slots.
  for (uint32_t i = 0; i < m_tasks.size() && owner->m_routineCount > 0; ++i) {
    RoutineTask& task = *m_tasks[i];
    if (!task.serial || task.owner != owner) continue;
    if (task.running) {
      task.stopRequested = true;
    } else {
      FinishTask(i);
    }
  }
}

size_t Engine::RunningRoutineCount() const { return m_tasks.size() - m_freeTasks.size(); }

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are pooled

// The link is stored in the first bytes of the unused frame itself, so the lists need no memory of
// their own.
struct FreeFrame {
  FreeFrame* next;
};

// One set of lists per thread (a frame freed on another thread than the one that made it just moves
// lists). Trivially destructible on purpose: a frame freed while the program ends still finds them.
thread_local std::array<FreeFrame*, kFrameClasses> t_freeFrames{};

// Rounds up to whole granules, counted from zero: 1 to 64 bytes give class 0, 65 gives 1, 2048
// gives 31, and 2049 gives 32, which is not pooled.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGranule - 1) / kFrameGranule - 1; }

}  // namespace

void* detail::AllocateRoutineFrame(std::size_t size) {
  const std::size_t cls = FrameClass(size);
  if (!kPoolFrames || cls >= kFrameClasses) return ::operator new(size);
  if (FreeFrame* frame = t_freeFrames[cls]) {
    t_freeFrames[cls] = frame->next;
    return frame;
  }
  // Allocates the full class size, so the block fits any later frame of its class: a 100-byte
  // request gets 128 bytes.
  return ::operator new((cls + 1) * kFrameGranule);
}

// The size must be the one given at allocation, since it alone decides whether the block joins a
// list and which one. Pooled blocks stay in their list for reuse and are not returned to the heap.
void detail::FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  const std::size_t cls = FrameClass(size);
  if (!frame) return;
  if (!kPoolFrames || cls >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* node = static_cast<FreeFrame*>(frame);
  node->next = t_freeFrames[cls];
  t_freeFrames[cls] = node;
}

namespace {
// Min-heap order for std::push_heap/pop_heap (which build max-heaps): earlier first, then older.
template <class W>
bool LaterTimer(const W& a, const W& b) {
  return a.until != b.until ? a.until > b.until : a.seq > b.seq;
}
}  // namespace

void Engine::PushTimer(std::vector<TimedWait>& heap, const RoutineTask& task, RoutineHandle handle) {
  heap.push_back(TimedWait{task.until, task.waitSeq, handle});
  std::push_heap(heap.begin(), heap.end(), LaterTimer<TimedWait>);
}

void Engine::CollectDueTimers(std::vector<TimedWait>& heap, double now) {
  // Entries that are due but too young are parked here until the loop ends. Pushed back at once,
  // they would return to the front of the heap and the loop would never finish.
  m_timerHold.clear();
  while (!heap.empty() && heap.front().until <= now + kTimeEpsilon) {
    std::pop_heap(heap.begin(), heap.end(), LaterTimer<TimedWait>);
    const TimedWait w = heap.back();
    heap.pop_back();
    const RoutineTask& task = *m_tasks[w.handle.index];
    if (task.serial != w.handle.serial || task.waitSeq != w.seq) {
      if (m_staleTimers > 0) --m_staleTimers;  // stopped while waiting
      continue;
    }
    // WaitSeconds(0) begun in frame 10 is already due in frame 10, but is held until frame 11.
    if (m_time.frameCount > task.waitFrame) {
      m_due.push_back(DueWait{w.seq, w.handle});
    } else {
      m_timerHold.push_back(w);  // began this frame: not before the next
    }
  }
  for (const TimedWait& w : m_timerHold) {
    heap.push_back(w);
    std::push_heap(heap.begin(), heap.end(), LaterTimer<TimedWait>);
  }
}

void Engine::DropStaleTimers() {
  // Routines stopped while waiting leave entries behind; rebuild the heaps when they are most of them.
  const size_t total = m_gameTimers.size() + m_realTimers.size();
  // With 100 stale entries, a total of 150 is rebuilt and a total of 300 is left alone. Below 64
  // stale entries the rebuild is skipped whatever the total.
  if (m_staleTimers < 64 || m_staleTimers * 2 < total) return;
  for (auto* heap : {&m_gameTimers, &m_realTimers}) {
    std::erase_if(*heap, [this](const TimedWait& w) {
      const RoutineTask& task = *m_tasks[w.handle.index];
      return task.serial != w.handle.serial || task.waitSeq != w.seq;
    });
    // Erasing from the middle breaks the heap order that push_heap and pop_heap rely on.
    std::make_heap(heap->begin(), heap->end(), LaterTimer<TimedWait>);
  }
  m_staleTimers = 0;
}

void Engine::RunRoutineWaiters(bool endOfFrame) {
  if (endOfFrame) {
    if (m_endWaiters.empty()) return;
    // Swap so routines that wait again land in the (now empty) live list; capacity is kept.
    m_endScratch.swap(m_endWaiters);
    // The frame in which the wait began is not compared here, so a wait begun earlier in this
    // frame ends now.
    for (const RoutineHandle h : m_endScratch)
      if (m_tasks[h.index]->serial == h.serial && m_tasks[h.index]->wait == WaitKind::EndOfFrame) ResumeTask(h.index);
    m_endScratch.clear();
    return;
  }
  const TimeState& t = m_time;
  m_due.clear();
  if (!m_frameWaiters.empty()) {
    m_frameScratch.swap(m_frameWaiters);
    for (const RoutineHandle h : m_frameScratch) {
      const RoutineTask& task = *m_tasks[h.index];
      if (task.serial != h.serial) continue;  // stopped meanwhile
      if (t.frameCount > task.waitFrame) {
        m_due.push_back(DueWait{task.waitSeq, h});
      } else {
        m_frameWaiters.push_back(h);
      }
    }
    m_frameScratch.clear();
  }
  CollectDueTimers(m_gameTimers, t.time);
  CollectDueTimers(m_realTimers, t.unscaledTime);
  // m_due was filled from the frame list and two heaps, one after another; sorting by seq merges
  // them into the order the waits began.
  if (m_due.size() > 1)
    std::sort(m_due.begin(), m_due.end(), [](const DueWait& a, const DueWait& b) { return a.seq < b.seq; });
  // Candidates are checked at their turn: an earlier routine may have stopped a later one or changed
  // what its predicate reads.
  for (size_t i = 0; i < m_due.size(); ++i) {
    const RoutineHandle h = m_due[i].handle;
    RoutineTask& task = *m_tasks[h.index];
    // waitSeq is checked as well as the serial, so an entry counts only for the very wait it was
    // collected for.
    if (task.serial != h.serial || task.waitSeq != m_due[i].seq) continue;
    bool ready = true;
    if (task.wait == WaitKind::Until) {
      ready = task.predicate && task.predicate(task.predicateState);
      if (m_tasks[h.index]->serial != h.serial) continue;  // the predicate stopped it
    }
    if (ready) {
      ResumeTask(h.index);
    } else {
      // Queued again with waitSeq unchanged, so in later frames it still comes before routines
      // that began waiting after it.
      m_frameWaiters.push_back(h);
    }
  }
  m_due.clear();
  DropStaleTimers();
}

// Component side.
RoutineHandle Component::StartRoutine(Routine routine) {
  Engine* engine = Engine::Current();
  return engine ? engine->StartRoutine(this, std::move(routine)) : RoutineHandle{};
}
void Component::StopRoutine(RoutineHandle handle) {
  if (Engine* engine = Engine::Current()) {
    // A component can stop only its own routines. A finished slot has no owner, so an outdated
    // handle usually ends here too.
    if (handle && handle.index < engine->m_tasks.size() && engine->m_tasks[handle.index]->owner != this) return;
    engine->StopRoutine(handle);
  }
}
void Component::StopAllRoutines() {
  // The count avoids a scan of all task slots for a component that has no routines.
  if (Engine* engine = Engine::Current(); engine && m_routineCount) engine->StopRoutinesOf(this);
}

}  // namespace kitout
