#pragma once

#include <cstdint>

namespace engine {

// Which attachments a clear resets.
enum class ClearFlag : uint8_t { NONE = 0, COLOR = 1, DEPTH = 2, STENCIL = 4, ALL = 7 };

// Which attachments a render target provides.
enum class RenderTargetFlag : uint8_t { COLOR = 1, DEPTH = 2, STENCIL = 4, ALL = 7 };

template <typename Flag>
constexpr Flag flagUnion(Flag a, Flag b) {
  return static_cast<Flag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr ClearFlag operator|(ClearFlag a, ClearFlag b) { return flagUnion(a, b); }
constexpr RenderTargetFlag operator|(RenderTargetFlag a, RenderTargetFlag b) { return flagUnion(a, b); }

// Whether any bit of b is set in a.
constexpr bool hasFlag(ClearFlag a, ClearFlag b) {
  return (static_cast<uint8_t>(a) & static_cast<uint8_t>(b)) != 0;
}
constexpr bool hasFlag(RenderTargetFlag a, RenderTargetFlag b) {
  return (static_cast<uint8_t>(a) & static_cast<uint8_t>(b)) != 0;
}

}  // namespace engine
