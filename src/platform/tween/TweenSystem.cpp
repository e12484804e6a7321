/*
 * Stores tweens in blocks of reusable records and advances the top-level ones from AfterUpdate. A
 * pass over the active list takes a short inline path for plain value tweens and AdvanceOne for
 * the rest. Children of a sequence are not advanced by the pass: ApplyLoop moves the sequence's
 * timeline, which positions each child through GotoChild and ApplyAt. User callbacks run in the
 * middle of this and may kill or create tweens, so killing only marks a record, its slot is
 * released after the pass, and Live is checked again after callbacks.
 */
#include "platform/tween/TweenSystem.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kitout {

namespace {

// Tolerance for comparing times, so that rounding in summed frame deltas does not push a loop end
// or a callback into the next frame.
constexpr float kEpsilon = static_cast<float>(kTimeEpsilon);
constexpr float kTwoPi = 6.28318530717958647692f;

// Process-wide, so a handle kept from an earlier run never matches a record of a later one.
uint32_t NextGeneration() {
  static uint32_t next = 0;
  // Skips 0 when the counter wraps, because generation 0 marks an empty handle and a released
  // record.
  if (++next == 0) ++next;
  return next;
}

// NaN fails the first comparison, so negative, infinite and NaN inputs all become 0.
float SanitizeSeconds(float s) { return (s > 0.0f && std::isfinite(s)) ? s : 0.0f; }

// The glm::quat constructor takes w first, while the vec4 form keeps it last.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 ToVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Spherical interpolation that also extrapolates (eases that overshoot pass e outside [0, 1]).
glm::vec4 Slerp(const glm::vec4& a, const glm::vec4& b, float e) {
  const float cosTheta = glm::dot(a, b);
  // For nearly equal rotations the sine below comes close to zero, so a normalised straight line
  // replaces the division.
  if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * e);
  const float theta = std::acos(std::clamp(cosTheta, -1.0f, 1.0f));
  const float sinTheta = std::sin(theta);
  return a * (std::sin((1.0f - e) * theta) / sinTheta) + b * (std::sin(e * theta) / sinTheta);
}

// The punch offset factor at eased time t: `vibrato` full swings, the backward halves scaled by
// the elasticity, the whole decaying linearly to exactly 0 at the end.
float PunchFactor(float t, int32_t vibrato, float elasticity) {
  if (t >= 1.0f || t <= 0.0f) return 0.0f;
  float swing = std::sin(kTwoPi * static_cast<float>(vibrato) * t);
  // With vibrato 10 and elasticity 0.5, t = 0.025 gives a full forward swing of 1 * 0.975, and t =
  // 0.075 a backward one of -0.5 * 0.925 = -0.4625.
  if (swing < 0.0f) swing *= elasticity;
  return swing * (1.0f - t);
}

glm::vec4 Interpolate(const glm::vec4& start, const glm::vec4& change, const glm::vec4& end, float e) {
  // Exact ends are returned as stored, since start + change * 1 can differ from end by rounding.
  if (e == 1.0f) return end;
  if (e == 0.0f) return start;
  return start + change * e;
}

}  // namespace

TweenSystem& TweenSystem::Get() { return Engine::CurrentSystem<TweenSystem>(); }

TweenSystem* TweenSystem::Find() { return Engine::FindCurrentSystem<TweenSystem>(); }

TweenSystem::TweenSystem() {
  m_active.reserve(kBlockSize);
  m_activeRecords.reserve(kBlockSize);
  m_free.reserve(kBlockSize);
  m_pendingRelease.reserve(kBlockSize);
}

TweenSystem::~TweenSystem() {
  for (uint32_t i = 0; i < m_recordCount; ++i) {
    Cold& c = ColdOf(i);
    // Release sets destroy to null, so only captures still held by a record are destroyed here.
    if (c.destroy) c.destroy(Rec(i).storage);
    c.destroy = nullptr;
  }
}

void TweenSystem::Shutdown() {
  // Quitting removes every tween without callbacks: the objects they touch are going away.
  BusyScope busy(*this);
  // MarkKilled flags and queues but leaves m_active unchanged, so the list can be walked directly.
  // Children still in the list are skipped by Live once their sequence has killed them.
  for (uint32_t index : m_active)
    if (Live(Rec(index))) MarkKilled(index, true);
}

void TweenSystem::AfterUpdate() { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (uint32_t index : m_active) {
    const Record& r = Rec(index);
    // A child placed since the last flush is still in the list, hence the parent test.
    if (Live(r) && r.parent == kNoParent) ++n;
  }
  return n;
}

// ---------------------------------------------------------------------------------------------------
// Records

