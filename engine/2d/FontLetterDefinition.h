// Where one character's glyph lies in an atlas page and how it sits on the line.
#pragma once

#include <cstdint>

namespace engine {

struct FontLetterDefinition {
  float U = 0.0f;       // left edge of the cell in the page, points
  float V = 0.0f;       // top edge of the cell, points, down from the page's top
  float width = 0.0f;   // points
  float height = 0.0f;  // points
  float offsetX = 0.0f;  // pen position to the cell's left edge, pixels
  float offsetY = 0.0f;  // top of the line to the cell's top edge, pixels, down positive
  int32_t textureID = 0;
  bool validDefinition = false;
  int32_t xAdvance = 0;  // pixels
};

}  // namespace engine
