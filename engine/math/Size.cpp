/*
 * Tests two sizes for near equality; NaN or infinite components make it false.
 */
#include "engine/math/Size.h"

#include <cfloat>
#include <cmath>

namespace engine {

bool Size::equals(const Size& target) const {
  return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
}

}  // namespace engine
