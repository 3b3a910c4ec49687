// The common face of every font kind a label can draw with: TrueType fonts,
// bitmap fonts and character maps. Each builds one glyph atlas and reports the
// kerning of a text.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class FontAtlas;

class Font : public Ref {
 public:
  // The atlas of this font; the caller owns the reference it comes with.
  virtual FontAtlas* createFontAtlas() = 0;
  // One kerning value per letter of text, allocated with new[] and freed by the
  // caller; outNumLetters receives the length. Null when there is nothing to say.
  virtual int* getHorizontalKerningForTextUTF32(const std::u32string& text, int& outNumLetters) const = 0;
  virtual int getFontMaxHeight() const { return 0; }
};

}  // namespace engine
