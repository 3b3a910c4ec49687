// The easing curves: every tween type at three chosen times, the exact end
// values the expo and elastic curves promise, the bounce arcs' joins, the
// custom cubic and the dispatcher's fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/2d/TweenFunction.h"

namespace {

namespace tween = engine::tween;

// The order of at must match the times array in EveryTypeFollowsItsCurve, which pairs at[i] with
// times[i]. A row in another order would compare a curve with its value at the wrong moment.
struct CurveRow {
  tween::Type type;
  float at[3];  // the value at t = 0.2, 0.5 and 0.7
};

// Worked out from the curves' definitions in double precision.
const CurveRow kCurves[] = {
    {tween::LINEAR, {0.2f, 0.5f, 0.7f}},
    {tween::SINE_IN, {0.04894348f, 0.2928932f, 0.5460095f}},
    {tween::SINE_OUT, {0.309017f, 0.7071068f, 0.8910065f}},
    {tween::SINE_IN_OUT, {0.0954915f, 0.5f, 0.7938926f}},
    {tween::QUAD_IN, {0.04f, 0.25f, 0.49f}},
    {tween::QUAD_OUT, {0.36f, 0.75f, 0.91f}},
    {tween::QUAD_IN_OUT, {0.08f, 0.5f, 0.82f}},
    {tween::CUBIC_IN, {0.008f, 0.125f, 0.343f}},
    {tween::CUBIC_OUT, {0.488f, 0.875f, 0.973f}},
    {tween::CUBIC_IN_OUT, {0.032f, 0.5f, 0.892f}},
    {tween::QUART_IN, {0.0016f, 0.0625f, 0.2401f}},
    {tween::QUART_OUT, {0.5904f, 0.9375f, 0.9919f}},
    {tween::QUART_IN_OUT, {0.0128f, 0.5f, 0.9352f}},
    {tween::QUINT_IN, {0.00032f, 0.03125f, 0.16807f}},
    {tween::QUINT_OUT, {0.67232f, 0.96875f, 0.99757f}},
    {tween::QUINT_IN_OUT, {0.00512f, 0.5f, 0.96112f}},
    {tween::EXPO_IN, {0.00290625f, 0.03025f, 0.124f}},
    {tween::EXPO_OUT, {0.75f, 0.96875f, 0.9921875f}},
    {tween::EXPO_IN_OUT, {0.0078125f, 0.5f, 0.96875f}},
    {tween::CIRC_IN, {0.0202041f, 0.1339746f, 0.2858572f}},
    {tween::CIRC_OUT, {0.6f, 0.8660254f, 0.9539392f}},
    {tween::CIRC_IN_OUT, {0.04174243f, 0.5f, 0.9f}},
    {tween::ELASTIC_IN, {-0.001953125f, -0.015625f, 0.125f}},
    {tween::ELASTIC_OUT, {1.125f, 1.015625f, 1.003906f}},
    {tween::ELASTIC_IN_OUT, {0.0078125f, 0.5f, 1.015625f}},
    {tween::BACK_IN, {-0.04645056f, -0.0876975f, 0.09286774f}},
    {tween::BACK_OUT, {0.7058022f, 1.087697f, 1.0802f}},
    {tween::BACK_IN_OUT, {-0.09255566f, 0.5f, 1.078833f}},
    {tween::BOUNCE_IN, {0.06f, 0.234375f, 0.319375f}},
    {tween::BOUNCE_OUT, {0.3025f, 0.765625f, 0.930625f}},
    {tween::BOUNCE_IN_OUT, {0.11375f, 0.5f, 0.955f}},
};

// Passing nullptr makes the elastic types run with their default period, and the table values hold
// for 0.3. ELASTIC_IN at 0.5, for example, is −2^−5 · sin(π/6) = −0.015625. The tolerance of 2e-6
// leaves room for float rounding against values worked out in double precision.
TEST(TweenFunctionTest, EveryTypeFollowsItsCurve) {
  const float times[3] = {0.2f, 0.5f, 0.7f};
  for (const CurveRow& row : kCurves) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(tween::apply(times[i], row.type, nullptr), row.at[i], 2e-6f)
          << "type " << row.type << " at t = " << times[i];
    }
  }
}