Tween TweenSystem::Create(Kind kind, float duration, const Object* target) {
  uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    // Blocks are held by pointer, so growing m_blocks does not move existing records; the raw
    // pointers in m_activeRecords depend on that.
    if ((m_recordCount >> kBlockBits) >= m_blocks.size()) m_blocks.push_back(std::make_unique<Block>());
    index = m_recordCount++;
  }
  Record& r = Rec(index);
  // Resets only the record; Release has already cleared the callbacks, curve and entries in the
  // cold part of a reused slot.
  r = Record{};
  r.generation = NextGeneration();
  r.kind = kind;
  r.flags = kAlive;
  if (m_defaults.autoKill) r.flags |= kAutoKill;
  if (m_defaults.realTime) r.flags |= kRealTime;
  r.ease = m_defaults.ease == Ease::Unset ? Ease::OutQuad : m_defaults.ease;
  r.params = EaseParams::Default(r.ease);
  r.duration = SanitizeSeconds(duration);
  if (target) r.target = target->Id();
  // The two lists run in parallel: the same position in both refers to the same tween, so they
  // have to be changed together.
  m_active.push_back(index);
  m_activeRecords.push_back(&r);
  return Tween(index, r.generation);
}

TweenSystem::Record* TweenSystem::Resolve(const Tween& handle) {
  if (handle.m_generation == 0 || handle.m_index >= m_recordCount) return nullptr;
  Record& r = Rec(handle.m_index);
  // A killed record stops resolving as soon as it is marked, although its slot is released later.
  return (r.generation == handle.m_generation && Live(r)) ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Resolve(const Tween& handle) const {
  return const_cast<TweenSystem*>(this)->Resolve(handle);
}

void TweenSystem::SetCurve(uint32_t index, const Curve& curve) {
  Rec(index).flags |= kCurveEase;
  ColdOf(index).curve = curve;
}

void TweenSystem::SetPunch(uint32_t index, int32_t vibrato, float elasticity) {
  ColdOf(index).punchVibrato = std::max<int32_t>(1, vibrato);
  // At 0 the backward halves of a punch vanish, at 1 they are as strong as the forward ones; a
  // non-finite value counts as 1.
  ColdOf(index).punchElasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
}

void TweenSystem::SetGiven(uint32_t index, const glm::vec4& given) { ColdOf(index).given = given; }

void TweenSystem::SetCallback(uint32_t index, int which, std::function<void()> fn) {
  // Only these two callbacks have a presence flag, which lets Fire return without reading the cold
  // record on frequent events. For the others the flag is 0 and the lines below change nothing.
  const uint16_t flag = which == kOnUpdate ? kHasOnUpdate : (which == kOnStepComplete ? kHasOnStepComplete : 0);
  if (fn) {
    Rec(index).flags |= flag;
  } else {
    Rec(index).flags &= static_cast<uint16_t>(~flag);
  }
  ColdOf(index).callbacks[which] = std::move(fn);
}

Object* TweenSystem::TargetOf(const Record& r, bool& gone) const {
  // A null result has two meanings that callers must tell apart: no target was set (gone is false)
  // or the target has been destroyed (gone is true).
  gone = false;
  if (!r.target) return nullptr;
  Object* o = ObjectTable::Resolve(r.target);
  gone = (o == nullptr);
  return o;
}

void TweenSystem::Fire(uint32_t index, int which) {
  if (which == kOnUpdate && !(Rec(index).flags & kHasOnUpdate)) return;
  if (which == kOnStepComplete && !(Rec(index).flags & kHasOnStepComplete)) return;
  auto& fn = ColdOf(index).callbacks[which];
  if (!fn) return;
  BusyScope busy(*this);
  fn();
}

void TweenSystem::MarkKilled(uint32_t index, bool silent) {
  Record& r = Rec(index);
  // A second kill ends here, so the slot is queued for release once and OnKill fires at most once,
  // even if a callback kills the tween again.
  if (!Live(r)) return;
  BusyScope busy(*this);
  r.flags |= kKilled;
  m_activeDirty = true;
  m_pendingRelease.push_back(index);
  if (r.kind == Kind::Sequence) {
    for (auto& e : ColdOf(index).entries) {
      if (e.child == kNoParent) continue;
      Record& c = Rec(e.child);
      // The child may have been killed earlier and its slot given to another tween; the generation
      // shows whether it is still the one placed here. Children are killed first, so their OnKill
      // runs before the sequence's own.
      if (c.generation == e.childGeneration) MarkKilled(e.child, silent);
    }
  }
  if (!silent) Fire(index, kOnKill);
}

void TweenSystem::Release(uint32_t index) {
  Record& r = Rec(index);
  Cold& c = ColdOf(index);
  if (c.destroy) c.destroy(r.storage);
  c.destroy = nullptr;
  c.capture = nullptr;
  c.completedLoops = 0;
  c.punchVibrato = 10;
  c.punchElasticity = 1.0f;
  r.flags = 0;
  // From here on no handle can match the slot until Create gives it a new generation.
  r.generation = 0;
  for (auto& fn : c.callbacks) fn = nullptr;
  if (c.curve.KeyCount() > 0) c.curve = Curve{};
  c.entries.clear();
  c.lastPlaced = 0.0f;
  c.sequenceTime = kBeforeStart;
  m_free.push_back(index);
}

void TweenSystem::FlushReleases() {
  // Once per frame, after the pass: killed records leave the active list and only then become free,
  // so a slot is never in the list twice. Release runs no callbacks, so the lists cannot grow here.
  for (uint32_t index : m_pendingRelease) Release(index);
  m_pendingRelease.clear();
  if (m_activeDirty) {
    size_t kept = 0;
    for (size_t i = 0; i < m_active.size(); ++i) {
      const Record& r = *m_activeRecords[i];
      // Children of sequences leave the list here although they are alive, because their sequence
      // drives them. Both lists are compacted in step and keep their order.
      if (!Live(r) || r.parent != kNoParent) continue;
      m_active[kept] = m_active[i];
      m_activeRecords[kept] = m_activeRecords[i];
      ++kept;
    }
    m_active.resize(kept);
    m_activeRecords.resize(kept);
    m_activeDirty = false;
  }
}

// ---------------------------------------------------------------------------------------------------
// Advancing

void TweenSystem::Advance(float scaledDelta, float realDelta) {
  // The pass is a separate function so that its BusyScope has ended before m_busy is tested. An
  // Advance reached from inside a callback leaves the releases to the outer one, which still holds
  // references to records.
  AdvancePass(scaledDelta, realDelta);
  if (m_busy == 0) FlushReleases();
}

void TweenSystem::AdvancePass(float scaledDelta, float realDelta) {
  BusyScope busy(*this);
  scaledDelta = std::max(0.0f, scaledDelta);
  realDelta = std::max(0.0f, realDelta);
  // Tweens created by callbacks during the pass are appended and wait for the next frame.
  const size_t count = m_active.size();
  // One comparison under this mask checks that kFastReady is set and that the tween is not killed,
  // paused or completed.
  constexpr uint16_t kFastMask = kFastReady | kKilled | kPaused | kCompleted;
  for (size_t i = 0; i < count; ++i) {
    Record& r = *m_activeRecords[i];
    const float delta = (r.flags & kRealTime) ? realDelta : scaledDelta;
    // The common case inline: in the middle of a loop of a plain value tween.
    if ((r.flags & kFastMask) == kFastReady) {
      // Kept in a local until the step is known to end inside the loop with its target present.
      // Otherwise the tween falls through to AdvanceOne, which adds delta to the unchanged
      // position itself.
      const float position = r.position + delta;
      Object* target = r.target ? ObjectTable::Resolve(r.target) : nullptr;
      if (position + kEpsilon < r.duration && (target || !r.target)) {
        r.position = position;
        float t = position / r.duration;
        // Branch-free: yoyo tweens of different lengths flip direction at random to the predictor.
        const float backward = static_cast<float>((r.flags & kBackward) != 0);
        // With backward = 1 this gives 1 - t, for example 0.25 + (1 - 0.5) = 0.75; with 0 it
        // leaves t alone.
        t += backward * (1.0f - 2.0f * t);
        const float e = EaseValue(r.ease, t, r.params);
        if (r.flags & kFloatApply) {
          const float value = e == 1.0f ? ColdOf(m_active[i]).end.x : r.start.x + r.change.x * e;  // exact at 1
          r.applyFloat(r.storage, value, target);
        } else {
          glm::vec4 value = r.start + r.change * e;
          if (e == 1.0f) [[unlikely]] value = ColdOf(m_active[i]).end;
          r.apply(r.storage, r, value, target);
        }
        continue;
      }
    }
    if (!Live(r) || r.parent != kNoParent || (r.flags & (kPaused | kCompleted))) continue;
    AdvanceOne(m_active[i], delta);
  }
}

void TweenSystem::AdvanceOne(uint32_t index, float delta) {
  Record& r = Rec(index);
  bool gone = false;
  Object* target = TargetOf(r, gone);
  if (gone) {
    MarkKilled(index, true);
    return;
  }
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += delta;
    if (r.delayElapsed + kEpsilon < r.delay) return;
    // Time beyond the delay is played in the same frame: delay 0.5, elapsed 0.48 and delta 0.05
    // leave 0.03 for the tween.
    delta = std::max(0.0f, r.delayElapsed - r.delay);
    r.delayElapsed = r.delay;
  }
  // A callback may kill, complete or pause the tween: the rest of the frame is then not played.
  const auto stopped = [&r] { return !Live(r) || (r.flags & (kCompleted | kPaused)); };
  if (!StartIfNeeded(index, target) || stopped()) return;
  // Set by Restart. The tween has started before, so StartIfNeeded returns without firing OnStart
  // and it is fired here, after the delay.
  if (r.flags & kStartPending) {
    r.flags &= static_cast<uint16_t>(~kStartPending);
    Fire(index, kOnStart);
    if (stopped()) return;
  }
  r.position += delta;
  const float d = r.duration;
  // Each loop end crossed this frame is played out with its callbacks, up to kMaxLoopPasses.
  int passes = 0;
  while (r.position + kEpsilon >= d) {
    Cold& cold = ColdOf(index);
    // True in the last loop: with loops = 3 it holds once two are completed. Endless tweens never
    // take this exit.
    if (r.loops >= 0 && cold.completedLoops + 1 >= std::max<int64_t>(1, r.loops)) {
      Finish(index, target);
      return;
    }
    if (passes == kMaxLoopPasses) {
      // Skip the rest silently. Yoyo skips an even number of loops so the timeline's direction,
      // and the state a sequence's tweens were left in at the last turn, still match.
      int64_t skip = d > 0.0f ? static_cast<int64_t>(std::floor((r.position + kEpsilon) / d))
                              : std::numeric_limits<int64_t>::max();  // finite zero-length loops: all but the last
      // Leaves the last loop for Finish: with 10 loops and 3 completed at most 6 are skipped, so
      // the tenth still ends with its callbacks.
      if (r.loops >= 0) skip = std::min<int64_t>(skip, std::max<int64_t>(1, r.loops) - 1 - cold.completedLoops);
      // Clears the lowest bit, so 7 becomes 6.
      if (r.loopType == LoopType::Yoyo) skip &= ~int64_t{1};
      cold.completedLoops += skip;
      r.position = std::max(0.0f, r.position - static_cast<float>(skip) * d);
      // Raises the count past the limit, so a loop left over from the rounding goes through
      // EndLoop instead of being skipped again.
      ++passes;
      continue;
    }
    EndLoop(index, target);
    if (stopped()) return;
    ++passes;
    if (d <= 0.0f && r.loops < 0) break;  // endless zero-length loops: one per frame
  }
  ApplyLoop(index, target, ColdOf(index).completedLoops, r.position);
  if (Live(r)) Fire(index, kOnUpdate);
  // The conditions mirror what the fast path leaves out: it adds no incremental shift, evaluates
  // no curve, fires no callback and counts no delay. Loop ends still come back here, which is
  // where a yoyo's direction is updated.
  if (Live(r) && r.kind == Kind::Value && r.parent == kNoParent && r.loopType != LoopType::Incremental &&
      !(r.flags & (kCurveEase | kHasOnUpdate | kCompleted)) && (r.flags & kStarted) && r.delayElapsed >= r.delay)
    r.flags |= kFastReady;
}

