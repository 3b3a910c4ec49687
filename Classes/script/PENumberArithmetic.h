// The arithmetic of two numbers as the value operations compute it, for the
// operations themselves and for the operator built-ins, which take two plain
// numbers (what nearly every operator is given) without reading them as
// values first. A result that is NaN or infinite means no value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace PENumberArithmetic {

// Numbers closer than this are equal; truth values treat numbers this close
// to 0 as false.
inline constexpr double kEpsilon = 0x1p-52;
// A number and a text are equal this close: 1e-6 as a float, widened.
inline constexpr double kMixedTolerance = static_cast<double>(1e-6f);

inline double add(double a, double b) { return a + b; }
inline double subtract(double a, double b) { return a - b; }
inline double multiply(double a, double b) { return a * b; }
inline double divide(double a, double b) { return b == 0 ? std::numeric_limits<double>::quiet_NaN() : a / b; }

// Truncation toward zero into 32 bits; beyond the range it saturates and NaN
// gives 0, where a plain conversion would be undefined.
inline int32_t truncateTo32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Whether the truncation of x fits 32 bits as it is, with nothing to
// saturate: false for NaN. Inside this range a plain conversion truncates
// exactly as truncateTo32 does.
inline bool truncatesWithin32(double x) { return x > -2147483649.0 && x < 2147483648.0; }

// The remainder of the truncated numbers, with the sign of the dividend.
inline double modulo(double a, double b) {
  if (truncatesWithin32(a) && truncatesWithin32(b)) [[likely]] {
    const int32_t divisor = static_cast<int32_t>(b);
    if (divisor == 0) return std::numeric_limits<double>::quiet_NaN();
    // Any remainder by -1 is 0; the smallest 32-bit integer divided by -1
    // would trap.
    if (divisor == -1) return 0;
    return static_cast<double>(static_cast<int32_t>(a) % divisor);
  }
  const int64_t divisor = truncateTo32(b);
  if (divisor == 0) return std::numeric_limits<double>::quiet_NaN();
  // Computed in 64 bits: the smallest 32-bit integer divided by -1 would trap.
  return static_cast<double>(int64_t{truncateTo32(a)} % divisor);
}

inline bool equal(double a, double b) { return a == b || std::fabs(a - b) < kEpsilon; }

}  // namespace PENumberArithmetic
