// The kinds of text a label draws and the effects it can put on them.
#pragma once

#include <cstdint>

namespace engine {

enum class LabelType : int32_t { TTF = 0, BMFONT = 1, CHARMAP = 2, STRING_TEXTURE = 3 };

enum class LabelEffect : int32_t {
  NORMAL = 0,
  OUTLINE = 1,
  SHADOW = 2,
  GLOW = 3,
  ITALICS = 4,
  BOLD = 5,
  UNDERLINE = 6,
  STRIKETHROUGH = 7,
  ALL = 8,
};

}  // namespace engine
