// The glyph pages of one font and a letter definition per character. A TrueType
// atlas grows on demand: characters that text needs for the first time are
// rendered into 512 x 512 pages by a shelf packer and uploaded band by band.
// Bitmap-font and character-map atlases are filled once from their image.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/2d/FontLetterDefinition.h"
#include "engine/base/Ref.h"

namespace engine {

class EventCustom;
class Font;
class FontFreeType;
class Texture2D;

class FontAtlas : public Ref {
 public:
  static const int CacheTextureWidth;
  static const int CacheTextureHeight;
  static const char* const CMD_PURGE_FONTATLAS;
  static const char* const CMD_RESET_FONTATLAS;

  explicit FontAtlas(Font* font);
  ~FontAtlas() override;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Renders and defines every character of text that has none yet; false
  // without a TrueType font or when nothing was new.
  bool prepareLetterDefinitions(const std::u32string& text);
  // Copies the stored definition and answers whether it can be laid out; a
  // character without one gives false and leaves outDefinition alone.
  bool getLetterDefinitionForChar(char32_t letter, FontLetterDefinition& outDefinition) const;
  void addLetterDefinition(char32_t letter, const FontLetterDefinition& definition);
  void scaleFontLetterDefinition(float scale);

  Texture2D* getTexture(int slot) const;
  void addTexture(Texture2D* texture, int slot);

  void setLineHeight(float lineHeight) { _lineHeight = lineHeight; }
  float getLineHeight() const { return _lineHeight; }
  std::string getFontName() const;
  Font* getFont() const { return _font; }

  void setAliasTexParameters();
  void setAntiAliasTexParameters();

  // Drops every page and definition of a TrueType atlas and tells the labels,
  // which render what they need again.
  void purgeTexturesAtlas();
  void listenRendererRecreated(EventCustom* event);

  // Read by labels while they lay out text.
  std::unordered_map<char32_t, FontLetterDefinition> _letterDefinitions;
  float _lineHeight = 0.0f;

 private:
  void reinit();
  void reset();
  Texture2D* newPageTexture() const;
  void findNewCharacters(const std::u32string& text, std::unordered_map<char32_t, uint64_t>& codeMap);
  void convertToGB2312(const std::u32string& text, std::unordered_map<char32_t, uint64_t>& codeMap);
  void updateTextureContent(bool twoChannels, int startY);

  std::unordered_map<int64_t, Texture2D*> _atlasTextures;
  Font* _font = nullptr;
  FontFreeType* _fontFreeType = nullptr;
  void* _iconvDescriptor = nullptr;
  bool _iconvFailed = false;
  int _currentPage = 0;
  unsigned char* _currentPageData = nullptr;
  unsigned char* _currentPageDataRGBA = nullptr;
  int _currentPageDataSize = 0;
  int _currentPageDataSizeRGBA = 0;
  float _currentPageOrigX = 0.0f;
  float _currentPageOrigY = 0.0f;
  int _letterPadding = 0;
  int _letterEdgeExtend = 0;
  int _fontAscender = 0;
  bool _antialiasEnabled = true;
  int _currLineHeight = 0;
};

}  // namespace engine