void TweenSystem::EndLoop(uint32_t index, Object* target) {
  Record& r = Rec(index);
  Cold& cold = ColdOf(index);
  const float d = r.duration;
  // The loop's end value, for its callback to see (a sequence: the rest of its timeline).
  if (r.kind == Kind::Sequence || (r.flags & kHasOnStepComplete)) {
    // For other tweens this write is left out, since the same frame goes on to apply a later
    // value.
    ApplyLoop(index, target, cold.completedLoops, d);
    if (!Live(r)) return;
  }
  ++cold.completedLoops;
  // Carries the excess into the next loop: 1.03 s of a 1 s loop leaves 0.03. The maximum covers an
  // end reached slightly early through kEpsilon. Both counters change before the callback, so it
  // sees the loop as finished.
  r.position = std::max(0.0f, r.position - d);
  Fire(index, kOnStepComplete);
  if (!Live(r)) return;
  // A yoyo plays on from the end it has reached; other loop types need the timeline and its
  // children back at the start.
  if (r.kind == Kind::Sequence && r.loopType != LoopType::Yoyo) RewindSequence(index);
}

bool TweenSystem::StartIfNeeded(uint32_t index, Object* target) {
  Record& r = Rec(index);
  if (r.flags & kStarted) return true;
  // Set before OnStart fires, so a Complete called from that callback does not start the tween a
  // second time.
  r.flags |= kStarted;
  Cold& cold = ColdOf(index);
  const glm::vec4& given = cold.given;
  if (ColdOf(index).capture) ColdOf(index).capture(r.storage, r, target);
  switch (r.kind) {
    case Kind::Value:
      ColdOf(index).end = (r.flags & kRelative) ? r.start + given : given;
      break;
    case Kind::RotationFull: {
      // Works on Euler angles instead of the quaternion, so a turn of more than a full circle is
      // not shortened to the nearest arc.
      const glm::vec3 euler = Transform::QuatToEuler(ToQuat(r.start));
      r.start = glm::vec4(euler, 0.0f);
      ColdOf(index).end = (r.flags & kRelative) ? r.start + glm::vec4(glm::vec3(given), 0.0f) : glm::vec4(glm::vec3(given), 0.0f);
      break;
    }
    case Kind::RotationFast: {
      const glm::quat q0 = ToQuat(r.start);
      const glm::quat offset = Transform::EulerToQuat(glm::vec3(given));
      glm::vec4 q1 = ToVec4((r.flags & kRelative) ? q0 * offset : offset);
      // A quaternion and its negative describe the same rotation. The non-negative dot product
      // also keeps Slerp away from opposite inputs, where its sine would be zero.
      if (glm::dot(r.start, q1) < 0.0f) q1 = -q1;  // the shorter of the two arcs
      ColdOf(index).end = q1;
      break;
    }
    case Kind::Punch:
    case Kind::PunchRotation:
      ColdOf(index).end = r.start;
      break;
    case Kind::Delay:
    case Kind::Sequence:
      break;
  }
  const bool from = (r.flags & kFrom) && (r.kind == Kind::Value || r.kind == Kind::RotationFull ||
                                          r.kind == Kind::RotationFast);
  if (from) std::swap(r.start, ColdOf(index).end);  // the shorter arc stays the shorter arc
  if (r.kind == Kind::Punch || r.kind == Kind::PunchRotation) {
    // For punches change holds the punch vector itself, as end equals start. RotationFast gets no
    // change because Slerp works from start and end.
    r.change = given;
  } else if (r.kind != Kind::RotationFast) {
    r.change = ColdOf(index).end - r.start;
  }
  // Restart copies these back, so it does not read the target's value again.
  cold.baseStart = r.start;
  cold.baseEnd = ColdOf(index).end;
  // AdvanceSequenceTo walks the entries in time order. The stable sort keeps entries with equal
  // times in the order they were placed, and nothing can be added once kStarted is set.
  if (r.kind == Kind::Sequence)
    std::stable_sort(cold.entries.begin(), cold.entries.end(),
                     [](const SequenceEntry& a, const SequenceEntry& b) { return a.at < b.at; });
  Fire(index, kOnStart);
  return Live(r);
}

