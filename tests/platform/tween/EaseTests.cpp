/*
 * Checks EaseValue, which turns a time from 0 to 1 into eased progress, and the registry names of
 * the Ease members. The first test compares single points with hand-worked values, the second
 * checks rules across groups of eases, such as exact ends and mirror symmetry, and the third
 * passes explicit parameters. The last one fills a registry of its own before it looks up names.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRegistration.h"

namespace kitout {
namespace {

struct EasePoint {
  Ease ease;
  float t;
  double expected;  // from the textbook formula, worked out by hand
};

TEST(EaseTest, MatchesStandardFormulasAtTablePoints) {
  // The overshoot the back rows expect by default; InOutBack scales it by 1.525. InBack at 0.5
  // gives 0.25 * (2.70158 * 0.5 - 1.70158), about -0.0877, so a result below 0 is correct here.
  const double s = 1.70158;
  const std::vector<EasePoint> table = {
      {Ease::Linear, 0.3f, 0.3},
      {Ease::InSine, 0.5f, 1.0 - std::cos(M_PI / 4)},
      {Ease::OutSine, 0.5f, std::sin(M_PI / 4)},
      {Ease::InOutSine, 0.25f, 0.5 * (1.0 - std::cos(M_PI / 4))},
      {Ease::InQuad, 0.5f, 0.25},
      {Ease::OutQuad, 0.5f, 0.75},
      {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},
      {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},
      {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InOutQuart, 0.75f, 1.0 - 8.0 * std::pow(0.25, 4)},
      {Ease::InQuint, 0.5f, 0.03125},
      {Ease::OutQuint, 0.5f, 0.96875},
      {Ease::InOutQuint, 0.25f, 16.0 * std::pow(0.25, 5)},
      {Ease::InExpo, 0.5f, 0.03125},
      {Ease::OutExpo, 0.5f, 0.96875},
      {Ease::InOutExpo, 0.25f, 0.015625},
      {Ease::InCirc, 0.5f, 1.0 - std::sqrt(0.75)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
      {Ease::InOutCirc, 0.25f, 0.5 * (1.0 - std::sqrt(0.75))},
      {Ease::InBack, 0.5f, 0.25 * ((s + 1) * 0.5 - s)},
      {Ease::OutBack, 0.5f, 1.0 - 0.25 * ((s + 1) * 0.5 - s)},
      {Ease::InOutBack, 0.25f, 0.5 * 0.25 * ((s * 1.525 + 1) * 0.5 - s * 1.525)},
      {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
      {Ease::OutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
      {Ease::OutBounce, 0.9f, 7.5625 * std::pow(0.9 - 2.25 / 2.75, 2) + 0.9375},
      {Ease::InBounce, 0.5f, 1.0 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)},
      {Ease::InOutBounce, 0.25f, 0.5 * (1.0 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75))},
      // Elastic with amplitude 1 and period 0.3: the phase shift is p / 4.
      {Ease::OutElastic, 0.15f, 1.0 + std::pow(2.0, -1.5)},
      {Ease::OutElastic, 0.075f, 1.0},
      {Ease::InElastic, 0.85f, -std::pow(2.0, -1.5)},
      {Ease::InOutElastic, 0.5f, 1.0 + 0.5 * std::sin(-0.1125 * 2 * M_PI / 0.45)},
      // Two flashes by default: up to the end and back.
      {Ease::Flash, 0.25f, 0.5},
      {Ease::Flash, 0.5f, 1.0},
      {Ease::Flash, 0.75f, 0.5},
      {Ease::Flash, 1.0f, 0.0},
      {Ease::InFlash, 0.25f, 0.25},
      {Ease::OutFlash, 0.25f, 0.75},
  };
  // No parameters are passed, so the back, elastic and flash rows also pin the defaults: changing
  // the default overshoot, period or flash count breaks them.
  for (const auto& p : table)
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5) << EnumName(p.ease) << " at " << p.t;
}

TEST(EaseTest, EndsAreExactAndInOutFormsAreSymmetric) {
  // Casting the counter reaches each member only while the enum values run from 0 to kEaseCount -
  // 1 without gaps.
  for (int32_t i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    // Flash and the members after it are skipped because a flash need not end at 1: with the
    // default two flashes it is back at 0. An ordinary ease added after Flash would escape these
    // checks.
    if (e >= Ease::Flash) continue;
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EnumName(e);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EnumName(e);
    EXPECT_EQ(EaseValue(e, -3.0f), 0.0f) << EnumName(e);
    EXPECT_EQ(EaseValue(e, 7.0f), 1.0f) << EnumName(e);
    // NaN fails every ordered comparison, so a plain pair of range checks would let it through; it
    // has to count as time 0.
    EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f) << EnumName(e);
  }
  // In and out mirror each other; in-out is point-symmetric around (0.5, 0.5).
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    // Samples 0.05, 0.15 and so on up to about 0.95, clear of the ends and the midpoint. For
    // InQuad at 0.05 both sides are 0.0025, as OutQuad at 0.95 is 0.9975.
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      EXPECT_NEAR(EaseValue(f[0], t), 1.0f - EaseValue(f[1], 1.0f - t), 1e-5) << EnumName(f[0]) << " " << t;
      EXPECT_NEAR(EaseValue(f[2], t) + EaseValue(f[2], 1.0f - t), 1.0f, 1e-5) << EnumName(f[2]) << " " << t;
    }
  }
}

TEST(EaseTest, ParametersChangeTheShape) {
  // Overshoot 0 turns back into cubic.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.4f, {0.0f, 0.0f}), 0.064f, 1e-6);
  // The default overshoot dips about 10% below the start.
  float lowest = 1.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.001f) lowest = std::min(lowest, EaseValue(Ease::InBack, t));
  EXPECT_NEAR(lowest, -0.1, 0.001);
  // A larger elastic amplitude swings further; below 1 it acts as 1.
  float peakDefault = 0.0f, peakWide = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.001f) {
    peakDefault = std::max(peakDefault, EaseValue(Ease::OutElastic, t));
    peakWide = std::max(peakWide, EaseValue(Ease::OutElastic, t, {1.9f, 0.0f}));
  }
  EXPECT_GT(peakWide, peakDefault + 0.2f);
  // The textbook phase shift takes the arcsine of 1 / amplitude, which has no real value for an
  // amplitude below 1; here 1 / 0.2 would be 5.
  EXPECT_EQ(EaseValue(Ease::OutElastic, 0.3f, {0.2f, 0.0f}), EaseValue(Ease::OutElastic, 0.3f, {1.0f, 0.0f}));
  // A different period moves the first crossing of the end value (at p / 4 for amplitude 1).
  EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.125f, {1.0f, 0.5f}), 1.0f, 1e-6);
  // Three flashes end on the end value; decay keeps the end exact and shrinks later swings.
  EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, {3.0f, 0.0f}), 1.0f);
  // Each of the three flashes takes a third of the time: up to 1 at 1/3, back to 0 at 2/3, up
  // again to 1. With decay 1 the same trough stays above 0.5.
  EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3.0f, {3.0f, 0.0f}), 0.0f, 1e-6);
  EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, {3.0f, 1.0f}), 1.0f);
  EXPECT_GT(EaseValue(Ease::Flash, 2.0f / 3.0f, {3.0f, 1.0f}), 0.5f);
}

TEST(EaseTest, NamesRoundTripThroughTheRegistry) {
  TypeRegistry registry;
  RegisterTweenTypes(registry);
  std::set<std::string> names;
  for (int32_t i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    const std::string name = EnumName(e, registry);
    EXPECT_EQ(ParseEnum<Ease>(name, registry), e) << name;
    // The set drops duplicates, so two members sharing a name would leave it smaller than
    // kEaseCount.
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kEaseCount)) << "every member has a name of its own";
  EXPECT_EQ(EnumName(Ease::InOutQuad, registry), "InOutQuad");
  EXPECT_EQ(EnumName(Ease::InOutFlash, registry), "InOutFlash");
  EXPECT_EQ(EnumName(static_cast<Ease>(kEaseCount), registry), std::to_string(kEaseCount));
  EXPECT_EQ(ParseEnum<Ease>("inoutquad", registry), std::nullopt);
  EXPECT_EQ(ParseEnum<Ease>("", registry), std::nullopt);
}

}  // namespace
}  // namespace kitout