// The comparisons are exact because both sides should run the same arithmetic, so even a
// difference in the last bit fails. The loop starts below 0 and ends near 1.25, so the named
// functions and the dispatcher must also agree outside the normal range, where a clamp on one side
// alone would show.
TEST(TweenFunctionTest, TheNamedCurvesAreTheOnesTheTypesSelect) {
  const float period = 0.3f;
  for (float t = -0.25f; t <= 1.25f; t += 0.05f) {
    EXPECT_EQ(tween::quadraticIn(t), tween::apply(t, tween::QUAD_IN, nullptr));
    EXPECT_EQ(tween::quadraticOut(t), tween::apply(t, tween::QUAD_OUT, nullptr));
    EXPECT_EQ(tween::quadraticInOut(t), tween::apply(t, tween::QUAD_IN_OUT, nullptr));
    // The third argument of apply points at the period for the elastic types. Given 0.3
    // explicitly, it must match the named function called with the same number.
    EXPECT_EQ(tween::elasticOut(t, period), tween::apply(t, tween::ELASTIC_OUT, &period));
    // Unknown types fall back to the sine in-out curve.
    const float sine = tween::apply(t, tween::SINE_IN_OUT, nullptr);
    EXPECT_EQ(tween::apply(t, static_cast<tween::Type>(31), nullptr), sine);
    EXPECT_EQ(tween::apply(t, static_cast<tween::Type>(-2), nullptr), sine);
  }
  const float slow = 0.6f;
  // The pair shows that the period is read: the result equals the direct call with 0.6 and differs
  // from the one with the default period.
  EXPECT_EQ(tween::apply(0.3f, tween::ELASTIC_IN, &slow), tween::elasticIn(0.3f, 0.6f));
  EXPECT_NE(tween::apply(0.3f, tween::ELASTIC_IN, &slow), tween::apply(0.3f, tween::ELASTIC_IN, nullptr));
}

// Exact comparison stands where a curve must land precisely on 0 or 1, so that a finished
// animation leaves no residue. EXPECT_FLOAT_EQ is used where the value comes out of the formula
// and may be a few float steps off.
TEST(TweenFunctionTest, EndValuesAreExact) {
  EXPECT_EQ(tween::expoIn(0.0f), 0.0f);
  // The curve is 2^(10(t − 1)) − 0.001, so its end is 1 − 0.001 = 0.999. At t = 0 the same formula
  // would give about −0.0000234, which is why zero has to be answered separately.
  EXPECT_FLOAT_EQ(tween::expoIn(1.0f), 0.999f);
  EXPECT_LT(tween::expoIn(1e-6f), 0.0f);  // 2^-10 − 0.001 just after the start
  EXPECT_EQ(tween::expoOut(1.0f), 1.0f);
  EXPECT_EQ(tween::expoInOut(0.0f), 0.0f);
  EXPECT_EQ(tween::expoInOut(1.0f), 1.0f);
  // The period 0 is in the list on purpose: the ends must come out right whatever the period, even
  // one that cannot be divided by.
  for (float period : {0.0f, 0.2f, 0.3f, 0.45f, 1.0f}) {
    EXPECT_EQ(tween::elasticIn(0.0f, period), 0.0f) << period;
    EXPECT_EQ(tween::elasticIn(1.0f, period), 1.0f) << period;
    EXPECT_EQ(tween::elasticOut(0.0f, period), 0.0f) << period;
    EXPECT_EQ(tween::elasticOut(1.0f, period), 1.0f) << period;
    EXPECT_EQ(tween::elasticInOut(0.0f, period), 0.0f) << period;
    EXPECT_EQ(tween::elasticInOut(1.0f, period), 1.0f) << period;
  }
  EXPECT_EQ(tween::bounceOut(0.0f), 0.0f);
  // The end is computed by the last arc: 7.5625 · (0.125 / 2.75)² + 0.984375 = 0.015625 + 0.984375
  // = 1.
  EXPECT_FLOAT_EQ(tween::bounceOut(1.0f), 1.0f);
}

TEST(TweenFunctionTest, AZeroPeriodGivesNumbers) {
  for (float t = 0.05f; t < 1.0f; t += 0.1f) {
    // A zero period is replaced by 0.3f · 1.5f here. That product is one float step above 0.45f,
    // hence the odd literal: the comparison is exact, and 0.45f would be a different period.
    EXPECT_EQ(tween::elasticInOut(t, 0.0f), tween::elasticInOut(t, 0.45000002f)) << t;
    EXPECT_TRUE(std::isfinite(tween::elasticIn(t, 0.0f))) << t;
    EXPECT_TRUE(std::isfinite(tween::elasticOut(t, 0.0f))) << t;
  }
}