float TweenSystem::EasedFraction(uint32_t index, float t) {
  const Record& r = Rec(index);
  if (r.flags & kCurveEase) return ColdOf(index).curve.Evaluate(t);
  return EaseValue(r.ease, t, r.params);
}

void TweenSystem::ApplyLoop(uint32_t index, Object* target, int64_t loop, float within) {
  Record& r = Rec(index);
  // Loops count from 0, so the odd ones run backward. The result is also kept in kBackward for the
  // fast path.
  const bool backward = r.loopType == LoopType::Yoyo && (loop & 1) != 0;
  if (backward) {
    r.flags |= kBackward;
  } else {
    r.flags &= static_cast<uint16_t>(~kBackward);
  }
  const float d = r.duration;
  if (r.kind == Kind::Sequence) {
    // The sequence's own ease maps loop time to timeline time (mirrored on a yoyo's way back);
    // overshooting eases are held inside the timeline.
    float t = d > 0.0f ? std::clamp(within / d, 0.0f, 1.0f) : 1.0f;
    if (backward) t = 1.0f - t;
    float e = t;
    // At exactly 0 and 1 the ease is not asked, so each loop reaches the timeline's ends even with
    // a flash ease that returns to 0.
    if (t > 0.0f && t < 1.0f && (r.ease != Ease::Linear || (r.flags & kCurveEase))) e = EasedFraction(index, t);
    AdvanceSequenceTo(index, std::clamp(e * d, 0.0f, d));
    return;
  }
  if (!r.apply) return;
  // A zero-length loop counts as being at its end.
  float t = d > 0.0f ? within / d : 1.0f;
  if (backward) t = 1.0f - t;
  const float e = EasedFraction(index, t);
  switch (r.kind) {
    case Kind::Value:
    case Kind::RotationFull:
      if (r.loopType == LoopType::Incremental && loop > 0) {
        // With start 0, end 10 and loop 2 the shift is 20, so this loop runs from 20 to 30.
        const glm::vec4 shift = r.change * static_cast<float>(loop);
        CallApply(r, r.storage, Interpolate(r.start + shift, r.change, ColdOf(index).end + shift, e), target);
      } else {
        CallApply(r, r.storage, Interpolate(r.start, r.change, ColdOf(index).end, e), target);
      }
      break;
    case Kind::RotationFast:
      r.apply(r.storage, r, e == 1.0f ? ColdOf(index).end : (e == 0.0f ? r.start : Slerp(r.start, ColdOf(index).end, e)), target);
      break;
    case Kind::Punch: {
      const float f = PunchFactor(e, ColdOf(index).punchVibrato, ColdOf(index).punchElasticity);
      r.apply(r.storage, r, f == 0.0f ? r.start : r.start + r.change * f, target);
      break;
    }
    case Kind::PunchRotation:
      // Passes the bare offset without adding r.start, unlike Punch above.
      r.apply(r.storage, r, r.change * PunchFactor(e, ColdOf(index).punchVibrato, ColdOf(index).punchElasticity), target);
      break;
    case Kind::Delay:
    case Kind::Sequence:
      break;
  }
}

