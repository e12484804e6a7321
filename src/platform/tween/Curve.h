#pragma once
// Curve: a keyframed curve made by designers, evaluated at a time (usually normalised 0..1).
//
// Keys are kept sorted by time. Between two keys the value is a cubic Hermite segment built from the
// left key's out tangent and the right key's in tangent (slopes in value per unit of time); an
// infinite tangent on either side makes the segment hold the left key's value (a stepped key).
// Before the first key and after the last one the wrap modes apply: Clamp holds the end key's value,
// Loop repeats the keyed range, PingPong repeats it alternately backwards.
// An empty curve evaluates to 0; a curve of one key to that key's value everywhere.
// Evaluation is const and allocation-free; a Curve is a plain value (copy to share).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kitout {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class CurveWrapMode : int32_t { Clamp = 0, Loop = 1, PingPong = 2 };


class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1): both tangents are the slope.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // A flat line at `value` over [t0, t1].
  static Curve Constant(float t0, float t1, float value);
  // From (t0, v0) to (t1, v1) with zero tangents: smooth start and stop.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return m_keys; }
  size_t KeyCount() const { return m_keys.size(); }
  // Replaces all keys; they are sorted by time (stable, so equal times keep their order).
  void SetKeys(std::vector<Keyframe> keys);
  // Inserts a key in time order and returns its index. A key at a time already keyed replaces it.
  size_t AddKey(const Keyframe& key);
  size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  bool RemoveKey(size_t index);

  CurveWrapMode PreWrapMode() const { return m_preWrap; }
  void SetPreWrapMode(CurveWrapMode mode) { m_preWrap = mode; }
  CurveWrapMode PostWrapMode() const { return m_postWrap; }
  void SetPostWrapMode(CurveWrapMode mode) { m_postWrap = mode; }

  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  float EvaluateKeyed(float time) const;

  std::vector<Keyframe> m_keys;
  CurveWrapMode m_preWrap = CurveWrapMode::Clamp;
  CurveWrapMode m_postWrap = CurveWrapMode::Clamp;
};

}  // namespace kitout
