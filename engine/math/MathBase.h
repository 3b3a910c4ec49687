// Tolerances shared by the vector, matrix and quaternion code.
#pragma once

namespace engine {

// Lengths below this are treated as zero: normalising such a vector would
// divide by (almost) nothing, so it is left as it is.
inline constexpr float kMathTolerance = 2e-37f;

// Added to the cross-product magnitude in the angle functions so that atan2
// never sees (0, 0) and two zero vectors still give a defined angle.
inline constexpr float kMathFloatSmall = 1e-37f;

// General "close enough to zero" for matrix and quaternion work.
inline constexpr float kMathEpsilon = 1e-6f;

}  // namespace engine
