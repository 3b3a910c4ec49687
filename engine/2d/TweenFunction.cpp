/*
 * Computes eased progress from normalised time, one stateless function per curve. apply() maps a
 * type number to a curve and supplies the elastic period; the ease actions may call the curves
 * directly. Most in-out curves double t, run one formula up to the middle and a shifted one after
 * it, and the two meet at 0.5. The back and elastic curves leave the range 0 to 1 on purpose, so
 * callers must not rely on a bounded result.
 */
#include "engine/2d/TweenFunction.h"

#include <cmath>

namespace engine {
namespace tween {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kOvershoot = 1.70158f;
constexpr float kOvershootInOut = 2.5949094f;  // the overshoot × 1.525

float exp2(float x) { return std::pow(2.0f, x); }

// A zero period would divide by zero inside the sine; the in and out curves
// fall back to the default period, as a caller leaving it out would expect.
float usablePeriod(float period) { return period == 0.0f ? kDefaultPeriod : period; }

}  // namespace

float apply(float t, Type type, const float* params) {
  // Read for every type, so a non-null params needs a readable first element even when the chosen
  // curve ignores it.
  const float period = params != nullptr ? params[0] : kDefaultPeriod;
  switch (type) {
    case CUSTOM_CUBIC:
      return customCubic(t, params);
    case LINEAR:
      return linear(t);
    case SINE_IN:
      return sineIn(t);
    case SINE_OUT:
      return sineOut(t);
    case QUAD_IN:
      return quadIn(t);
    case QUAD_OUT:
      return quadOut(t);
    case QUAD_IN_OUT:
      return quadInOut(t);
    case CUBIC_IN:
      return cubicIn(t);
    case CUBIC_OUT:
      return cubicOut(t);
    case CUBIC_IN_OUT:
      return cubicInOut(t);
    case QUART_IN:
      return quartIn(t);
    case QUART_OUT:
      return quartOut(t);
    case QUART_IN_OUT:
      return quartInOut(t);
    case QUINT_IN:
      return quintIn(t);
    case QUINT_OUT:
      return quintOut(t);
    case QUINT_IN_OUT:
      return quintInOut(t);
    case EXPO_IN:
      return expoIn(t);
    case EXPO_OUT:
      return expoOut(t);
    case EXPO_IN_OUT:
      return expoInOut(t);
    case CIRC_IN:
      return circIn(t);
    case CIRC_OUT:
      return circOut(t);
    case CIRC_IN_OUT:
      return circInOut(t);
    case ELASTIC_IN:
      return elasticIn(t, period);
    case ELASTIC_OUT:
      return elasticOut(t, period);
    case ELASTIC_IN_OUT:
      return elasticInOut(t, period);
    case BACK_IN:
      return backIn(t);
    case BACK_OUT:
      return backOut(t);
    case BACK_IN_OUT:
      return backInOut(t);
    case BOUNCE_IN:
      return bounceIn(t);
    case BOUNCE_OUT:
      return bounceOut(t);
    case BOUNCE_IN_OUT:
      return bounceInOut(t);
    case SINE_IN_OUT:
    default:
      return sineInOut(t);
  }
}

float linear(float t) { return t; }

float sineIn(float t) { return 1.0f - std::cos(t * kHalfPi); }
float sineOut(float t) { return std::sin(t * kHalfPi); }
float sineInOut(float t) { return -0.5f * (std::cos(t * kPi) - 1.0f); }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2.0f); }
float quadInOut(float t) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * u * u;
  const float v = u - 1.0f;
  // v counts from the middle: t = 0.75 gives u = 1.5, v = 0.5 and the result 0.875.
  return -0.5f * (v * (v - 2.0f) - 1.0f);
}
float quadraticIn(float t) { return quadIn(t); }
float quadraticOut(float t) { return quadOut(t); }
float quadraticInOut(float t) { return quadInOut(t); }

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) {
  const float u = t - 1.0f;
  return u * u * u + 1.0f;
}
float cubicInOut(float t) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * u * u * u;
  // v runs from -1 to 0, so the cube is negative and climbs to the end value: t = 0.75 gives v =
  // -0.5 and 0.9375.
  const float v = u - 2.0f;
  return 0.5f * (v * v * v + 2.0f);
}

float quartIn(float t) { return t * t * t * t; }
float quartOut(float t) {
  const float u = t - 1.0f;
  // An even power loses the sign of u, so the curve is turned over by the minus, unlike the cubic
  // and quintic ones.
  return -(u * u * u * u - 1.0f);
}
float quartInOut(float t) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * u * u * u * u;
  const float v = u - 2.0f;
  return -0.5f * (v * v * v * v - 2.0f);
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) {
  const float u = t - 1.0f;
  return u * u * u * u * u + 1.0f;
}
float quintInOut(float t) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * u * u * u * u * u;
  const float v = u - 2.0f;
  return 0.5f * (v * v * v * v * v + 2.0f);
}

