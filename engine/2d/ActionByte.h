// The byte the fade and tint actions write: the low eight bits of a value's
// integer part (truncated toward zero), so values past 0..255 wrap around.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

inline uint8_t lowByteOfTruncated(float value) {
  // NaN and values past the 64-bit range have no integer part to convert.
  if (!(std::fabs(value) < 9.2e18f)) return 0;
  return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(value)) & 0xFFu);
}

}  // namespace engine
