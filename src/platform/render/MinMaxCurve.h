#pragma once
// MinMaxCurve: a particle setting that is a constant, a curve, a random pick between two constants or
// a random pick between two curves. Curves are evaluated at the normalised time of the particle or of
// the system and scaled by curveMultiplier. `lerp` is the particle's random factor (0..1) that picks
// between the two bounds.
//
// MinMaxGradient: the same idea for colours: a colour, a gradient, two colours or two gradients.
#include <cstdint>
#include <vector>

#include "platform/render/Color.h"
#include "platform/tween/Curve.h"

namespace kitout {

enum class MinMaxMode : int32_t { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

class MinMaxCurve {
 public:
  MinMaxCurve() = default;
  MinMaxCurve(float constant) : m_constantMax(constant) {}  // NOLINT: a constant converts implicitly
  MinMaxCurve(float min, float max) : m_mode(MinMaxMode::TwoConstants), m_constantMin(min), m_constantMax(max) {}
  MinMaxCurve(float multiplier, Curve curve)
      : m_mode(MinMaxMode::Curve), m_multiplier(multiplier), m_curveMax(std::move(curve)) {}
  MinMaxCurve(float multiplier, Curve min, Curve max)
      : m_mode(MinMaxMode::TwoCurves), m_multiplier(multiplier), m_curveMin(std::move(min)), m_curveMax(std::move(max)) {}

  MinMaxMode Mode() const { return m_mode; }
  float Constant() const { return m_constantMax; }
  float ConstantMin() const { return m_constantMin; }
  float ConstantMax() const { return m_constantMax; }
  float CurveMultiplier() const { return m_multiplier; }
  const kitout::Curve& CurveMin() const { return m_curveMin; }
  const kitout::Curve& CurveMax() const { return m_curveMax; }
  const kitout::Curve& GetCurve() const { return m_curveMax; }
  // Designer data sets the parts one by one.
  void SetMode(MinMaxMode m) { m_mode = m; }
  void SetConstant(float v) { m_constantMax = v; }
  void SetConstantMin(float v) { m_constantMin = v; }
  void SetConstantMax(float v) { m_constantMax = v; }
  void SetCurveMultiplier(float v) { m_multiplier = v; }
  void SetCurveMin(kitout::Curve c) { m_curveMin = std::move(c); }
  void SetCurveMax(kitout::Curve c) { m_curveMax = std::move(c); }

  float Evaluate(float time, float lerp = 1.0f) const {
    switch (m_mode) {
      case MinMaxMode::Constant: return m_constantMax;
      case MinMaxMode::Curve: return m_curveMax.Evaluate(time) * m_multiplier;
      case MinMaxMode::TwoConstants: return m_constantMin + (m_constantMax - m_constantMin) * lerp;
      case MinMaxMode::TwoCurves: {
        float a = m_curveMin.Evaluate(time), b = m_curveMax.Evaluate(time);
        return (a + (b - a) * lerp) * m_multiplier;
      }
    }
    return 0.0f;
  }

  friend bool operator==(const MinMaxCurve&, const MinMaxCurve&) = default;

 private:
  MinMaxMode m_mode = MinMaxMode::Constant;
  float m_multiplier = 1.0f;
  float m_constantMin = 0.0f;
  float m_constantMax = 0.0f;
  kitout::Curve m_curveMin;
  kitout::Curve m_curveMax;
};

// Colour keys blended linearly; before the first key and after the last the end colours hold.
class Gradient {
 public:
  struct Key {
    float time = 0.0f;
    Color color = colors::kWhite;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Gradient() = default;
  explicit Gradient(std::vector<Key> keys);
  const std::vector<Key>& Keys() const { return m_keys; }
  // Keys are kept in time order whatever order they come in.
  void SetKeys(std::vector<Key> keys);
  Color Evaluate(float time) const;
  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<Key> m_keys;
};

class MinMaxGradient {
 public:
  MinMaxGradient() = default;
  MinMaxGradient(const Color& c) : m_colorMax(c) {}  // NOLINT: a colour converts implicitly
  MinMaxGradient(const Color& min, const Color& max) : m_mode(Mode::TwoColors), m_colorMin(min), m_colorMax(max) {}
  explicit MinMaxGradient(Gradient g) : m_mode(Mode::Gradient), m_gradientMax(std::move(g)) {}
  MinMaxGradient(Gradient min, Gradient max)
      : m_mode(Mode::TwoGradients), m_gradientMin(std::move(min)), m_gradientMax(std::move(max)) {}

  enum class Mode : int32_t { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3 };
  Mode GetMode() const { return m_mode; }
  const Color& GetColor() const { return m_colorMax; }
  const Color& ColorMin() const { return m_colorMin; }
  const Color& ColorMax() const { return m_colorMax; }
  const Gradient& GetGradient() const { return m_gradientMax; }
  const Gradient& GradientMin() const { return m_gradientMin; }
  const Gradient& GradientMax() const { return m_gradientMax; }
  // Designer data sets the parts one by one ("color" is the single colour, the same as colorMax;
  // "gradient" the single gradient, the same as gradientMax).
  void SetMode(Mode m) { m_mode = m; }
  void SetColorMin(const Color& c) { m_colorMin = c; }
  void SetColorMax(const Color& c) { m_colorMax = c; }
  void SetGradientMin(Gradient g) { m_gradientMin = std::move(g); }
  void SetGradientMax(Gradient g) { m_gradientMax = std::move(g); }

  Color Evaluate(float time, float lerp = 1.0f) const {
    switch (m_mode) {
      case Mode::Color: return m_colorMax;
      case Mode::Gradient: return m_gradientMax.Evaluate(time);
      case Mode::TwoColors: return LerpColor(m_colorMin, m_colorMax, lerp);
      case Mode::TwoGradients: return LerpColor(m_gradientMin.Evaluate(time), m_gradientMax.Evaluate(time), lerp);
    }
    return m_colorMax;
  }

  friend bool operator==(const MinMaxGradient&, const MinMaxGradient&) = default;

 private:
  Mode m_mode = Mode::Color;
  Color m_colorMin = colors::kWhite;
  Color m_colorMax = colors::kWhite;
  Gradient m_gradientMin, m_gradientMax;
};

}  // namespace kitout
