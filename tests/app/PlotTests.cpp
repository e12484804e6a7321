// Chart arithmetic that needs no renderer: axes, tick labels, line decimation, and the frame-time
// histogram the charts report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "autoplay/AutoplayRecord.h"
#include "draw/Plot.h"

namespace kitout::test {
namespace {

// Each case gives a data range and a tick limit, then the expected axis. For 1 to 10000 with at
// most 9 ticks, a step of 1000 from 0 would need 11, so the step is 2000 with 6 ticks.
TEST(NiceAxisTest, CoversTheRangeWithRoundTicks) {
  struct Case {
    const char* name;
    double lo, hi;
    int maxTicks;
    bool integer;
    double min, max, step;
  };
  // The integer flag decides the three-level case: a step of 0.5 would fit with 5 ticks, but
  // levels have no halves. An empty range is widened around its value, 1250 becoming 1100 to 1400,
  // and reversed ends are swapped.
  const Case cases[] = {
      {"unit range", 0, 1, 6, false, 0, 1, 0.2},
      {"levels of a long run", 1, 10000, 9, true, 0, 10000, 2000},
      {"three levels keep whole ticks", 1, 3, 9, true, 1, 3, 1},
      {"negative to positive", -5, 12, 7, false, -5, 15, 5},
      {"empty range at zero", 0, 0, 6, false, 0, 1, 0.2},
      {"empty range elsewhere", 1250, 1250, 7, false, 1100, 1400, 50},
      {"not a number", NAN, 1, 6, false, 0, 1, 0.2},
      {"reversed", 10, 0, 6, false, 0, 10, 2},
  };
  for (const Case& c : cases) {
    const draw::Axis a = draw::NiceAxis(c.lo, c.hi, c.maxTicks, c.integer);
    EXPECT_DOUBLE_EQ(a.min, c.min) << c.name;
    EXPECT_DOUBLE_EQ(a.max, c.max) << c.name;
    EXPECT_DOUBLE_EQ(a.step, c.step) << c.name;
    ASSERT_FALSE(a.ticks.empty()) << c.name;
    EXPECT_LE(static_cast<int>(a.ticks.size()), c.maxTicks) << c.name;
    EXPECT_DOUBLE_EQ(a.ticks.front(), a.min) << c.name;
    // Steps such as 0.2 have no exact binary form, so the last tick may miss the maximum by a
    // rounding error. The tolerance grows with the axis: 1e-5 at 10000.
    EXPECT_NEAR(a.ticks.back(), a.max, 1e-9 * std::max(1.0, a.max)) << c.name;
  }
}

TEST(TickLabelTest, ShortTextWithPointDecimals) {
  struct Case {
    double value, step;
    const char* text;
  };
  // The step sets the decimals (0.05 at step 0.01 keeps two), and large values shorten to k or M,
  // so 2500 reads 2.5k.
  const Case cases[] = {
      {0, 0.2, "0"},      {0.4, 0.2, "0.4"},     {0.05, 0.01, "0.05"},   {12, 2, "12"},  {-3, 1, "-3"},
      {2500, 500, "2.5k"}, {200000, 50000, "200k"}, {1.5e6, 5e5, "1.5M"}, {1e6, 2e5, "1M"},
  };
  for (const Case& c : cases) EXPECT_EQ(draw::TickLabel(c.value, c.step), c.text) << c.value << " step " << c.step;
  EXPECT_EQ(draw::FormatFixed(1234.5678, 2), "1234.57");
  EXPECT_EQ(draw::FormatFixed(3.0, 3), "3.000");
}

TEST(DecimateTest, KeepsEndsPeaksAndDipsWithinTheBudget) {
  std::vector<draw::PlotPoint> points;
  for (int i = 0; i < 10000; ++i) points.push_back({static_cast<double>(i + 1), std::sin(i * 0.01)});
  // The sine stays within -1 to 1, so these two values stand out, and averaging neighbours would
  // lose them. Both must survive unchanged, because the check below compares exactly.
  points[5000].y = 1000.0;  // one spike
  points[7000].y = -1000.0;  // one dip
  const std::vector<draw::PlotPoint> kept = draw::Decimate(points, 200);
  ASSERT_LE(kept.size(), 200u);
  ASSERT_GE(kept.size(), 100u);
  EXPECT_DOUBLE_EQ(kept.front().x, 1.0);
  EXPECT_DOUBLE_EQ(kept.back().x, 10000.0);
  // Points must stay in x order, or the drawn line would run backwards.
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.x < b.x; }));
  auto has = [&](double y) { return std::any_of(kept.begin(), kept.end(), [&](auto& p) { return p.y == y; }); };
  EXPECT_TRUE(has(1000.0));
  EXPECT_TRUE(has(-1000.0));

  const std::vector<draw::PlotPoint> few(points.begin(), points.begin() + 50);
  EXPECT_EQ(draw::Decimate(few, 200).size(), 50u) << "short series are drawn whole";
}

TEST(FrameTimeHistogramTest, PercentilesAreTheUpperEdgeOfTheRankedFramesBin) {
  struct Frames {
    double ms;
    int count;
  };
  struct Case {
    const char* name;
    std::vector<Frames> frames;
    double p, expected;
  };
  // 100 frames, so percentiles read as ranks: ranks 1 to 90 are 0.0555 ms, 91 to 99 are 0.2055 and
  // 100 is 5.0055. The 95th percentile falls in the second group, whose bin of 0.001 ms ends at
  // 0.206. Times in mid-bin keep rounding from moving them to a neighbour.
  const std::vector<Frames> mix = {{0.0555, 90}, {0.2055, 9}, {5.0055, 1}};
  const Case cases[] = {
      {"no frames", {}, 0.5, 0.0},
      {"one frame, median", {{1.2345, 1}}, 0.5, 1.235},
      {"one frame, lowest", {{1.2345, 1}}, 0.0, 1.235},
      {"median of a mix", mix, 0.5, 0.056},
      {"90th of a mix", mix, 0.9, 0.056},
      {"95th of a mix", mix, 0.95, 0.206},
      {"99th of a mix", mix, 0.99, 0.206},
      {"max of a mix", mix, 1.0, 5.006},
      {"p above 1 is the max", mix, 2.0, 5.006},
      {"p below 0 is the lowest", mix, -1.0, 0.056},
      {"longer than the last bin", {{250.0, 3}}, 0.5, 100.0},
      {"zero and negative times", {{0.0, 1}, {-2.0, 1}}, 1.0, 0.001},
  };
  // One histogram serves all cases, so a Clear that left counts behind would show in the next
  // case.
  autoplay::FrameTimeHistogram h;
  for (const Case& c : cases) {
    h.Clear();
    uint64_t n = 0;
    for (const Frames& f : c.frames)
      for (int i = 0; i < f.count; ++i, ++n) h.Add(f.ms);
    EXPECT_EQ(h.Count(), n) << c.name;
    EXPECT_NEAR(h.Percentile(c.p), c.expected, 1e-9) << c.name;
  }
}

}  // namespace
}  // namespace kitout::test
