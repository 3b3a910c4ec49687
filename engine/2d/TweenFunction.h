// The easing curves: pure functions from a normalised time t (0 at the start
// of an action, 1 at its end) to an eased progress. Every step is single
// precision, so values match bit for bit wherever the curves are evaluated.
// The ease actions call the named curves directly; apply() selects one by the
// engine's tween type number.
#pragma once

namespace engine {
namespace tween {

enum Type : int {
  CUSTOM_CUBIC = -1,
  LINEAR = 0,
  SINE_IN,
  SINE_OUT,
  SINE_IN_OUT,
  QUAD_IN,
  QUAD_OUT,
  QUAD_IN_OUT,
  CUBIC_IN,
  CUBIC_OUT,
  CUBIC_IN_OUT,
  QUART_IN,
  QUART_OUT,
  QUART_IN_OUT,
  QUINT_IN,
  QUINT_OUT,
  QUINT_IN_OUT,
  EXPO_IN,
  EXPO_OUT,
  EXPO_IN_OUT,
  CIRC_IN,
  CIRC_OUT,
  CIRC_IN_OUT,
  ELASTIC_IN,
  ELASTIC_OUT,
  ELASTIC_IN_OUT,
  BACK_IN,
  BACK_OUT,
  BACK_IN_OUT,
  BOUNCE_IN,
  BOUNCE_OUT,
  BOUNCE_IN_OUT,
};

// The curve of the type; a type outside -1 … 30 gives the sine in-out curve.
// params may be null: the custom cubic then answers t, the elastic curves use
// the period 0.3. Otherwise the custom cubic reads params[1], [3], [5] and [7]
// and the elastic curves take params[0] as their period.
float apply(float t, Type type, const float* params);

float linear(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
// The same curves under the names the quadratic ease actions use.
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);

float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);

// expoIn ends at 0.999, not 1.
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);

float circIn(float t);
float circOut(float t);
float circInOut(float t);

// Exactly 0 at t = 0 and 1 at t = 1 whatever the period.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

float customCubic(float t, const float* params);
// The one-dimensional cubic Bezier through the four coefficients.
float cubicBezier(float a, float b, float c, float d, float t);

}  // namespace tween
}  // namespace engine