float powerIn(float t, float rate) { return std::pow(t, rate); }
// The inverse function of powerIn, not its mirror image: rate 2 takes 0.25 to 0.5. The second half
// of powerInOut does use the mirror image.
float powerOut(float t, float rate) { return std::pow(t, 1.0f / rate); }
float powerInOut(float t, float rate) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * std::pow(u, rate);
  return 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

// Subtracting 0.001 nearly cancels the 2^-10 left at the start, so there is no visible jump after
// t = 0; just above it the result is slightly negative.
float expoIn(float t) { return t == 0.0f ? 0.0f : exp2(10.0f * (t - 1.0f)) - 0.001f; }
// Without the special case the curve would stop at 1 - 2^-10, about 0.999.
float expoOut(float t) { return t == 1.0f ? 1.0f : 1.0f - exp2(-10.0f * t); }
float expoInOut(float t) {
  // The exponentials never reach their limits, so both ends are answered exactly.
  if (t == 0.0f || t == 1.0f) return t;
  const float u = t * 2.0f - 1.0f;
  if (t < 0.5f) return 0.5f * exp2(10.0f * u);
  return 0.5f * (2.0f - exp2(-10.0f * u));
}

// t must stay within -1 to 1; outside it the root of a negative number gives NaN.
float circIn(float t) { return -(std::sqrt(1.0f - t * t) - 1.0f); }
float circOut(float t) {
  const float u = t - 1.0f;
  return std::sqrt(1.0f - u * u);
}
float circInOut(float t) {
  const float u = t * 2.0f;
  if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
  const float v = u - 2.0f;
  return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
}

float elasticIn(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  const float p = usablePeriod(period);
  // A quarter period of shift puts the sine at -1 where u = 0, so the leading minus makes the
  // curve arrive at 1.
  const float s = p * 0.25f;
  const float u = t - 1.0f;
  return -exp2(10.0f * u) * std::sin((u - s) * kPi * 2.0f / p);
}

float elasticOut(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  const float p = usablePeriod(period);
  const float s = p * 0.25f;
  return exp2(-10.0f * t) * std::sin((t - s) * kPi * 2.0f / p) + 1.0f;
}

float elasticInOut(float t, float period) {
  if (t == 0.0f || t == 1.0f) return t;
  // A zero period becomes 0.45 here, not the 0.3 of the other two. apply() with null params passes
  // 0.3, so this fallback serves an explicit zero only.
  const float p = period == 0.0f ? 0.3f * 1.5f : period;
  const float s = p * 0.25f;
  const float u = t * 2.0f - 1.0f;
  const float wave = std::sin((u - s) * kPi * 2.0f / p);
  // At the middle u = 0 and wave = -1, and both branches give 0.5.
  if (u < 0.0f) return -0.5f * exp2(10.0f * u) * wave;
  return 0.5f * exp2(-10.0f * u) * wave + 1.0f;
}

float backIn(float t) { return t * t * ((kOvershoot + 1.0f) * t - kOvershoot); }
float backOut(float t) {
  const float u = t - 1.0f;
  return u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
}
float backInOut(float t) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * u * u * ((kOvershootInOut + 1.0f) * u - kOvershootInOut);
  const float v = u - 2.0f;
  return 0.5f * v * v * ((kOvershootInOut + 1.0f) * v + kOvershootInOut) + 1.0f;
}

float bounceOut(float t) {
  // 7.5625 is 2.75 squared, so the first parabola reaches 1 exactly at t = 1 / 2.75. Each later
  // arc is centred on its own low point, 0.75, then 0.9375, then 0.984375, and touches 1 where the
  // next begins.
  constexpr float k = 7.5625f;
  if (t < 1.0f / 2.75f) return k * t * t;
  if (t < 2.0f / 2.75f) {
    const float u = t - 1.5f / 2.75f;
    return k * u * u + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    const float u = t - 2.25f / 2.75f;
    return k * u * u + 0.9375f;
  }
  const float u = t - 2.625f / 2.75f;
  return k * u * u + 0.984375f;
}
// Time and value are both mirrored, which puts the small bounces at the start.
float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }
float bounceInOut(float t) {
  if (t < 0.5f) return 0.5f * (1.0f - bounceOut(1.0f - t * 2.0f));
  return 0.5f * bounceOut(t * 2.0f - 1.0f) + 0.5f;
}

float customCubic(float t, const float* params) {
  if (params == nullptr) return t;
  const float v = 1.0f - t;
  // t serves directly as the curve parameter, and the even-numbered entries are not read here.
  // params must hold at least eight floats. With 0, 0, 1, 1 in the odd places, t = 0.5 gives 0.375
  // + 0.125 = 0.5.
  return params[1] * v * v * v + 3.0f * params[3] * t * v * v + 3.0f * params[5] * t * t * v +
         params[7] * t * t * t;
}

float cubicBezier(float a, float b, float c, float d, float t) {
  const float v = 1.0f - t;
  return std::pow(v, 3.0f) * a + 3.0f * t * v * v * b + 3.0f * t * t * v * c + std::pow(t, 3.0f) * d;
}

}  // namespace tween
}  // namespace engine
