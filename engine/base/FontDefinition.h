// The style of one text bitmap: font, size, alignment, box, colours, shadow
// and stroke. Sizes are in points until the texture scales them to pixels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Size.h"

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

struct FontShadow {
  Size shadowOffset;
  float shadowBlur = 0.0f;
  float shadowOpacity = 0.0f;
  bool shadowEnabled = false;
};

struct FontStroke {
  Color3B strokeColor = Color3B::BLACK;
  float strokeSize = 0.0f;
  bool strokeEnabled = false;
  uint8_t strokeAlpha = 255;
};

struct FontDefinition {
  std::string fontName;
  int fontSize = 0;
  TextHAlignment alignment = TextHAlignment::CENTER;
  TextVAlignment vertAlignment = TextVAlignment::TOP;
  Size dimensions;
  Color3B fontFillColor = Color3B::WHITE;
  uint8_t fontAlpha = 255;
  FontShadow shadow;
  FontStroke stroke;
  bool enableWrap = true;
  int overflow = 0;
};

}  // namespace engine
