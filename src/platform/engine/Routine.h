#pragma once
// Routines: C++20 coroutines run by a component across frames.
//
//   Routine Blink(Component& self) {
//     while (true) { co_await WaitSeconds(0.5f); ...; co_await NextFrame(); }
//   }
//   handle = component->StartRoutine(Blink(*this));
//
// Waits: WaitSeconds (scaled game time; stands still at time scale 0), WaitRealSeconds (unscaled),
// NextFrame, EndOfFrame, WaitUntil(predicate), and co_await of another Routine (runs it to its end).
// A wait never ends in the frame in which it began, except EndOfFrame which ends at this frame's end.
// Routines resume after Update (EndOfFrame ones after rendering); those whose waits end in the same
// frame resume in the order their waits began. Timed waits sit in a heap, so a frame costs nothing
// for routines that are still sleeping. An exception escaping a routine is
// logged at exception level and ends it.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace kitout {

struct RoutineTask;

namespace detail {
// Routine frames come from per-thread free lists by size class, so starting a routine in steady state
// (a bubble's hide, a message's close) allocates nothing: a frame freed is kept for the next of its
// size. Sizes beyond the largest class, and every frame under the address sanitizer (so it still
// sees a frame used after it ended), go to the heap.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

struct RoutineHandle {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0: none
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(m_handle); }
  Handle Release() { return std::exchange(m_handle, {}); }

  // Awaiting a routine runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() {
    if (m_handle && m_handle.promise().error) std::rethrow_exception(m_handle.promise().error);
  }

 private:
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

// Internal record of one started routine.
struct RoutineTask {
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost routine to resume
  class Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;  // frame in which the wait began
  uint64_t waitSeq = 0;    // order in which waits began: ties in one frame resume in this order
  double until = 0.0;
  bool (*predicate)(void*) = nullptr;
  void* predicateState = nullptr;
  uint32_t serial = 0;
  bool running = false;
  bool stopRequested = false;
};

namespace detail {
void BeginWait(RoutineTask* task, WaitKind kind, double seconds);
}

struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise().task, WaitKind::GameTime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise().task, WaitKind::RealTime, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise().task, WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise().task, WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

// Resumes in the first later frame in which pred() is true. The predicate lives in the awaiting
// routine's frame, so waiting allocates nothing.
template <class Pred>
struct WaitUntil {
  explicit WaitUntil(Pred p) : pred(std::move(p)) {}
  Pred pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    detail::BeginWait(task, WaitKind::Until, 0);
    task->predicate = [](void* self) -> bool { return static_cast<bool>(static_cast<WaitUntil*>(self)->pred()); };
    task->predicateState = this;
  }
  void await_resume() const noexcept {}
};
template <class Pred> WaitUntil(Pred) -> WaitUntil<Pred>;

}  // namespace kitout
