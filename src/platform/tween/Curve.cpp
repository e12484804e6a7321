/*
 * Evaluates keyed curves in two stages: Evaluate settles the special cases and folds an outside
 * time back into the keyed range, then EvaluateKeyed finds the segment and blends its two keys.
 * Both rely on the key vector being sorted by time, which SetKeys and AddKey maintain.
 */
#include "platform/tween/Curve.h"

#include <algorithm>
#include <cmath>

namespace kitout {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// x mod m in [0, m) for m > 0.
float PositiveMod(float x, float m) {
  float r = std::fmod(x, m);
  // fmod keeps the sign of x: -0.25 mod 1 gives -0.25, lifted here to 0.75. A tiny negative
  // remainder can round up to m itself, which the return turns into 0.
  if (r < 0.0f) r += m;
  return r >= m ? 0.0f : r;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float t0, float t1, float value) { return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}}); }

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

void Curve::SetKeys(std::vector<Keyframe> keys) {
  m_keys = std::move(keys);
  std::stable_sort(m_keys.begin(), m_keys.end(), ByTime);
}

size_t Curve::AddKey(const Keyframe& key) {
  // When SetKeys has left several keys at this time, only the first of them is overwritten.
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key, ByTime);
  if (it != m_keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = m_keys.insert(it, key);
  }
  return static_cast<size_t>(it - m_keys.begin());
}

bool Curve::RemoveKey(size_t index) {
  if (index >= m_keys.size()) return false;
  m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

float Curve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  const Keyframe& first = m_keys.front();
  const Keyframe& last = m_keys.back();
  if (m_keys.size() == 1 || std::isnan(time)) return first.value;
  // Zero when all keys share one time; wrapping would then take a modulo by zero, so the end key
  // is held instead.
  const float length = last.time - first.time;
  if (time < first.time) {
    if (m_preWrap == CurveWrapMode::Clamp || !std::isfinite(time) || !(length > 0.0f)) return first.value;
  } else if (time > last.time) {
    if (m_postWrap == CurveWrapMode::Clamp || !std::isfinite(time) || !(length > 0.0f)) return last.value;
  } else {
    return EvaluateKeyed(time);
  }
  const CurveWrapMode mode = time < first.time ? m_preWrap : m_postWrap;
  float u = time - first.time;
  if (mode == CurveWrapMode::Loop) {
    u = PositiveMod(u, length);
  } else {
    // One period runs forwards and back. With keys from 0 to 1, time 1.25 folds to 0.75, while
    // -0.25 becomes 1.75 and then 0.25.
    u = PositiveMod(u, 2.0f * length);
    if (u > length) u = 2.0f * length - u;
  }
  return EvaluateKeyed(first.time + u);
}

float Curve::EvaluateKeyed(float time) const {
  // First key with a time greater than `time`; the segment is [hi - 1, hi].
  auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // Reached at the last key's own time, where no later key exists.
  if (hi == m_keys.end()) return m_keys.back().value;
  if (hi == m_keys.begin()) return hi->value;
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  // The tangents are slopes per unit of time but s runs from 0 to 1, hence the factor dt on both
  // below. For EaseInOut(0, 0, 1, 1) at 0.25, h01 and the result are 0.15625.
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace kitout
