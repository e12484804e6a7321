#pragma once
// TimerController: a countdown in steps of one second of scaled game time. Each step reports the
// seconds left, their ratio to the full time and a formatted text (a time-span format followed by a
// suffix), in that order; when no time is left it fires OnTimerEnded once and stops.
//
//   StartTimer: reset to `time` (reported at once), then count down; restarts a running countdown.
//   StopTimer:  stops counting; the time left stays and no end is reported.
//   ResetTimer: back to `time` (reported), without starting or stopping anything.
//
// A timer of 2.5 s reports 2.5, 1.5, 0.5, -0.5 and ends; a timer of 0 s reports 0 and ends at once
// (its ratio reads 0, not 0 / 0).
// The countdown is a routine of this component: deactivating the object stops it. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"

namespace kitout {

class TimerController : public Component {
 public:
  static constexpr const char* kDefaultFormat = "mm\\:ss";

  float time = 30.0f;
  // A .NET-style custom time-span format: d..dddddddd, h/hh, m/mm, s/ss, f..fffffff, F..FFFFFFF,
  // 'literal', "literal", \c escapes and %c for a lone specifier.
  std::string timerFormat = kDefaultFormat;
  std::string suffix;
  CallbackList<> OnTimerEnded;
  CallbackList<float> OnTimeUpdated;
  CallbackList<float> OnTimeRatioUpdated;
  CallbackList<std::string> OnTimeUpdatedFormatted;

  void StartTimer();
  void StopTimer();
  void ResetTimer();

  float RemainingTime() const { return _remainingTime; }

  // `seconds` (rounded to whole milliseconds) written with a custom time-span format; components are
  // those of the absolute value (the format has no sign). None when the format is not valid.
  static std::optional<std::string> FormatTimeSpan(double seconds, std::string_view format);

 private:
  Routine Countdown();
  void Report();

  float _remainingTime = 0.0f;
  RoutineHandle _countdown;
  bool _reportedBadFormat = false;
};

}  // namespace kitout
