// The countdown: its steps one second apart, the order of its callbacks, its formatted text,
// stopping and restarting; and the time-span format it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/TimerController.h"
#include "platform/engine/Time.h"
#include "support/MinigameFixture.h"

namespace kitout::test {
namespace {

// Records what a countdown timer reports and compares the values, their times and their order.
// MakeTimer hooks all four events to shared lists; StartTimer then sends the first update at once
// and one more for each second that Step lets pass, until the time left is 0 or less and the end
// fires. The last test leaves the timer object out and checks the static formatter alone. Steps of
// 0.25 s are exact in binary, so whole seconds can be compared exactly.
class TimerControllerTest : public MinigameFixture {
 protected:
  // The listeners are attached before the object wakes, so no early event is missed. All timers of
  // a test write to the same lists; with more than one alive, a test should look at the latest
  // entries or clear the lists first.
  TimerController* MakeTimer(float seconds, std::string format = TimerController::kDefaultFormat,
                             std::string suffix = "") {
    SceneObject* o = Inactive("Timer");
    auto* t = o->AddComponent<TimerController>();
    t->time = seconds;
    t->timerFormat = std::move(format);
    t->suffix = std::move(suffix);
    t->OnTimeUpdated.AddListener([this](float v) {
      calls.push_back("time");
      times.push_back(v);
      stamps.push_back(Time::GameTime());
    });
    t->OnTimeRatioUpdated.AddListener([this](float v) {
      calls.push_back("ratio");
      ratios.push_back(v);
    });
    t->OnTimeUpdatedFormatted.AddListener([this](std::string s) {
      calls.push_back("text");
      texts.push_back(std::move(s));
    });
    t->OnTimerEnded.AddListener([this] {
      calls.push_back("ended");
      ++ended;
      endedAt = Time::GameTime();
    });
    o->SetActive(true);
    return t;
  }

