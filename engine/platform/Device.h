// Platform services as static calls: the screen's dots per inch, the
// accelerometer switches (no accelerometer here) and the bitmaps of
// system-font text, drawn with Pango and Cairo over fontconfig.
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

  // The main screen's dots per inch; 96 when no screen or no physical size is known.
  static int getDPI();
  // Dots per inch of a screen so many pixels and millimetres wide.
  static int dpiFor(int widthPixels, int widthMillimetres);

  static void setAccelerometerEnabled(bool /*enabled*/) {}
  static void setAccelerometerInterval(float /*seconds*/) {}

  // Empty when the text cannot be drawn. Goes to the renderer installed with
  // setTextRenderer, or else to renderTextToBitmap.
  static Data getTextureDataForText(const char* text, const FontDefinition& definition, int align, int& width,
                                    int& height, bool& hasPremultipliedAlpha);

  // The system's text drawing: the font named by the definition (a family name
  // or a font file; the bundle's font and a CJK face stand behind it), sized in
  // pixels, wrapped and aligned in the definition's box. Premultiplied RGBA
  // rows from the top; empty when nothing could be drawn.
  static Data renderTextToBitmap(const char* text, const FontDefinition& definition, int align, int& width,
                                 int& height, bool& hasPremultipliedAlpha);

  // Replaces the system's text drawing, for tests; null restores it.
  static void setTextRenderer(TextRenderer renderer);

  // The largest bitmap side text is drawn at; larger boxes are clamped.
  static constexpr int kMaxTextBitmapSide = 16384;
};

}  // namespace engine