TEST(TweenFunctionTest, TheBounceArcsJoinAndTouchDownWhereTheySay) {
  // At each bound both neighbouring arcs reach 1.
  for (float bound : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
    // nextafter gives the largest float below the bound, so this call and the next fall on the two
    // sides of the join. At 1 / 2.75 the first arc gives 7.5625 / 7.5625 = 1, and the second gives
    // 0.25 + 0.75 = 1.
    EXPECT_NEAR(tween::bounceOut(std::nextafter(bound, 0.0f)), 1.0f, 1e-5f) << bound;
    EXPECT_NEAR(tween::bounceOut(bound), 1.0f, 1e-5f) << bound;
  }
  // These are the middles of the three later arcs, where the squared term vanishes and only the
  // arc's offset is left. The dips below 1 shrink by four each time: 1/4, 1/16, 1/64.
  EXPECT_FLOAT_EQ(tween::bounceOut(1.5f / 2.75f), 0.75f);
  EXPECT_FLOAT_EQ(tween::bounceOut(2.25f / 2.75f), 0.9375f);
  EXPECT_FLOAT_EQ(tween::bounceOut(2.625f / 2.75f), 0.984375f);
}

TEST(TweenFunctionTest, BackCurvesOvershoot) {
  float lowest = 1.0f;
  float lowestAt = 0.0f;
  float highest = 0.0f;
  // Counting in integers reaches t = 1 exactly, where adding 0.01 repeatedly would drift.
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    if (tween::backIn(t) < lowest) {
      lowest = tween::backIn(t);
      lowestAt = t;
    }
    highest = std::max(highest, tween::backOut(t));
  }
  EXPECT_LT(lowest, 0.0f);
  // The tolerance is slightly more than one sampling step of 0.01, so the lowest sample may be a
  // neighbour of 0.42.
  EXPECT_NEAR(lowestAt, 0.42f, 0.011f);
  EXPECT_GT(highest, 1.0f);
  EXPECT_NEAR(tween::backOut(1.0f), 1.0f, 1e-6f);
}

TEST(TweenFunctionTest, PowerCurves) {
  for (float t : {0.0f, 0.1f, 0.37f, 0.8f, 1.0f}) {
    EXPECT_FLOAT_EQ(tween::powerIn(t, 1.0f), t);
    EXPECT_FLOAT_EQ(tween::powerOut(t, 1.0f), t);
  }
  // The two halves of the curve meet at 0.5 for every rate tried, so there is no jump halfway.
  for (float rate : {0.5f, 1.0f, 2.0f, 3.0f, 7.0f}) EXPECT_FLOAT_EQ(tween::powerInOut(0.5f, rate), 0.5f);
  EXPECT_FLOAT_EQ(tween::powerIn(0.5f, 2.0f), 0.25f);
  // powerOut is the inverse power, t^(1 / rate): the square root of 0.25 is 0.5. A mirrored
  // powerIn, 1 − (1 − t)², would give 0.4375 instead.
  EXPECT_FLOAT_EQ(tween::powerOut(0.25f, 2.0f), 0.5f);
  // The first half is 0.5 · (2t)^rate, here 0.5 · 0.5³ = 0.0625.
  EXPECT_FLOAT_EQ(tween::powerInOut(0.25f, 3.0f), 0.0625f);
}

TEST(TweenFunctionTest, CustomCubicReadsTheOddParameters) {
  // Without parameters there is no curve to follow, and the time itself is returned.
  EXPECT_EQ(tween::apply(0.3f, tween::CUSTOM_CUBIC, nullptr), 0.3f);
  // The even slots are never read: fill them with something that would show.
  const float smooth[8] = {99, 0, 99, 0, 99, 1, 99, 1};
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    // Slots 1, 3, 5 and 7 hold the control values 0, 0, 1, 1, for which the Bézier polynomial
    // reduces to 3t² − 2t³. At t = 0.25 that is 0.1875 − 0.03125 = 0.15625.
    EXPECT_NEAR(tween::apply(t, tween::CUSTOM_CUBIC, smooth), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
  }
  EXPECT_NEAR(tween::cubicBezier(0, 0.3f, 0.7f, 1, 0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(tween::cubicBezier(0, 0, 1, 1, 0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
  // At t = 0 only the first control value counts, however far away the middle ones are.
  EXPECT_NEAR(tween::cubicBezier(2, 5, 5, 2, 0.0f), 2.0f, 1e-6f);
}

// NaN compares unequal to everything, so the checks for the exact ends do not catch it, and the
// formula carries it through to the result.
TEST(TweenFunctionTest, NotANumberTakesTheGeneralBranch) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(tween::expoIn(nan)));
  EXPECT_TRUE(std::isnan(tween::elasticOut(nan, 0.3f)));
}

}  // namespace