void TweenSystem::ApplyAt(uint32_t index, Object* target, float position) {
  Record& r = Rec(index);
  const int64_t plays = std::max<int64_t>(1, r.loops);
  const float d = r.duration;
  // The position counts from the end of the delay across all loops. With 3 loops of 1 s, 2.25 is
  // loop 2 at 0.25; position 3 would give loop 3, which the clamp turns into the end of loop 2.
  int64_t loop = d > 0.0f ? static_cast<int64_t>(std::floor((position + kEpsilon) / d)) : plays - 1;
  loop = std::clamp<int64_t>(loop, 0, plays - 1);
  const float within = std::clamp(position - static_cast<float>(loop) * d, 0.0f, d);
  const int64_t previous = ColdOf(index).completedLoops;
  if (r.kind == Kind::Sequence && loop != previous && r.loopType != LoopType::Yoyo && (r.flags & kStarted)) {
    // A restarting timeline jumps between loops: finish the one it is in (or, going back, enter
    // the earlier one at its end) so its callbacks see the timeline pass them only once.
    if (loop > previous) {
      ApplyLoop(index, target, previous, d);
      if (!Live(r)) return;
      RewindSequence(index);
    } else {
      ApplyLoop(index, target, previous, 0.0f);
      if (!Live(r)) return;
      ColdOf(index).sequenceTime = d;
    }
  }
  ColdOf(index).completedLoops = loop;
  r.position = within;
  ApplyLoop(index, target, loop, within);
  // Loop ends passed going forward (the last loop's end is the caller's, with the completion).
  const int64_t passed = std::min<int64_t>(loop - previous, kMaxLoopPasses);
  // Going backward makes passed negative, so no step callbacks fire.
  for (int64_t k = 0; k < passed && Live(r) && (r.flags & kStarted); ++k) Fire(index, kOnStepComplete);
}

