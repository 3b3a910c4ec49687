// One glyph of a bitmap font: where it lies in the page image and how it sits
// on the line.
#pragma once

#include <cstdint>

#include "engine/math/Rect.h"

namespace engine {

struct BMFontDef {
  uint32_t charID = 0;
  Rect rect;  // pixels in the page image, from its top-left corner
  int16_t xOffset = 0;
  int16_t yOffset = 0;
  int16_t xAdvance = 0;
};

}  // namespace engine
