// A TrueType or OpenType font opened through FreeType: renders single glyphs as
// 8-bit coverage images (optionally with an outline channel, or as distance
// fields), copies them into atlas pages and reports kerning and line metrics.
//
// The bytes of a font file are read once and shared by every font object made
// from that file, whatever its size or style; FreeType reads faces from them.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <string>

#include "engine/2d/Font.h"
#include "engine/2d/GlyphCollection.h"
#include "engine/math/Rect.h"

namespace engine {

class FontFreeType : public Font {
 public:
  // Pixels added on every side of a distance-field glyph.
  static const int DistanceMapSpread = 3;

  // Null when the file cannot be read or FreeType refuses it; autoreleased otherwise.
  static FontFreeType* create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                              const char* customGlyphs, bool useDistanceField = false, float outline = 0.0f);

  static bool initFreeType();
  static FT_Library getFTLibrary();
  // Releases the library with every face and stroker still open, and forgets
  // every font file's bytes.
  static void shutdownFreeType();
  // Forgets the bytes of every font file whose name contains fontName. Only for
  // files no font object uses any more.
  static void releaseFont(const std::string& fontName);

  ~FontFreeType() override;

  bool createFontObject(const std::string& fontName, float fontSize);

  FontAtlas* createFontAtlas() override;
  int* getHorizontalKerningForTextUTF32(const std::u32string& text, int& outNumLetters) const override;
  int getFontMaxHeight() const override { return _lineHeight; }

  int getHorizontalKerningForChars(uint64_t first, uint64_t second) const;
  int getFontAscender() const;
  const char* getFontFamily() const;

  // The image of one glyph, or null for a glyph that cannot be drawn. A plain
  // glyph's image belongs to FreeType and lasts until the next glyph is loaded;
  // an outlined glyph's two-channel image belongs to the caller (renderCharAt
  // frees it).
  unsigned char* getGlyphBitmap(uint64_t charCode, long& outWidth, long& outHeight, Rect& outRect,
                                int& xAdvance);
  // The stroked outline of a glyph as an 8-bit image owned by the caller
  // (free()); outBox receives its box in 26.6 units.
  unsigned char* getGlyphBitmapWithOutline(uint64_t charCode, FT_BBox& outBox);
  // Copies a glyph image into a 512-pixel-wide page buffer of destSize bytes,
  // cutting whatever would fall past its end.
  void renderCharAt(unsigned char* dest, int destSize, int posX, int posY, unsigned char* bitmap, long bitmapWidth,
                    long bitmapHeight);

  void setGlyphCollection(GlyphCollection glyphs, const char* customGlyphs = nullptr);
  const char* getGlyphCollection() const;

  bool isDistanceField() const { return _useDistanceField; }
  float getOutlineSize() const { return _outlineSize; }
  FT_Encoding getEncoding() const { return _encoding; }
  const std::string& getFontName() const { return _fontName; }

 private:
  FontFreeType(bool useDistanceField, float outline);

  FT_Face _face = nullptr;
  FT_Stroker _stroker = nullptr;
  FT_Encoding _encoding = FT_ENCODING_UNICODE;
  std::string _fontName;
  bool _useDistanceField = false;
  float _outlineSize = 0.0f;
  int _lineHeight = 0;
  FontAtlas* _fontAtlas = nullptr;  // the atlas cache owns it
  GlyphCollection _usedGlyphs = GlyphCollection::ASCII;
  std::string _customGlyphs;
  bool _holdsFontData = false;
  uint32_t _generation = 0;
};

}  // namespace engine