void TweenSystem::Finish(uint32_t index, Object* target) {
  Record& r = Rec(index);
  if (!StartIfNeeded(index, target)) return;
  // An endless tween ends with the loop it is in.
  const int64_t last = r.loops < 0 ? ColdOf(index).completedLoops : std::max<int64_t>(1, r.loops) - 1;
  if (r.kind == Kind::Sequence && last != ColdOf(index).completedLoops) {
    // Plays out the rest of the current timeline first, so the callbacks and children left in it
    // are passed before the jump to the last loop.
    ApplyLoop(index, target, ColdOf(index).completedLoops, r.duration);
    if (!Live(r)) return;
  }
  ColdOf(index).completedLoops = last;
  r.position = r.duration;
  ApplyLoop(index, target, last, r.duration);
  if (!Live(r)) return;
  Fire(index, kOnUpdate);
  if (!Live(r)) return;
  ColdOf(index).completedLoops = last + 1;
  // Set ahead of OnStepComplete and OnComplete, so both see the tween as completed and a Complete
  // call from either does nothing.
  r.flags |= kCompleted;
  Fire(index, kOnStepComplete);
  if (!Live(r)) return;
  Fire(index, kOnComplete);
  if (Live(r) && (r.flags & kAutoKill)) MarkKilled(index, false);
}

// ---------------------------------------------------------------------------------------------------
// Sequences

float TweenSystem::TotalLength(const Record& r) const {
  // The delay counts once, not once per loop, and an endless count is taken as one play.
  return r.delay + r.duration * static_cast<float>(std::max<int32_t>(1, r.loops));
}

void TweenSystem::AdvanceSequenceTo(uint32_t index, float time) {
  Record& seq = Rec(index);
  Cold& cold = ColdOf(index);
  const float previous = cold.sequenceTime;
  const bool forward = time >= previous;
  cold.sequenceTime = time;
  auto& entries = cold.entries;  // not resized once the sequence has started
  const size_t n = entries.size();
  for (size_t k = 0; k < n && Live(seq); ++k) {
    // Going backward visits the latest entry first, so where several tweens drive the same value,
    // the earlier one has the last word.
    SequenceEntry& e = entries[forward ? k : n - 1 - k];
    if (e.child == kNoParent) {
      // A callback fires when the timeline passes it going either way; a turn exactly on it (a
      // yoyo's end) passes it once.
      const bool passed = forward ? (e.at > previous + kEpsilon && e.at <= time + kEpsilon)
                                  : (e.at < previous - kEpsilon && e.at >= time - kEpsilon);
      // The span excludes the previous time and includes the new one: moving from 0.98 to 1.02
      // passes a callback at 1.0, and the next forward step does not pass it again.
      if (passed) {
        BusyScope busy(*this);
        e.callback();
      }
    } else {
      GotoChild(e, time - e.at, forward);
    }
  }
}

