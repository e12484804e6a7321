#pragma once
// Tween: a handle to one running tween (or sequence) of the current engine's TweenSystem.
//
// A handle is an index plus a generation, checked on every use: once the tween is killed (or it
// completed and was auto-killed) every call on the handle does nothing and the queries read false.
// Handles are cheap values; copy them freely. Setters return the handle so options chain at creation:
//   Tweens::To(get, set, 1.0f, 0.5f).SetEase(Ease::InBounce).SetLoops(-1, LoopType::Yoyo);
// Options are meant to be set before the tween's first update; changing them later is allowed but
// takes effect from the next update only.
//
// Callbacks: OnStart when the delay is over and the start value has been read (again after each
// Restart, when the delay is over); OnUpdate after every applied value; OnStepComplete at the end
// of every loop, the last one included (before OnComplete); OnComplete once, after the final value;
// OnKill once, when the tween is removed (after OnComplete when it auto-kills). A frame that
// crosses several loop ends fires OnStepComplete for each of them, up to
// TweenSystem::kMaxLoopPasses per frame; loops beyond that in the same frame pass silently.
// Complete() ends the current loop only: one OnStepComplete. A tween whose target object is destroyed is removed
// silently: none of its callbacks run, since they usually touch that object.
// Main thread only.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace kitout {

class Curve;
class Object;

// What a loop does at its end. Restart jumps back to the start; Yoyo plays the next loop backwards
// (the easing mirrored in time); Incremental moves start and end on by the change each loop.
enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };


class Tween {
 public:
  Tween() = default;

  // Options.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);  // with the ease's default parameters
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  // The eased fraction becomes curve.Evaluate(t) for t in [0, 1] (the curve is copied).
  Tween& SetEase(const Curve& curve);
  // loops: the number of plays (1 = once; 0 counts as 1), -1 for endless.
  Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
  // false (default): scaled game time, stops under time scale 0; true: real time.
  Tween& SetRealTime(bool realTime = true);
  // The end value is an offset from the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // Plays the other way: from the given value (with SetRelative: the present value plus it) to the
  // value read when the tween starts. The value jumps to the given one at the start (after the
  // delay). Value and rotation tweens; punches, delayed calls and sequences ignore it.
  Tween& SetFrom(bool from = true);
  // true (default): the tween is removed when it completes. With false it stays, completed, until
  // killed, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  // The object the tween belongs to: Tweens::Kill(target) finds it, and the tween dies silently
  // when the object is destroyed. Transform tweens and punches have their transform as target.
  Tween& SetTarget(const Object* target);

  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  // Control.
  void Pause();
  void Play();
  void TogglePause();
  // Removes the tween; with complete = true it first jumps to its end (firing OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end value (for endless loops: the end of the current loop) and completes.
  void Complete();
  // Back to the start value and the start of the delay, playing; for tweens still alive (running,
  // or completed with auto-kill off). OnStart fires again when the delay is over; the start value
  // is the one read the first time.
  void Restart();

  bool IsActive() const;    // alive (not killed)
  bool IsPlaying() const;   // alive, not paused and not completed
  bool IsComplete() const;  // alive and completed (auto-kill off)
  // Loops finished so far and seconds played in the current loop (after the delay).
  int64_t CompletedLoops() const;
  float Elapsed() const;
  float Duration() const;

  explicit operator bool() const { return IsActive(); }
  uint32_t Index() const { return m_index; }
  uint32_t Generation() const { return m_generation; }
  friend bool operator==(const Tween&, const Tween&) = default;

 protected:
  friend class TweenSystem;
  Tween(uint32_t index, uint32_t generation) : m_index(index), m_generation(generation) {}

  uint32_t m_index = 0;
  uint32_t m_generation = 0;  // 0: no tween
};

// A timeline of tweens and callbacks. Tweens placed in a sequence are driven by it (their own delay
// and loops count inside it; endless loops count as one); they can no longer be controlled alone.
// Build a sequence completely before its first update: placing into a started sequence is refused.
// A sequence has the options and controls of a tween. Its ease (Linear unless set) maps each
// loop's time onto the timeline, so the whole timeline speeds up and slows down as a tween would;
// an ease that overshoots is held at the timeline's ends. Callbacks placed on the timeline fire
// whenever the timeline passes them, in the order it passes them: going backward too (yoyo loops,
// eases that swing back). A turn exactly on a callback (a yoyo's end) passes it once.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // Places `tween` after everything placed so far.
  Sequence& Append(Tween tween);
  // Places `tween` at the start of the most recently placed tween.
  Sequence& Join(Tween tween);
  // Places `tween` at `atTime` seconds from the sequence start.
  Sequence& Insert(float atTime, Tween tween);
  // Adds empty time at the end.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  friend class TweenSystem;
  friend class Tweens;
  Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace kitout
