// A bitmap font: a parsed description (shared through a process-wide cache of
// configurations by file name) with an image offset and a size, building a
// fixed atlas whose letters point into the font's page image.
#pragma once

#include <string>

#include "engine/2d/Font.h"
#include "engine/math/Vec2.h"

namespace engine {

class BMFontConfiguration;

// The cached configuration of the file, else a new one that is then cached;
// null when the file cannot be read.
BMFontConfiguration* loadBMFontConfiguration(const std::string& fntFile);

class FontFNT : public Font {
 public:
  // imageOffset is in pixels. Null without a configuration or a page image.
  static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);
  // Drops every cached configuration; fonts keep their own.
  static void purgeCachedData();
  // Reads the file again and reloads its page image.
  static void reloadBMFontResource(const std::string& fntFilePath);

  ~FontFNT() override;

  FontAtlas* createFontAtlas() override;
  // The kerning of a pair is stored at its first letter.
  int* getHorizontalKerningForTextUTF32(const std::u32string& text, int& outNumLetters) const override;
  int getFontMaxHeight() const override { return 0; }

  int getHorizontalKerningForChars(char32_t first, char32_t second) const;
  int getOriginalFontSize() const;
  void setFontSize(float fontSize) { _fontSize = fontSize; }

 private:
  FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset);

  BMFontConfiguration* _configuration = nullptr;  // retained
  Vec2 _imageOffset;                              // points
  float _fontSize = 0.0f;
};

}  // namespace engine
