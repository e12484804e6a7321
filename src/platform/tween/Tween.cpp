/*
 * Turns each call on a tween or sequence handle into a change or query on the live record behind
 * it. Option setters go through Edit, which also takes the record off the fast update path;
 * controls, queries and the sequence builders go through Lookup, which leaves the record as it is.
 * Work that involves callbacks, completion or timelines is passed to the TweenSystem by index,
 * once Resolve has shown that the index still belongs to this handle. With no system or no live
 * record, setters just return the handle and queries return false or zero.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Object.h"
#include "platform/tween/Curve.h"
#include "platform/tween/TweenSystem.h"

namespace kitout {

namespace {

// The live record behind a handle with its system, or nulls when the tween is gone.
struct Resolved {
  TweenSystem* system = nullptr;
  TweenSystem::Record* record = nullptr;
  explicit operator bool() const { return record != nullptr; }
};

Resolved Lookup(const Tween& t) {
  Resolved r;
  r.system = TweenSystem::Find();
  if (r.system) r.record = r.system->Resolve(t);
  return r;
}

// For changes: the tween goes back to the full update path, which re-checks its options.
Resolved Edit(const Tween& t) {
  Resolved r = Lookup(t);
  // AdvanceOne grants this flag only to tweens without a curve, an OnUpdate or incremental loops,
  // and the fast path does not test those again, so an option change has to withdraw it.
  if (r) r.record->flags &= static_cast<uint16_t>(~TweenSystem::kFastReady);
  return r;
}

void SetFlag(TweenSystem::Record& r, uint16_t flag, bool on) {
  if (on) {
    r.flags |= flag;
  } else {
    r.flags &= static_cast<uint16_t>(~flag);
  }
}

}  // namespace

Tween& Tween::SetDelay(float seconds) {
  // NaN fails both comparisons, so it becomes 0 just as negative, infinite and huge delays do.
  if (auto r = Edit(*this)) r.record->delay = (seconds > 0.0f && seconds < 1e30f) ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto r = Edit(*this)) {
    // Unset is resolved here, falling back to OutQuad when the default is itself Unset, so the
    // record never takes Unset from this call.
    if (ease == Ease::Unset) ease = r.system->Defaults().ease == Ease::Unset ? Ease::OutQuad : r.system->Defaults().ease;
    r.record->ease = ease;
    r.record->params = EaseParams::Default(ease);
    // EasedFraction prefers the curve while this flag is set, so a named ease has to clear it to
    // take effect.
    SetFlag(*r.record, TweenSystem::kCurveEase, false);
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  // Resolves Unset and drops any curve first; the default parameters it picks are then
  // overwritten.
  SetEase(ease);
  if (auto r = Edit(*this)) r.record->params = {overshootOrAmplitude, period};
  return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
  if (auto r = Edit(*this)) r.system->SetCurve(m_index, curve);
  return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType type) {
  if (auto r = Edit(*this)) {
    if (r.record->parent != TweenSystem::kNoParent) return *this;  // placed: the sequence has its length
    // For example -5 becomes -1, 0 becomes 1 and 3 stays 3.
    r.record->loops = loops < 0 ? -1 : std::max<int32_t>(1, loops);
    r.record->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto r = Edit(*this)) SetFlag(*r.record, TweenSystem::kRealTime, realTime);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // StartIfNeeded reads the flag once, when it works out the end value, so a change after the
  // start has no effect, even through Restart.
  if (auto r = Edit(*this)) SetFlag(*r.record, TweenSystem::kRelative, relative);
  return *this;
}

Tween& Tween::SetFrom(bool from) {
  // Only before the start: afterwards the start and end values are already taken.
  if (auto r = Edit(*this); r && !(r.record->flags & TweenSystem::kStarted))
    SetFlag(*r.record, TweenSystem::kFrom, from);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  // Finish reads the flag after OnComplete has run, so that callback can still decide whether the
  // tween stays.
  if (auto r = Edit(*this)) SetFlag(*r.record, TweenSystem::kAutoKill, autoKill);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  // Stores the id, not the pointer, so a destroyed target can be noticed later; null means the
  // tween has no target to watch.
  if (auto r = Edit(*this)) r.record->target = target ? target->Id() : ObjectId{};
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto r = Edit(*this)) r.system->SetCallback(m_index, TweenSystem::kOnStart, std::move(fn));
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto r = Edit(*this)) r.system->SetCallback(m_index, TweenSystem::kOnUpdate, std::move(fn));
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (auto r = Edit(*this)) r.system->SetCallback(m_index, TweenSystem::kOnStepComplete, std::move(fn));
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto r = Edit(*this)) r.system->SetCallback(m_index, TweenSystem::kOnComplete, std::move(fn));
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto r = Edit(*this)) r.system->SetCallback(m_index, TweenSystem::kOnKill, std::move(fn));
  return *this;
}

void Tween::Pause() {
  // A placed tween is driven by its sequence and cannot be paused alone. Lookup is enough here
  // because the fast path tests kPaused itself.
  if (auto r = Lookup(*this); r && r.record->parent == TweenSystem::kNoParent)
    SetFlag(*r.record, TweenSystem::kPaused, true);
}

void Tween::Play() {
  if (auto r = Lookup(*this)) SetFlag(*r.record, TweenSystem::kPaused, false);
}

void Tween::TogglePause() {
  if (auto r = Lookup(*this); r && r.record->parent == TweenSystem::kNoParent)
    SetFlag(*r.record, TweenSystem::kPaused, !(r.record->flags & TweenSystem::kPaused));
}

void Tween::Kill(bool complete) {
  if (auto r = Lookup(*this)) r.system->Kill(m_index, complete);
}

void Tween::Complete() {
  if (auto r = Lookup(*this)) r.system->Complete(m_index);
}

void Tween::Restart() {
  if (auto r = Lookup(*this)) r.system->Restart(m_index);
}

bool Tween::IsActive() const { return static_cast<bool>(Lookup(*this)); }

bool Tween::IsPlaying() const {
  auto r = Lookup(*this);
  return r && !(r.record->flags & (TweenSystem::kPaused | TweenSystem::kCompleted));
}

bool Tween::IsComplete() const {
  auto r = Lookup(*this);
  return r && (r.record->flags & TweenSystem::kCompleted);
}

int64_t Tween::CompletedLoops() const {
  auto r = Lookup(*this);
  return r ? r.system->CompletedLoopsOf(m_index) : 0;
}

float Tween::Elapsed() const {
  auto r = Lookup(*this);
  return r ? r.record->position : 0.0f;
}

float Tween::Duration() const {
  auto r = Lookup(*this);
  return r ? r.record->duration : 0.0f;
}

Sequence& Sequence::Append(Tween tween) {
  // The current duration is the end of the timeline, intervals included. Place measures the
  // child's length once, so set its delay and loops before appending it.
  if (auto r = Lookup(*this)) r.system->Place(m_index, r.record->duration, tween);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // After appending A (1 s) and B (2 s), a joined tween starts at 1 s with B. Callbacks and
  // intervals do not move this point.
  if (auto r = Lookup(*this)) r.system->Place(m_index, r.system->LastPlacedStart(m_index), tween);
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
  if (auto r = Lookup(*this)) r.system->Place(m_index, atTime, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto r = Lookup(*this)) r.system->AddInterval(m_index, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // A callback sharing its time with a tween appended afterwards runs first when the timeline goes
  // forward, as equal times keep their placing order.
  if (auto r = Lookup(*this)) r.system->PlaceCallback(m_index, r.record->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto r = Lookup(*this)) r.system->PlaceCallback(m_index, atTime, std::move(fn));
  return *this;
}

}  // namespace kitout
