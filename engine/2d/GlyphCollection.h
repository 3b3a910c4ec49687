// Which glyphs a TrueType atlas renders as soon as it exists.
#pragma once

#include <cstdint>

namespace engine {

enum class GlyphCollection : int32_t {
  DYNAMIC = 0,  // none: glyphs are rendered when text first needs them
  NEHE = 1,
  ASCII = 2,
  CUSTOM = 3,  // a UTF-8 list given by the caller
};

}  // namespace engine