// Brings one child to the time local, counted from its place on the timeline, its own delay
// included. The entry's phase remembers where the child was left: 0 before its start, 1 inside, 2
// at its end. This way the start and end states are applied once on entering them, not on every
// step.
void TweenSystem::GotoChild(SequenceEntry& entry, float local, bool forward) {
  Record& c = Rec(entry.child);
  if (c.generation != entry.childGeneration || !Live(c)) return;
  bool gone = false;
  Object* target = TargetOf(c, gone);
  if (gone) {
    MarkKilled(entry.child, true);
    return;
  }
  const float total = TotalLength(c);
  if (local < c.delay) {
    if (entry.phase != 0 && (c.flags & kStarted)) {
      ApplyAt(entry.child, target, 0.0f);  // a sequence plays back to its start, its callbacks firing
      if (Live(c)) Fire(entry.child, kOnUpdate);
    }
    entry.phase = 0;
    return;
  }
  if (!StartIfNeeded(entry.child, target)) return;
  if (local + kEpsilon >= total) {
    if (entry.phase == 2) return;
    entry.phase = 2;
    // ApplyAt counts from after the delay, so the delay is taken off again.
    ApplyAt(entry.child, target, total - c.delay);
    if (Live(c)) Fire(entry.child, kOnUpdate);
    // ApplyAt fires the ends of the earlier loops only; the last one belongs here with OnComplete,
    // and neither fires when the timeline runs backward.
    if (forward && Live(c)) Fire(entry.child, kOnStepComplete);
    if (forward && Live(c)) Fire(entry.child, kOnComplete);
    return;
  }
  entry.phase = 1;
  ApplyAt(entry.child, target, local - c.delay);
  if (Live(c)) Fire(entry.child, kOnUpdate);
}

void TweenSystem::RewindSequence(uint32_t index) {
  ColdOf(index).sequenceTime = kBeforeStart;  // its callbacks fire again from the start
  auto& entries = ColdOf(index).entries;
  // Goes from the last entry to the first, so where several children drive the same value, the
  // earliest writes last and restores the original start.
  for (size_t k = entries.size(); k-- > 0 && Live(Rec(index));) {
    SequenceEntry& e = entries[k];
    if (e.child == kNoParent) continue;
    Record& c = Rec(e.child);
    if (e.phase != 0 && c.generation == e.childGeneration && Live(c) && (c.flags & kStarted)) {
      if (c.kind == Kind::Sequence) {
        // Rewinds a nested sequence directly, without passing its timeline callbacks.
        RewindSequence(e.child);
      } else {
        bool gone = false;
        Object* target = TargetOf(c, gone);
        if (!gone) ApplyAt(e.child, target, 0.0f);
      }
    }
    e.phase = 0;
  }
}

bool TweenSystem::IsEditableSequence(uint32_t sequence) const {
  if (sequence >= m_recordCount) return false;
  const Record& s = Rec(sequence);
  // A sequence already placed in another cannot grow, because its length has been counted there.
  return Live(s) && s.kind == Kind::Sequence && !(s.flags & kStarted) && s.parent == kNoParent;
}

bool TweenSystem::Place(uint32_t sequence, float atTime, const Tween& child) {
  Record* c = Resolve(child);
  if (!IsEditableSequence(sequence) || !c || child.m_index == sequence || c->parent != kNoParent ||
      (c->flags & kStarted)) {
    Log::Warning("Sequence: only a tween that has not started and is in no sequence can be placed in a sequence "
                 "that has not started");
    return false;
  }
  Record& s = Rec(sequence);
  atTime = SanitizeSeconds(atTime);
  c->flags &= static_cast<uint16_t>(~kFastReady);
  // Has to come before TotalLength below, which needs a finite number of plays.
  if (c->loops < 0) c->loops = 1;
  c->parent = sequence;
  // The parent now drives the child, and a pause set earlier could not be lifted through the
  // parent.
  c->flags &= static_cast<uint16_t>(~kPaused);
  m_activeDirty = true;
  Cold& cold = ColdOf(sequence);
  SequenceEntry e;
  e.at = atTime;
  e.child = child.m_index;
  e.childGeneration = child.m_generation;
  cold.entries.push_back(std::move(e));
  cold.lastPlaced = atTime;
  // A child at 0.5 with delay 0.25 and 2 loops of 1 s ends at 2.75. A tween inserted inside the
  // present length leaves the duration unchanged.
  s.duration = std::max(s.duration, atTime + TotalLength(*c));
  return true;
}

