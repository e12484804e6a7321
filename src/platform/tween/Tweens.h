#pragma once
// Tweens: creating tweens, punches, delayed calls and sequences on the current engine, and
// controlling them by target. Every tween reads its start value when its delay is over (its first
// update), so a tween created now starts from wherever the value is then.
//
// Value tweens take a getter and a setter (any callables; stored inline in the tween record, no
// std::function). The value type comes from the end value: float, int32_t (rounded to the nearest
// integer), glm::vec2, glm::vec3, glm::vec4, Color (RGBA, channel by channel). Other modules add
// types by defining TweenValue<T> for them.
// Transform tweens: Move (world position), LocalMove, Rotate / LocalRotate (euler degrees, by the
// shortest path or by the full given angles), Scale (local scale; the scale a transform owns).
// Punches (position: local position): a decaying oscillation around the start value, `vibrato`
// full swings over the duration, `elasticity` 0 (forward only) to 1 (full backward swing); they
// end exactly at the start value.
// Main thread only; a current Engine is required.
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/data/Color.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace kitout {

class Transform;

enum class RotateMode : int32_t {
  Fast = 0,           // shortest path, never more than one full turn
  FastBeyond360 = 1,  // the full given euler angles: (0, 720, 0) from 0 turns twice
};


template <class T>
struct TweenValue;
template <>
struct TweenValue<float> {
  static constexpr int kComponents = 1;
  static glm::vec4 ToVec4(float v) { return {v, 0, 0, 0}; }
  static float FromVec4(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<int32_t> {
  static constexpr int kComponents = 1;
  static glm::vec4 ToVec4(int32_t v) { return {static_cast<float>(v), 0, 0, 0}; }
  static int32_t FromVec4(const glm::vec4& v) { return static_cast<int32_t>(std::lround(v.x)); }
};
template <>
struct TweenValue<glm::vec2> {
  static constexpr int kComponents = 2;
  static glm::vec4 ToVec4(const glm::vec2& v) { return {v, 0, 0}; }
  static glm::vec2 FromVec4(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
  static constexpr int kComponents = 3;
  static glm::vec4 ToVec4(const glm::vec3& v) { return {v, 0}; }
  static glm::vec3 FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::vec4> {
  static constexpr int kComponents = 4;
  static glm::vec4 ToVec4(const glm::vec4& v) { return v; }
  static glm::vec4 FromVec4(const glm::vec4& v) { return v; }
};

template <>
struct TweenValue<Color> {
  static constexpr int kComponents = 4;
  static glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

class Tweens {
 public:
  // Makes sure the current engine has its TweenSystem (creating tweens does this too).
  static void Init();
  // Defaults for tweens created from now on in this run (ease OutQuad, auto-kill, scaled time).
  static TweenDefaults& Defaults();

  // A tween of a plain value from getter() to `end` over `duration` seconds. Callables that reach
  // into an object should use the form with that object as target: its destruction then ends the
  // tween before they run again.
  template <class T, class G, class S>
  static Tween To(G getter, S setter, const T& end, float duration) {
    return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
  }
  // The same, belonging to `target` (e.g. a renderer whose override block the setter writes).
  template <class T, class G, class S>
  static Tween To(const Object* target, G getter, S setter, const T& end, float duration);
  // From `from` to the value getter() reads when the tween starts (To(...).SetFrom()).
  template <class T, class G, class S>
  static Tween From(G getter, S setter, const T& from, float duration) {
    return To<T>(nullptr, std::move(getter), std::move(setter), from, duration).SetFrom();
  }
  template <class T, class G, class S>
  static Tween From(const Object* target, G getter, S setter, const T& from, float duration) {
    return To<T>(target, std::move(getter), std::move(setter), from, duration).SetFrom();
  }

  static Tween Move(Transform* transform, const glm::vec3& end, float duration);
  static Tween LocalMove(Transform* transform, const glm::vec3& end, float duration);
  static Tween Rotate(Transform* transform, const glm::vec3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* transform, const glm::vec3& endEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform* transform, const glm::vec3& end, float duration);
  static Tween Scale(Transform* transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
  }
  // The same as Scale: a transform's own scale is its local scale.
  static Tween LocalScale(Transform* transform, const glm::vec3& end, float duration) {
    return Scale(transform, end, duration);
  }

  static Tween PunchPosition(Transform* transform, const glm::vec3& punch, float duration, int32_t vibrato = 10,
                             float elasticity = 1.0f);
  static Tween PunchRotation(Transform* transform, const glm::vec3& punchEuler, float duration,
                             int32_t vibrato = 10, float elasticity = 1.0f);
  static Tween PunchScale(Transform* transform, const glm::vec3& punch, float duration, int32_t vibrato = 10,
                          float elasticity = 1.0f);

  // Calls `fn` once after `delay` seconds of game time (or real time). Kill the handle to cancel.
  static Tween DelayedCall(float delay, std::function<void()> fn, bool realTime = false);
  static Sequence NewSequence();

  // Kills the top-level tweens and sequences whose target is `target` (optionally completing them
  // first) and returns how many. Tweens inside sequences follow their sequence.
  static int32_t Kill(const Object* target, bool complete = false);
  // Completes them (auto-killed ones are then removed) and returns how many there were.
  static int32_t Complete(const Object* target);
  static bool IsTweening(const Object* target);
  static void KillAll(bool complete = false);
  static void PauseAll();
  static void PlayAll();
  static size_t ActiveCount();

 private:
  template <class G, class S>
  struct Accessor {
    G get;
    S set;
  };
};

template <class T, class G, class S>
Tween Tweens::To(const Object* target, G getter, S setter, const T& end, float duration) {
  using V = TweenValue<T>;
  using P = Accessor<G, S>;
  static_assert(std::is_convertible_v<std::invoke_result_t<G&>, T>, "the getter must return the end value's type");
  static_assert(std::is_invocable_v<S&, T>, "the setter must take the end value's type");
  TweenSystem& system = TweenSystem::Get();
  const Tween handle = system.Create(TweenSystem::Kind::Value, duration, target);
  TweenSystem::Record& r = *system.Resolve(handle);
  system.EmplaceStorage(handle.Index(), P{std::move(getter), std::move(setter)});
  r.components = static_cast<uint8_t>(V::kComponents);
  if constexpr (V::kComponents == 1) {
    TweenSystem::SetFloatApply(r, [](void* s, float v, Object*) {
      TweenSystem::Stored<P>(s).set(V::FromVec4(glm::vec4(v, 0.0f, 0.0f, 0.0f)));
    });
  } else {
    r.apply = [](void* s, const TweenSystem::Record&, glm::vec4 v, Object*) {
      TweenSystem::Stored<P>(s).set(V::FromVec4(v));
    };
  }
  system.SetCapture(handle.Index(), [](void* s, TweenSystem::Record& rec, Object*) {
    rec.start = V::ToVec4(static_cast<T>(TweenSystem::Stored<P>(s).get()));
  });
  system.SetGiven(handle.Index(), V::ToVec4(end));
  return handle;
}

}  // namespace kitout
