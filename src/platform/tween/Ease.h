#pragma once
// The easing family: maps a normalised time t in [0, 1] to an eased fraction (0 at t = 0 and 1 at
// t = 1, except the flash forms with an even flash count, which end back at 0).
//
// Parameters (EaseParams), each with a default that SetEase(ease) picks:
//   back     overshootOrAmplitude = overshoot, default 1.70158 (about 10% past the end); period unused.
//   elastic  overshootOrAmplitude = amplitude, default 1 (values below 1 act as 1, as the formula needs
//            amplitude >= the change); period default 0.3 for in and out, 0.45 for in-out
//            (0 or less means the default).
//   flash    overshootOrAmplitude = number of flashes (rounded, at least 1), default 2: an even count
//            ends back at the start value; period = decay in [-1, 1], default 0: positive values make
//            later flashes smaller, negative ones earlier flashes.
//   others   no parameters.
// Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kitout {

enum class Ease : int32_t {
  Unset = 0,  // the tween's default ease (TweenDefaults::ease)
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
};

inline constexpr int32_t kEaseCount = 36;

struct EaseParams {
  static constexpr float kDefaultOvershoot = 1.70158f;
  static constexpr float kDefaultElasticAmplitude = 1.0f;
  static constexpr float kDefaultElasticPeriod = 0.3f;
  static constexpr float kDefaultElasticInOutPeriod = 0.45f;
  static constexpr float kDefaultFlashCount = 2.0f;

  float overshootOrAmplitude = kDefaultOvershoot;
  float period = 0.0f;

  // The documented defaults for `ease` (the period stays 0, meaning "the ease's own default").
  static EaseParams Default(Ease ease);
};

// The eased fraction at t (clamped to [0, 1]) with the defaults of `ease`. Unset evaluates as linear.
float EaseValue(Ease ease, float t);
float EaseValue(Ease ease, float t, EaseParams params);

}  // namespace kitout
