/*
 * Maps a tween's progress to an eased position. The overload without parameters fetches the ease's
 * defaults and calls the full one, which clamps the progress, settles the exact ends and then
 * picks a formula. The two parameters change meaning with the ease: overshoot, elastic amplitude
 * or flash count in the first, elastic period or flash decay in the second. Nothing is kept
 * between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kitout {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of the same steepness. As n equals d squared, the first reaches 1 at t = 1/d; the
// later ones are centred on 1.5/d, 2.25/d and 2.625/d and dip to 0.75, 0.9375 and 0.984375.
// Neighbours meet at 1: half a unit from its centre, the second adds 0.25 to 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The phase shift s of the elastic formula for amplitude a and period p.
float ElasticShift(float& a, float p) {
  // asin(1/a) needs a of at least 1, so a smaller or NaN amplitude is raised to 1 in the caller's
  // variable too. The shift is then a quarter period: 0.1 for p = 0.4.
  if (!(a >= 1.0f)) {
    a = 1.0f;
    return p / 4.0f;
  }
  return p / kTwoPi * std::asin(1.0f / a);
}

// The shift makes the sine equal -1/a at u = 0, so the curve arrives at exactly the end value 1
// whatever the amplitude. ElasticShift must run first because it may change a.
float InElastic(float t, float a, float p) {
  const float s = ElasticShift(a, p);
  const float u = t - 1.0f;
  return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
  const float s = ElasticShift(a, p);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
  const float s = ElasticShift(a, p);
  const float u = t * 2.0f - 1.0f;
  // Both halves give 0.5 at u = 0, so the curve has no jump in the middle.
  if (u < 0.0f) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
  return a * std::exp2(-10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
}

// A zigzag between 0 and 1, `count` legs long, ending at 1 for an odd count and at 0 for an even one.
// Each leg is shaped by `shape` (0 linear, 1 quad in, 2 quad out, 3 quad in-out); the decay pulls the
// swings towards the end value so the last position is always exact.
float FlashValue(float t, int shape, float countParam, float decay) {
  // Rounds to the nearest whole number of legs, halves away from zero: 2.5 gives 3. Zero and
  // negative counts become 1.
  const int count = std::max(1, static_cast<int>(std::lround(std::isfinite(countParam) ? countParam : 1.0f)));
  decay = std::clamp(std::isfinite(decay) ? decay : 0.0f, -1.0f, 1.0f);
  const float u = t * static_cast<float>(count);
  int leg = static_cast<int>(std::floor(u));
  float f = u - static_cast<float>(leg);
  // At t = 1, u equals count, one past the last leg; this puts the position at the end of that leg
  // instead.
  if (leg >= count) {
    leg = count - 1;
    f = 1.0f;
  }
  switch (shape) {
    case 1: f = f * f; break;
    case 2: f = f * (2.0f - f); break;
    case 3: f = f < 0.5f ? 2.0f * f * f : -1.0f + (4.0f - 2.0f * f) * f; break;
    default: break;
  }
  const float raw = (leg % 2 == 0) ? f : 1.0f - f;
  const float end = (count % 2 == 1) ? 1.0f : 0.0f;
  // Positive decay shrinks the swings over time, negative decay starts them small and lets them
  // grow to full size. With count 2, decay 0.5 and t = 0.5, raw is 1, end is 0 and the amplitude
  // 0.75, giving 0.75.
  const float amplitude = decay >= 0.0f ? 1.0f - decay * t : 1.0f + decay * (1.0f - t);
  return end + (raw - end) * amplitude;
}


}  // namespace

// The zero in the second slot means no decay for a flash ease, while EaseValue replaces it with a
// default period for an elastic one.
EaseParams EaseParams::Default(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: return {kDefaultElasticAmplitude, 0.0f};
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return {kDefaultFlashCount, 0.0f};
    default: return {kDefaultOvershoot, 0.0f};
  }
}

float EaseValue(Ease ease, float t) { return EaseValue(ease, t, EaseParams::Default(ease)); }

float EaseValue(Ease ease, float t, EaseParams params) {
  if (!(t > 0.0f)) t = 0.0f;  // also NaN
  if (t > 1.0f) t = 1.0f;
  // Flash eases skip the exact ends because an even count finishes at 0, not 1. The test needs the
  // four flash values to be contiguous in the enum.
  const bool flash = ease >= Ease::Flash && ease <= Ease::InOutFlash;
  // The ends are exact for every non-flash ease, so a finished tween lands on its end value.
  if (!flash) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
  }
  const float s = params.overshootOrAmplitude;
  float p = params.period;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    // The in-out eases double t and join two halves at 0.5. Here t = 0.75 gives v = 0.5 and a
    // result of 0.875.
    case Ease::InOutQuad: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u;
      const float v = u - 1.0f;
      return -0.5f * (v * (v - 2.0f) - 1.0f);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u;
      const float v = u - 2.0f;
      return 0.5f * (v * v * v + 2.0f);
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      // An even power loses the sign of u, so it is subtracted from 1, where the odd powers add.
      return -(u * u * u * u - 1.0f);
    }
    case Ease::InOutQuart: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u;
      const float v = u - 2.0f;
      return -0.5f * (v * v * v * v - 2.0f);
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u * u;
      const float v = u - 2.0f;
      return 0.5f * (v * v * v * v * v + 2.0f);
    }
    // At t = 0 this would give 2^-10, about 0.001, rather than 0; the early return above covers
    // that.
    case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * std::exp2(10.0f * (u - 1.0f));
      return 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
    }
    case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      const float u = t * 2.0f;
      if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
      const float v = u - 2.0f;
      return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
    }
    // A period that is zero, negative or NaN takes the default, since the formula divides by it.
    case Ease::InElastic: return InElastic(t, s, p > 0.0f ? p : EaseParams::kDefaultElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, s, p > 0.0f ? p : EaseParams::kDefaultElasticPeriod);
    case Ease::InOutElastic: return InOutElastic(t, s, p > 0.0f ? p : EaseParams::kDefaultElasticInOutPeriod);
    // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives -0.03125.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      const float k = s * 1.525f;
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((k + 1.0f) * v + k) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a full bounce at half size, the first one mirrored: t = 0.25 takes
      // OutBounce(0.5) = 0.765625 and returns about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::Flash: return FlashValue(t, 0, s, p);
    case Ease::InFlash: return FlashValue(t, 1, s, p);
    case Ease::OutFlash: return FlashValue(t, 2, s, p);
    case Ease::InOutFlash: return FlashValue(t, 3, s, p);
  }
  // A value outside the listed eases behaves as linear.
  return t;
}

}  // namespace kitout
