/*
 * Counts a time down in a routine and reports each step to its callbacks, with a hand-written
 * time-span formatter for the text. StartTimer resets, reports and launches Countdown, which
 * waits, subtracts and calls Report until no time is left. The remaining time is shared by the
 * routine and the public methods, so a reset also affects a countdown that is already running.
 */
#include "minigames/TimerController.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace kitout {
namespace {

void AppendPadded(std::string& out, int64_t value, int digits) {
  std::string text = std::to_string(value);
  // Pads but never cuts: 123 with two digits stays 123.
  if (static_cast<int>(text.size()) < digits) out.append(static_cast<size_t>(digits) - text.size(), '0');
  out += text;
}

// How many times `c` repeats from `at`.
size_t RunLength(std::string_view format, size_t at) {
  size_t n = 1;
  while (at + n < format.size() && format[at + n] == format[at]) ++n;
  return n;
}

}  // namespace

std::optional<std::string> TimerController::FormatTimeSpan(double seconds, std::string_view format) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > 9.2e14) return std::nullopt;
  const auto millis = static_cast<int64_t>(std::llround(std::fabs(seconds) * 1000.0));
  const int64_t ticks = millis * 10000;  // 100 ns units, as the time-span format counts its fractions
  const int64_t days = ticks / 864000000000LL;
  const int64_t hours = ticks / 36000000000LL % 24;
  // Each unit keeps only what the next larger one leaves over: 3725.5 seconds gives 1 hour, 2
  // minutes, 5 seconds and a fraction of 5000000. The default format has no hours, so it shows
  // 02:05.
  const int64_t minutes = ticks / 600000000LL % 60;
  const int64_t secs = ticks / 10000000LL % 60;
  const int64_t fraction = ticks % 10000000LL;  // seven digits

  std::string out;
  size_t i = 0;
  bool lone = false;  // after '%': exactly one specifier follows
  while (i < format.size()) {
    const char c = format[i];
    size_t n = RunLength(format, i);
    // After '%' only one letter is taken, so "%hh" reads as two separate single-letter specifiers.
    if (lone && n > 1) n = 1;
    switch (c) {
      case 'd':
        if (n > 8) return std::nullopt;
        AppendPadded(out, days, static_cast<int>(n));
        break;
      case 'h':
      case 'm':
      case 's': {
        if (n > 2) return std::nullopt;
        const int64_t v = c == 'h' ? hours : c == 'm' ? minutes : secs;
        AppendPadded(out, v, static_cast<int>(n));
        break;
      }
      case 'f':
      case 'F': {
        if (n > 7) return std::nullopt;
        std::string digits;
        AppendPadded(digits, fraction, 7);
        // Digits are cut, not rounded: for 1.25 seconds "f" gives 2 and "ffff" gives 2500, while
        // "FFFF" drops the trailing zeros and gives 25.
        digits.resize(n);
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
        }
        out += digits;
        break;
      }
      case '\'':
      case '"': {
        const size_t end = format.find(c, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        out.append(format.substr(i + 1, end - i - 1));
        // The run length means nothing for a quote, so it is replaced by the whole literal with
        // both quotes.
        n = end - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= format.size()) return std::nullopt;
        out += format[i + 1];
        n = 2;
        break;
      case '%':
        // "%h" and the like: a lone one-letter specifier; "%%" or a trailing '%' is invalid.
        if (lone || i + 1 >= format.size() || format[i + 1] == '%') return std::nullopt;
        lone = true;
        i += 1;
        // Skips the reset of lone below, so the flag lasts until the next character has been
        // handled.
        continue;
      default:
        return std::nullopt;
    }
    lone = false;
    i += n;
  }
  if (lone) return std::nullopt;
  return out;
}

void TimerController::ResetTimer() {
  _remainingTime = time;
  Report();
}

void TimerController::Report() {
  OnTimeUpdated.Invoke(_remainingTime);
  // A zero-length timer has nothing left: 0 rather than the NaN of 0 / 0.
  OnTimeRatioUpdated.Invoke(time != 0.0f ? _remainingTime / time : 0.0f);
  std::optional<std::string> text = FormatTimeSpan(_remainingTime, timerFormat);
  if (!text) {
    // The flag is never cleared, so a bad format is logged once per component although every
    // report falls back to the default.
    if (!_reportedBadFormat)
      Log::Error("TimerController: the time format \"" + timerFormat + "\" is not valid; using " + kDefaultFormat,
                 Owner());
    _reportedBadFormat = true;
    text = FormatTimeSpan(_remainingTime, kDefaultFormat);
  }
  OnTimeUpdatedFormatted.Invoke(*text + suffix);
}

void TimerController::StartTimer() {
  ResetTimer();
  // Without this the old routine would go on beside the new one and the time would drop twice as
  // fast.
  if (_countdown) StopRoutine(_countdown);
  _countdown = StartRoutine(Countdown());
}

void TimerController::StopTimer() {
  if (_countdown) StopRoutine(_countdown);
}

Routine TimerController::Countdown() {
  // The time is read afresh on each pass, so a ResetTimer during the wait gives the running
  // countdown its full time again.
  while (_remainingTime > 0.0f) {
    co_await WaitSeconds(1.0f);
    _remainingTime -= 1.0f;
    Report();
  }
  OnTimerEnded.Invoke();
}

}  // namespace kitout
