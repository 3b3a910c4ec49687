// Enumerations shared with the graphics backend; their numeric values cross
// the backend interface and must not change.
#pragma once

#include <cstdint>

namespace engine::backend {

enum class BlendFactor : uint32_t {
  ZERO = 0,
  ONE = 1,
  SRC_COLOR = 2,
  ONE_MINUS_SRC_COLOR = 3,
  SRC_ALPHA = 4,
  ONE_MINUS_SRC_ALPHA = 5,
  DST_COLOR = 6,
  ONE_MINUS_DST_COLOR = 7,
  DST_ALPHA = 8,
  ONE_MINUS_DST_ALPHA = 9,
  CONSTANT_ALPHA = 10,
  SRC_ALPHA_SATURATE = 11,
  ONE_MINUS_CONSTANT_ALPHA = 12,
  BLEND_COLOR = 13,
};

}  // namespace engine::backend
