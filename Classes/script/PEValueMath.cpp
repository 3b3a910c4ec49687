// Mathematical functions of values (angles in degrees) and rounding to decimal places.
#include <cmath>

#include "script/PEFixedNumber.h"
#include "utils/PENumberUtils.h"
#include "script/PEValue.h"

namespace {

constexpr double kPi = 3.141592653589793;

double toRadians(double degrees) { return degrees * kPi / 180; }
double toDegrees(double radians) { return radians * 180 / kPi; }

}  // namespace

// The negative case is refused before the root is taken, so std::sqrt never gets an input outside
// its domain here.
PEValue* PEValue::sqrt(const PEValue* value) {
  double x;
  if (!readNumber(value, x) || std::isnan(x) || x < 0) return nullptr;
  return PEValue::createFiniteNumber(std::sqrt(x), true);
}

PEValue* PEValue::abs(const PEValue* value) {
  double x;
  if (!readNumber(value, x) || !std::isfinite(x)) return nullptr;
  return PEValue::createFiniteNumber(std::fabs(x), false);
}

// Has no range check of its own, unlike sqrt: the logarithm of 0 is minus infinity and that of a
// negative number NaN, and both are handed to createFiniteNumber as they are.
PEValue* PEValue::log(const PEValue* value) {
  double x;
  if (!readNumber(value, x)) return nullptr;
  return PEValue::createFiniteNumber(std::log(x), true);
}

PEValue* PEValue::log10(const PEValue* value) {
  double x;
  if (!readNumber(value, x)) return nullptr;
  return PEValue::createFiniteNumber(std::log10(x), true);
}

PEValue* PEValue::pow(const PEValue* base, const PEValue* exponent) {
  double b, e;
  if (!readNumber(base, b) || !readNumber(exponent, e) || std::isnan(b)) return nullptr;
  // A negative base has no real power with a fractional exponent; 0 to a power
  // of 0 or below is undefined or infinite.
  if (b < 0 && std::trunc(e) != e) return nullptr;
  // Written as a negated comparison so that a NaN exponent is refused as well; `e <= 0` would let
  // it through.
  if (b == 0 && !(e > 0)) return nullptr;
  // The flag is true only for exponents strictly between 0 and 1, which are roots: 9 to the power
  // 0.5 passes the same flag as sqrt of 9, while 9 squared passes false.
  return PEValue::createFiniteNumber(std::pow(b, e), e > 0 && e < 1);
}

PEValue* PEValue::sinDegrees(const PEValue* angle) {
  double x;
  if (!readNumber(angle, x)) return nullptr;
  return PEValue::createFiniteNumber(std::sin(toRadians(x)), true);
}

PEValue* PEValue::cosDegrees(const PEValue* angle) {
  double x;
  if (!readNumber(angle, x)) return nullptr;
  return PEValue::createFiniteNumber(std::cos(toRadians(x)), true);
}

PEValue* PEValue::tanDegrees(const PEValue* angle) {
  double x;
  if (!readNumber(angle, x)) return nullptr;
  return PEValue::createFiniteNumber(std::tan(toRadians(x)), true);
}

// Takes y before x, as std::atan2 does, and answers from -180 to 180: y 1 and x 0 give 90, y 0 and
// x -1 give 180. The point 0, 0 has no direction and gives null.
PEValue* PEValue::atan2Degrees(const PEValue* y, const PEValue* x) {
  double vy, vx;
  if (!readNumber(y, vy) || !readNumber(x, vx) || (vy == 0 && vx == 0)) return nullptr;
  return PEValue::createFiniteNumber(toDegrees(std::atan2(vy, vx)), false);
}

PEValue* PEValue::roundToPlaces(int places) { return roundInPlace(roundTo, places); }
PEValue* PEValue::floorToPlaces(int places) { return roundInPlace(floorTo, places); }
PEValue* PEValue::ceilToPlaces(int places) { return roundInPlace(ceilTo, places); }

// Works on the value a reference leads to and returns that one, which need not be `this`. A result
// that is not finite leaves it untouched. Otherwise number, JSON and text are replaced together
// and their flags set to match, so no reader sees a form from before the rounding.
PEValue* PEValue::roundInPlace(Rounder rounder, int places) {
  PEValue* value = resolve();
  double rounded = rounder(value->_number, places);
  if (!std::isfinite(rounded)) return value;
  value->_number = rounded;
  value->_numberValid = true;
  value->_json = picojson::value(rounded);
  value->_jsonPending = false;
  // Six decimals, cut after the places asked for; trailing zeros stay, so 3.1
  // to two places shows 3.10.
  std::string text = printFixed(rounded, 6);
  size_t point = text.find('.');
  if (point != std::string::npos) {
    // With 3.14 and two places the text is "3.140000" and the point is at 1, so 4 characters are
    // kept: "3.14". With 0 or fewer places the point goes too, leaving "3". Beyond six places
    // nothing is cut, and six decimals remain.
    size_t keep = places > 0 ? point + 1 + static_cast<size_t>(places) : point;
    if (keep < text.size()) text.resize(keep);
  }
  value->dropSharedText();
  value->_text = std::move(text);
  value->_textPending = false;
  return value;
}
