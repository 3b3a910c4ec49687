// Source and destination factor of one blend equation, with the four standard
// pairs the engine draws with.
#pragma once

#include "engine/renderer/backend/Types.h"

namespace engine {

struct BlendFunc {
  backend::BlendFactor src;
  backend::BlendFactor dst;

  constexpr bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
  constexpr bool operator!=(const BlendFunc& other) const { return !(*this == other); }

  // The source replaces the destination.
  static const BlendFunc DISABLE;
  // Sources whose colour is already multiplied by their alpha.
  static const BlendFunc ALPHA_PREMULTIPLIED;
  // Sources with straight alpha.
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;
  // The source, weighted by its alpha, is added to the destination.
  static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{backend::BlendFactor::ONE, backend::BlendFactor::ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{backend::BlendFactor::ONE,
                                                          backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{backend::BlendFactor::SRC_ALPHA,
                                                              backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE};

}  // namespace engine