bool TweenSystem::PlaceCallback(uint32_t sequence, float atTime, std::function<void()> fn) {
  // Empty functions are refused because the timeline calls its callbacks without testing them.
  if (!IsEditableSequence(sequence) || !fn) return false;
  atTime = SanitizeSeconds(atTime);
  SequenceEntry e;
  e.at = atTime;
  e.callback = std::move(fn);
  ColdOf(sequence).entries.push_back(std::move(e));
  Record& s = Rec(sequence);
  s.duration = std::max(s.duration, atTime);
  return true;
}

bool TweenSystem::AddInterval(uint32_t sequence, float seconds) {
  if (!IsEditableSequence(sequence)) return false;
  Rec(sequence).duration += SanitizeSeconds(seconds);
  return true;
}

float TweenSystem::LastPlacedStart(uint32_t sequence) const {
  return sequence < m_recordCount ? ColdOf(sequence).lastPlaced : 0.0f;
}

// ---------------------------------------------------------------------------------------------------
// Controls

void TweenSystem::Kill(uint32_t index, bool complete) {
  BusyScope busy(*this);
  Record& r = Rec(index);
  if (!Live(r) || r.parent != kNoParent) return;
  if (complete && !(r.flags & kCompleted)) {
    bool gone = false;
    Object* target = TargetOf(r, gone);
    if (gone) {
      MarkKilled(index, true);
      return;
    }
    Finish(index, target);
  }
  // If Finish has already auto-killed the tween, this does nothing; with auto-kill off it is what
  // removes it.
  MarkKilled(index, false);
}

void TweenSystem::Complete(uint32_t index) {
  BusyScope busy(*this);
  Record& r = Rec(index);
  if (!Live(r) || r.parent != kNoParent || (r.flags & kCompleted)) return;
  bool gone = false;
  Object* target = TargetOf(r, gone);
  if (gone) {
    MarkKilled(index, true);
    return;
  }
  Finish(index, target);
}

void TweenSystem::Restart(uint32_t index) {
  BusyScope busy(*this);
  Record& r = Rec(index);
  if (!Live(r) || r.parent != kNoParent) return;
  r.position = 0.0f;
  r.delayElapsed = 0.0f;
  ColdOf(index).completedLoops = 0;
  // The fast path knows nothing of delays, so kFastReady has to go for the delay to be counted
  // again.
  r.flags &= static_cast<uint16_t>(~(kCompleted | kPaused | kBackward | kFastReady));
  // A tween that has not started has written no value yet and will start in the normal way.
  if (!(r.flags & kStarted)) return;
  r.flags |= kStartPending;
  const Cold& cold = ColdOf(index);
  r.start = cold.baseStart;
  ColdOf(index).end = cold.baseEnd;
  bool gone = false;
  Object* target = TargetOf(r, gone);
  if (gone) {
    MarkKilled(index, true);
    return;
  }
  if (r.kind == Kind::Sequence) {
    RewindSequence(index);
  } else {
    // The start value is written at once, before the delay runs again.
    ApplyLoop(index, target, 0, 0.0f);
  }
}

void TweenSystem::CompleteTarget(ObjectId target) {
  if (!target) return;
  BusyScope busy(*this);
  // Callbacks may append tweens and reallocate the list, so the loop goes by index up to the count
  // taken here. Tweens created on the way are left alone.
  const size_t count = m_active.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = m_active[i];
    const Record& r = Rec(index);
    if (Live(r) && r.parent == kNoParent && r.target == target) Complete(index);
  }
}

void TweenSystem::KillTarget(ObjectId target, bool complete) {
  if (!target) return;
  BusyScope busy(*this);
  const size_t count = m_active.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = m_active[i];
    const Record& r = Rec(index);
    if (Live(r) && r.parent == kNoParent && r.target == target) Kill(index, complete);
  }
}

int32_t TweenSystem::CountTarget(ObjectId target) const {
  if (!target) return 0;
  int32_t n = 0;
  for (uint32_t index : m_active) {
    const Record& r = Rec(index);
    // Killed tweens can stay in the list until the next flush, so Live is tested before counting.
    if (Live(r) && r.parent == kNoParent && r.target == target) ++n;
  }
  return n;
}

void TweenSystem::KillAllTweens(bool complete) {
  BusyScope busy(*this);
  const size_t count = m_active.size();
  // Kill ignores children of sequences; they go with their parent. Tweens created by callbacks
  // during the loop lie beyond count and survive.
  for (size_t i = 0; i < count; ++i) Kill(m_active[i], complete);
}

void TweenSystem::PauseAllTweens(bool paused) {
  // Only flags change and no callback runs, so the list can be walked directly. Tweens created
  // later are not affected.
  for (uint32_t index : m_active) {
    Record& r = Rec(index);
    if (!Live(r) || r.parent != kNoParent) continue;
    if (paused) {
      r.flags |= kPaused;
    } else {
      r.flags &= static_cast<uint16_t>(~kPaused);
    }
  }
}

}  // namespace kitout
