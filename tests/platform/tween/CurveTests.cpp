#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Curve.h"
#include "platform/tween/TweenRegistration.h"

namespace kitout {
namespace {

TEST(CurveTest, LinearHelperIsAStraightLine) {
  const Curve price = Curve::Linear(0.0f, 100.0f, 1.0f, 1000.0f);
  for (float t : {0.0f, 0.1f, 0.5f, 0.73f, 1.0f}) EXPECT_NEAR(price.Evaluate(t), 100.0f + 900.0f * t, 1e-3) << t;
  EXPECT_EQ(price.Evaluate(0.0f), 100.0f);
  EXPECT_EQ(price.Evaluate(1.0f), 1000.0f);
  const Curve flat = Curve::Constant(0.0f, 2.0f, 7.5f);
  for (float t : {-1.0f, 0.0f, 0.7f, 2.0f, 9.0f}) EXPECT_EQ(flat.Evaluate(t), 7.5f);
}

TEST(CurveTest, HermiteSegmentsUseTheKeysTangents) {
  // Zero tangents: the smoothstep polynomial 3s^2 - 2s^3.
  const Curve smooth = Curve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f);
  for (float t : {0.25f, 0.5f, 1.0f, 1.5f}) {
    const float s = t / 2.0f;
    EXPECT_NEAR(smooth.Evaluate(t), 4.0f * (3 * s * s - 2 * s * s * s), 1e-5) << t;
  }
  // A rise and fall (a flash): the value leaves 0 with slope 4 and comes back to 0 at the end.
  const Curve flash({{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  EXPECT_NEAR((flash.Evaluate(0.001f) - flash.Evaluate(0.0f)) / 0.001f, 4.0f, 0.05f);
  EXPECT_EQ(flash.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(flash.Evaluate(1.0f), 0.0f);
  EXPECT_GT(flash.Evaluate(0.75f), 0.0f);
  EXPECT_LT(flash.Evaluate(0.75f), 1.0f);
  // Tangents are slopes per unit of time: the same shape stretched over 10 s needs tangents / 10.
  const Curve shortCurve({{0, 0, 0, 2}, {1, 1, 2, 0}});
  const Curve longCurve({{0, 0, 0, 0.2f}, {10, 1, 0.2f, 0}});
  for (float s : {0.2f, 0.5f, 0.9f}) EXPECT_NEAR(shortCurve.Evaluate(s), longCurve.Evaluate(10 * s), 1e-5);
  // An infinite tangent holds the left key's value until the next key.
  const float inf = std::numeric_limits<float>::infinity();
  const Curve stepped({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(CurveTest, WrapModesBeforeAndAfterTheKeys) {
  struct Case {
    CurveWrapMode mode;
    float time;
    float expected;
  };
  // The line from (1, 0) to (3, 10): 5 per unit of time.
  const std::vector<Case> after = {
      {CurveWrapMode::Clamp, 4.0f, 10.0f},   {CurveWrapMode::Clamp, 1e9f, 10.0f},
      {CurveWrapMode::Loop, 3.5f, 2.5f},     {CurveWrapMode::Loop, 7.5f, 2.5f},
      {CurveWrapMode::PingPong, 3.5f, 7.5f}, {CurveWrapMode::PingPong, 5.5f, 2.5f},
  };
  const std::vector<Case> before = {
      {CurveWrapMode::Clamp, 0.0f, 0.0f},     {CurveWrapMode::Clamp, -1e9f, 0.0f},
      {CurveWrapMode::Loop, 0.5f, 7.5f},      {CurveWrapMode::Loop, -2.5f, 2.5f},
      {CurveWrapMode::PingPong, 0.5f, 2.5f},  {CurveWrapMode::PingPong, -1.5f, 7.5f},
  };
  for (const auto& c : after) {
    Curve curve = Curve::Linear(1, 0, 3, 10);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4) << EnumName(c.mode) << " after, at " << c.time;
    EXPECT_NEAR(curve.Evaluate(2.0f), 5.0f, 1e-5);
  }
  for (const auto& c : before) {
    Curve curve = Curve::Linear(1, 0, 3, 10);
    curve.SetPreWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4) << EnumName(c.mode) << " before, at " << c.time;
  }
}

TEST(CurveTest, DegenerateCurvesAndKeyEditing) {
  EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(Curve({{2, 3, 0, 0}}).Evaluate(-10.0f), 3.0f);
  Curve looping = Curve::Linear(0, 0, 1, 1);
  looping.SetPostWrapMode(CurveWrapMode::Loop);
  EXPECT_EQ(looping.Evaluate(std::nanf("")), 0.0f);
  EXPECT_EQ(looping.Evaluate(std::numeric_limits<float>::infinity()), 1.0f);
  // Two keys at one time: no division by zero, the later key wins from there on.
  const Curve same({{1, 2, 0, 0}, {1, 8, 0, 0}});
  EXPECT_EQ(same.Evaluate(0.0f), 2.0f);
  EXPECT_EQ(same.Evaluate(1.0f), 8.0f);
  Curve loop({{0, 0, 0, 0}, {1, 2, 0, 0}});
  loop.SetPostWrapMode(CurveWrapMode::Loop);
  EXPECT_EQ(loop.Evaluate(1.0f), 2.0f);  // the last key itself is not wrapped to the first

  // Keys given out of order are sorted; a key at a keyed time replaces it.
  Curve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(c.Keys().front().time, 0.0f);
  EXPECT_EQ(c.AddKey(0.5f, 99.0f), 1u);
  EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1u);
  EXPECT_EQ(c.KeyCount(), 3u);
  EXPECT_EQ(c.Evaluate(0.5f), 5.0f);
  EXPECT_TRUE(c.RemoveKey(1));
  EXPECT_FALSE(c.RemoveKey(5));
  EXPECT_EQ(c, Curve({{0, 0, 0, 0}, {1, 10, 0, 0}}));
}

TEST(CurveTest, WrapModeNamesRoundTripThroughTheRegistry) {
  TypeRegistry registry;
  RegisterTweenTypes(registry);
  const std::pair<CurveWrapMode, const char*> names[] = {
      {CurveWrapMode::Clamp, "Clamp"}, {CurveWrapMode::Loop, "Loop"}, {CurveWrapMode::PingPong, "PingPong"}};
  for (const auto& [mode, name] : names) {
    EXPECT_EQ(EnumName(mode, registry), name);
    EXPECT_EQ(ParseEnum<CurveWrapMode>(name, registry), mode);
  }
  EXPECT_EQ(ParseEnum<CurveWrapMode>("Once", registry), std::nullopt);
}

}  // namespace
}  // namespace kitout