  // The entries of times, ratios, texts and stamps at one index belong to the same update, while
  // calls keeps the order across all the events.
  std::vector<std::string> calls, texts;
  std::vector<float> times, ratios;
  std::vector<double> stamps;
  int ended = 0;
  double endedAt = -1.0;
};

TEST_F(TimerControllerTest, ThirtySecondsCountDownOneSecondApartAndEndWithTheLastUpdate) {
  TimerController* t = MakeTimer(30.0f);
  t->StartTimer();
  Step(200, 0.25f);  // 50 s
  // 30 down to 0 makes 31 updates, because both ends are reported.
  ASSERT_EQ(times.size(), 31u);
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_FLOAT_EQ(times[i], 30.0f - static_cast<float>(i));
    EXPECT_FLOAT_EQ(ratios[i], (30.0f - static_cast<float>(i)) / 30.0f);
    // The first update fires inside StartTimer, before any frame has run, so exact one-second gaps
    // are checked from the third update on.
    if (i >= 2) {
      EXPECT_DOUBLE_EQ(stamps[i] - stamps[i - 1], 1.0) << i;
    }
  }
  EXPECT_EQ(texts.front(), "00:30");
  EXPECT_EQ(texts[1], "00:29");
  EXPECT_EQ(texts[20], "00:10");
  EXPECT_EQ(texts.back(), "00:00");
  EXPECT_EQ(ended, 1);
  EXPECT_DOUBLE_EQ(endedAt, stamps.back()) << "the end fires in the step of the update to 0";
  // Each step reports the time, then the ratio, then the text.
  for (size_t i = 0; i + 2 < calls.size() && calls[i] != "ended"; i += 3) {
    EXPECT_EQ(calls[i], "time");
    EXPECT_EQ(calls[i + 1], "ratio");
    EXPECT_EQ(calls[i + 2], "text");
  }
  EXPECT_EQ(calls.back(), "ended");
}

// A timer loses whole seconds and ends at the first value that is 0 or below. 2.5 therefore passes
// 0.5, ends at -0.5 and takes 3 s, or 12 frames; 0 ends inside StartTimer, after 0 frames.
struct ShortTimerCase {
  float time;
  std::vector<float> expected;
  int framesToEnd;  // 0.25 s frames after StartTimer until the end fired
};

TEST_F(TimerControllerTest, FractionalAndZeroTimers) {
  const ShortTimerCase cases[] = {
      {2.5f, {2.5f, 1.5f, 0.5f, -0.5f}, 12},
      {0.0f, {0.0f}, 0},
      {1.0f, {1.0f, 0.0f}, 4},
  };
  for (const ShortTimerCase& c : cases) {
    SCOPED_TRACE(c.time);
    times.clear();
    ratios.clear();
    ended = 0;
    TimerController* t = MakeTimer(c.time);
    t->StartTimer();
    int frames = 0;
    // The limit of 40 frames, 10 s, turns a timer that never ends into a failed check instead of
    // an endless loop.
    while (ended == 0 && frames < 40) {
      Step(1, 0.25f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToEnd);
    EXPECT_EQ(times, c.expected);
    EXPECT_EQ(ended, 1);
    Step(20, 0.25f);
    EXPECT_EQ(times.size(), c.expected.size()) << "nothing after the end";
    EXPECT_EQ(ended, 1);
    if (c.time == 2.5f) {
      EXPECT_LT(ratios.back(), 0.0f) << "the ratio goes negative";
    }
    if (c.time == 0.0f) {
      EXPECT_EQ(ratios, std::vector<float>{0.0f}) << "no 0 / 0";
    }
    // The timer is removed before the next case, so that it cannot add to the shared lists.
    Object::Destroy(t->Owner());
    Step();
  }
}

TEST_F(TimerControllerTest, StopKeepsTheTimeLeftAndStartBeginsAgainWithOneCountdown) {
  TimerController* t = MakeTimer(5.0f);
  t->StartTimer();
  Step(8, 0.25f);  // 2 s
  EXPECT_FLOAT_EQ(t->RemainingTime(), 3.0f);
  t->StopTimer();
  // 10 s go by, more than the 3 s left, so a countdown that was still alive would have ended here.
  Step(40, 0.25f);
  EXPECT_FLOAT_EQ(t->RemainingTime(), 3.0f);
  EXPECT_EQ(ended, 0);
  const size_t before = times.size();

  t->StartTimer();
  // Each start goes back to 5 and reports it, and the second one replaces the running countdown.
  // Two countdowns side by side would report 4 twice and spoil the count below.
  t->StartTimer();  // a restart during the countdown: still one countdown
  Step(4, 0.25f);
  EXPECT_FLOAT_EQ(t->RemainingTime(), 4.0f);
  EXPECT_EQ(times.size(), before + 3) << "two resets to 5, then one step to 4";
  Step(40, 0.25f);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(t->RemainingTime(), 0.0f);

  t->ResetTimer();
  // A reset reports the full time to the listeners even though nothing is counting.
  EXPECT_FLOAT_EQ(times.back(), 5.0f);
  Step(20, 0.25f);
  EXPECT_FLOAT_EQ(t->RemainingTime(), 5.0f) << "a reset does not start counting";
}

TEST_F(TimerControllerTest, TheSuffixFollowsTheFormattedTimeAndABadFormatFallsBackOnce) {
  TimerController* t = MakeTimer(75.0f, "m\\:ss", " left");
  t->ResetTimer();
  EXPECT_EQ(texts.back(), "1:15 left");
  // The colon lacks its backslash, which makes the format invalid. The timer then uses the default
  // format, and two resets log one error between them, not one per update.
  TimerController* bad = MakeTimer(75.0f, "mm:ss");
  bad->ResetTimer();
  bad->ResetTimer();
  EXPECT_EQ(texts.back(), "01:15");
  EXPECT_EQ(log().Messages(LogLevel::Error).size(), 1u);
}

struct FormatCase {
  double seconds;
  const char* format;
  const char* expected;  // nullptr: not a valid format
};

TEST(TimeSpanFormatTest, CustomFormats) {
  // The sign is dropped, so -61 reads 01:01, and fractions are cut, not rounded. Larger units are
  // left out unless asked for: 25 hours under hh give 01. 90061 s is 1 day, 1 hour, 1 minute and 1
  // second. F drops trailing zeros but leaves the dot before it. The last six formats fail on a
  // bare colon, too many letters, an open quote, or a backslash or percent sign with nothing after
  // it.
  const FormatCase cases[] = {
      {30, "mm\\:ss", "00:30"},
      {0, "mm\\:ss", "00:00"},
      {-0.5, "mm\\:ss", "00:00"},
      {-61, "mm\\:ss", "01:01"},
      {3725.25, "hh\\:mm\\:ss\\.ff", "01:02:05.25"},
      {90061, "d\\.hh\\:mm", "1.01:01"},
      {5.5, "%s", "5"},
      {5.5, "s' s'", "5 s"},
      {5.5, "ss\"s\"", "05s"},
      {5.5, "s\\.FFF", "5.5"},
      {5, "s\\.FFF", "5."},
      {0.1234, "fff", "123"},
      {3600 * 25, "hh", "01"},
      {5, "mm:ss", nullptr},
      {5, "sss", nullptr},
      {5, "s'", nullptr},
      {5, "ss\\", nullptr},
      {5, "%", nullptr},
      {5, "ffffffff", nullptr},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " @ " + std::to_string(c.seconds));
    const std::optional<std::string> text = TimerController::FormatTimeSpan(c.seconds, c.format);
    if (c.expected) {
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.expected);
    } else {
      // The streamed text is evaluated only when the check fails, and then the optional does hold
      // a value.
      EXPECT_FALSE(text.has_value()) << *text;
    }
  }
}

}  // namespace
}  // namespace kitout::test
