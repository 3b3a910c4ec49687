// The platform's text renderer, as textures ask it for text bitmaps.
//
// A stand-in until the system-font renderer joins: without an installed
// renderer every request answers empty, so text textures fail cleanly.
#pragma once

#include <functional>

#include "engine/base/Data.h"
#include "engine/base/FontDefinition.h"

namespace engine {

class Device {
 public:
  // Renders text into RGBA8888 pixels; width, height and the premultiplied
  // flag describe the result. The alignment code holds the vertical part in
  // the high hex digit (1 top, 2 bottom, 3 centre) and the horizontal part in
  // the low one (1 left, 2 right, 3 centre).
  using TextRenderer = std::function<Data(const char* text, const FontDefinition& definition, int align,
                                          int& width, int& height, bool& hasPremultipliedAlpha)>;

  // Empty when the text cannot be drawn.
  static Data getTextureDataForText(const char* text, const FontDefinition& definition, int align, int& width,
                                    int& height, bool& hasPremultipliedAlpha);

  // The renderer that answers the requests above.
  static void setTextRenderer(TextRenderer renderer);
};

}  // namespace engine
