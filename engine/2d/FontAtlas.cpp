/*
 * Draws glyphs into a memory copy of the current page and uploads the changed rows to that page's
 * texture. prepareLetterDefinitions drives the work: it gathers the characters without a
 * definition, has the FreeType font draw each at the pen position, stores where it landed and
 * sends the rows through updateTextureContent. The pen, the shelf height and the page number
 * persist between calls, so each call continues where the last one stopped. Only the current page
 * has a memory copy; earlier pages live on in their textures alone. The private helpers use
 * _fontFreeType unchecked, so the public methods that lead to them test it first.
 */
#include "engine/2d/FontAtlas.h"

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/2d/Font.h"
#include "engine/2d/FontFreeType.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

const int FontAtlas::CacheTextureWidth = 512;
const int FontAtlas::CacheTextureHeight = 512;
const char* const FontAtlas::CMD_PURGE_FONTATLAS = "__engine_PURGE_FONTATLAS";
const char* const FontAtlas::CMD_RESET_FONTATLAS = "__engine_RESET_FONTATLAS";

namespace {

constexpr int kPagePixels = 512 * 512;
// The tag 'gb  ' of GB2312 character maps.
constexpr FT_Encoding kEncodingGB2312 = FT_ENCODING_PRC;
// iconv_open reports failure as -1, not null, which leaves null free to mean that no descriptor is
// open yet.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

}  // namespace

FontAtlas::FontAtlas(Font* font) : _font(font) {
  _font->retain();
  // This is the same object as _font, covered by the one reference taken above. For other font
  // kinds it stays null, and the line height stays 0 until setLineHeight is called.
  _fontFreeType = dynamic_cast<FontFreeType*>(font);
  if (_fontFreeType == nullptr) return;
  _lineHeight = static_cast<float>(_font->getFontMaxHeight());
  _fontAscender = _fontFreeType->getFontAscender();
  // Extra pixels are totals for both sides of a cell: 2 here means one pixel on each edge.
  // prepareLetterDefinitions adds the total to the cell size and takes half of it off the offsets.
  _letterEdgeExtend = 2;
  if (_fontFreeType->isDistanceField()) _letterPadding += 2 * FontFreeType::DistanceMapSpread;
  const float outlineSize = _fontFreeType->getOutlineSize();
  if (outlineSize > 0.0f) _lineHeight += 2 * outlineSize;
}

FontAtlas::~FontAtlas() {
  _font->release();
  for (auto& page : _atlasTextures) page.second->release();
  std::free(_currentPageData);
  std::free(_currentPageDataRGBA);
  if (_iconvDescriptor != nullptr) iconv_close(static_cast<iconv_t>(_iconvDescriptor));
}

// ---- Pages ----

Texture2D* FontAtlas::newPageTexture() const {
  // The format must agree with the uploads in updateTextureContent. An outlined page takes 4 x
  // 262144 = 1048576 bytes, a plain one 262144.
  const bool outlined = _fontFreeType->getOutlineSize() > 0.0f;
  const auto format = outlined ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::A8;
  const size_t bytes = outlined ? 4 * kPagePixels : kPagePixels;
  // Zeroed by calloc: memory fresh from the system is known to be zero and is
  // only read here, so no page of it is written or even given its own frame.
  unsigned char* zeros = static_cast<unsigned char*>(std::calloc(bytes, 1));
  if (zeros == nullptr) return nullptr;
  auto* texture = new (std::nothrow) Texture2D();
  if (texture != nullptr) {
    texture->initWithData(zeros, static_cast<int64_t>(bytes), format, format, CacheTextureWidth,
                          CacheTextureHeight, Size(CacheTextureWidth, CacheTextureHeight), false);
  }
  std::free(zeros);
  return texture;
}

void FontAtlas::reinit() {
  std::free(_currentPageData);
  _currentPageData = nullptr;
  std::free(_currentPageDataRGBA);
  _currentPageDataRGBA = nullptr;

  _currentPageDataSize = kPagePixels;
  if (_fontFreeType->getOutlineSize() > 0.0f) {
    // An outlined glyph page holds two bytes per pixel. The RGBA buffer is only a staging area in
    // which updateTextureContent spreads them over four.
    _currentPageDataSize = 2 * kPagePixels;
    _currentPageDataSizeRGBA = 4 * kPagePixels;
    _currentPageDataRGBA = static_cast<unsigned char*>(std::calloc(_currentPageDataSizeRGBA, 1));
  }
  _currentPageData = static_cast<unsigned char*>(std::calloc(_currentPageDataSize, 1));

  Texture2D* texture = newPageTexture();
  if (texture == nullptr) return;
  addTexture(texture, 0);
  // addTexture took its own reference, so the creating one is given back and the atlas is left as
  // the page's owner.
  texture->release();
}

void FontAtlas::reset() {
  for (auto& page : _atlasTextures) page.second->release();
  _atlasTextures.clear();
  _currLineHeight = 0;
  _currentPage = 0;
  _currentPageOrigX = 0.0f;
  _currentPageOrigY = 0.0f;
  // Definitions hold page numbers and positions on the pages just released, so they have to go
  // with them. An empty map also makes findNewCharacters treat all text as new.
  _letterDefinitions.clear();
  reinit();
}

Texture2D* FontAtlas::getTexture(int slot) const {
  auto it = _atlasTextures.find(slot);
  return it == _atlasTextures.end() ? nullptr : it->second;
}

void FontAtlas::addTexture(Texture2D* texture, int slot) {
  // Taking the new reference first keeps the texture alive when the same one is stored again in
  // its slot.
  texture->retain();
  // A page stored again under a slot it already had gives the old one back.
  auto it = _atlasTextures.find(slot);
  if (it != _atlasTextures.end()) {
    it->second->release();
    it->second = texture;
  } else {
    _atlasTextures[slot] = texture;
  }
}

void FontAtlas::purgeTexturesAtlas() {
  if (_fontFreeType == nullptr) return;
  reset();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (dispatcher == nullptr) return;
  // Both events go out after the reset, so a listener that asks for letters at once has them drawn
  // on the new first page.
  dispatcher->dispatchCustomEvent(CMD_PURGE_FONTATLAS, this);
  dispatcher->dispatchCustomEvent(CMD_RESET_FONTATLAS, this);
}

void FontAtlas::listenRendererRecreated(EventCustom*) { purgeTexturesAtlas(); }

void FontAtlas::setAliasTexParameters() {
  // The flag is kept for later as well: prepareLetterDefinitions applies it to each further page
  // it opens.
  if (!_antialiasEnabled) return;
  _antialiasEnabled = false;
  for (auto& page : _atlasTextures) page.second->setAliasTexParameters();
}

void FontAtlas::setAntiAliasTexParameters() {
  if (_antialiasEnabled) return;
  _antialiasEnabled = true;
  for (auto& page : _atlasTextures) page.second->setAntiAliasTexParameters();
}

// ---- Definitions ----

bool FontAtlas::getLetterDefinitionForChar(char32_t letter, FontLetterDefinition& outDefinition) const {
  auto it = _letterDefinitions.find(letter);
  if (it == _letterDefinitions.end()) return false;
  outDefinition = it->second;
  return outDefinition.validDefinition;
}

void FontAtlas::addLetterDefinition(char32_t letter, const FontLetterDefinition& definition) {
  _letterDefinitions[letter] = definition;
}

void FontAtlas::scaleFontLetterDefinition(float scale) {
  for (auto& entry : _letterDefinitions) {
    FontLetterDefinition& definition = entry.second;
    definition.width *= scale;
    definition.height *= scale;
    definition.offsetX *= scale;
    definition.offsetY *= scale;
    // The advance is an integer, so scaling drops the fraction: 7 at scale 0.5 becomes 3. Scaling
    // works in place, and repeated calls multiply.
    definition.xAdvance = static_cast<int32_t>(static_cast<float>(definition.xAdvance) * scale);
  }
}

std::string FontAtlas::getFontName() const {
  if (_fontFreeType == nullptr) return "";
  const std::string& name = _fontFreeType->getFontName();
  size_t cut = name.find_last_of('/');
  // Backslashes are tried only when the name has no forward slash. "fonts/a.ttf" gives "a.ttf",
  // and a name with neither is returned whole.
  if (cut == std::string::npos) cut = name.find_last_of('\\');
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// ---- Rendering on demand ----

void FontAtlas::findNewCharacters(const std::u32string& text, std::unordered_map<char32_t, uint64_t>& codeMap) {
  std::u32string newChars;
  if (_letterDefinitions.empty()) {
    // Repeated characters do no harm here, because codeMap keeps one entry per character.
    newChars = text;
  } else {
    for (char32_t c : text) {
      if (_letterDefinitions.find(c) == _letterDefinitions.end()) newChars.push_back(c);
    }
  }
  if (newChars.empty()) return;

  const FT_Encoding encoding = _fontFreeType->getEncoding();
  // The map's value is the code handed to the font for the glyph. A font with any encoding other
  // than these two adds nothing, and prepareLetterDefinitions then returns false.
  if (encoding == FT_ENCODING_UNICODE) {
    for (char32_t c : newChars) codeMap[c] = c;
  } else if (encoding == kEncodingGB2312) {
    convertToGB2312(newChars, codeMap);
  }
}

void FontAtlas::convertToGB2312(const std::u32string& text, std::unordered_map<char32_t, uint64_t>& codeMap) {
  const size_t length = text.length();
  std::vector<unsigned char> buffer(2 * length, 0);

  if (_fontFreeType->getEncoding() == kEncodingGB2312) {
    // The descriptor is opened on first need and kept until the destructor. A failed open is
    // remembered, so it is not tried again for every new text.
    if (_iconvDescriptor == nullptr && !_iconvFailed) {
      iconv_t descriptor = iconv_open("GBK//TRANSLIT", "UTF-32LE");
      if (descriptor == kNoDescriptor) {
        _iconvFailed = true;
      } else {
        _iconvDescriptor = descriptor;
      }
    }
    if (_iconvDescriptor != nullptr) {
      // The text is already UTF-32 in this machine's (little-endian) order.
      char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data()));
      size_t inLeft = 4 * length;
      char* out = reinterpret_cast<char*>(buffer.data());
      size_t outLeft = buffer.size();
      iconv(static_cast<iconv_t>(_iconvDescriptor), &in, &inLeft, &out, &outLeft);
    }
  }

  size_t g = 0;
  for (char32_t c : text) {
    if (c < 256) {
      codeMap[c] = c;
      g += 1;
    } else {
      // The two converted bytes form one code, high byte first: 0xB0 and 0xA1 give 0xB0A1.
      codeMap[c] = (static_cast<uint64_t>(buffer[g]) << 8) | buffer[g + 1];
      g += 2;
    }
  }
}

bool FontAtlas::prepareLetterDefinitions(const std::u32string& text) {
  if (_fontFreeType == nullptr) return false;
  // The buffers and the first page are made on first use, so an atlas that never renders text
  // costs no page memory.
  if (_currentPageData == nullptr) reinit();

  std::unordered_map<char32_t, uint64_t> codeMap;
  findNewCharacters(text, codeMap);
  if (codeMap.empty()) return false;

  const int adjustForDistanceMap = _letterPadding / 2;
  const int adjustForExtend = _letterEdgeExtend / 2;
  const float scale = Director::getInstance()->getContentScaleFactor();
  const bool twoChannels = _fontFreeType->getOutlineSize() > 0.0f;
  // Rows above the current shelf were uploaded by earlier calls. The upload starts at this shelf
  // because new glyphs may still join it.
  int startY = static_cast<int>(_currentPageOrigY);

  for (const auto& [letter, code] : codeMap) {
    FontLetterDefinition definition;
    long bitmapWidth = 0;
    long bitmapHeight = 0;
    Rect rect;
    unsigned char* bitmap = _fontFreeType->getGlyphBitmap(code, bitmapWidth, bitmapHeight, rect, definition.xAdvance);

    if (bitmap != nullptr && bitmapWidth > 0 && bitmapHeight > 0) {
      definition.validDefinition = true;
      // With no distance field the padding is 0, so a glyph 20 wide gets a cell of 22, and its
      // offset moves back by 1 to make up for the empty edge.
      definition.width = rect.size.width + static_cast<float>(_letterPadding + _letterEdgeExtend);
      definition.height = rect.size.height + static_cast<float>(_letterPadding + _letterEdgeExtend);
      definition.offsetX = rect.origin.x - static_cast<float>(adjustForDistanceMap + adjustForExtend);
      definition.offsetY =
          static_cast<float>(_fontAscender) + rect.origin.y - static_cast<float>(adjustForDistanceMap + adjustForExtend);

      // The shelf is full: with the pen at 500, a cell of 22 would end at 522, past 512. The pen
      // drops by the height of the tallest cell on the shelf and returns to the left edge.
      if (_currentPageOrigX + definition.width > CacheTextureWidth) {
        _currentPageOrigY += static_cast<float>(_currLineHeight);
        _currLineHeight = 0;
        _currentPageOrigX = 0.0f;
        // The test uses the font's line height, not this glyph's, so that the whole new shelf has
        // room. With a line height of 40 and 2 extra pixels, a shelf at 469 still fits, while one
        // at 470 reaches 512 and opens a new page.
        if (_currentPageOrigY + _lineHeight + static_cast<float>(_letterPadding + _letterEdgeExtend) >=
            CacheTextureHeight) {
          // This has to come before the buffer is cleared and the page number rises, because the
          // upload reads that buffer and goes to _currentPage. The shelf height is already 0 and
          // the pen already lowered, so the rows sent end at the last full shelf.
          updateTextureContent(twoChannels, startY);
          startY = 0;
          _currentPageOrigY = 0.0f;
          std::memset(_currentPageData, 0, static_cast<size_t>(_currentPageDataSize));
          _currentPage += 1;
          Texture2D* texture = newPageTexture();
          if (texture != nullptr) {
            if (_antialiasEnabled) {
              texture->setAntiAliasTexParameters();
            } else {
              texture->setAliasTexParameters();
            }
            addTexture(texture, _currentPage);
            texture->release();
          }
        }
      }

      // A shelf is as high as its tallest cell so far; the next shelf and the size of the upload
      // both depend on it.
      _currLineHeight =
          std::max(_currLineHeight, static_cast<int>(bitmapHeight) + _letterPadding + _letterEdgeExtend);
      _fontFreeType->renderCharAt(_currentPageData, _currentPageDataSize,
                                  static_cast<int>(_currentPageOrigX) + adjustForExtend,
                                  static_cast<int>(_currentPageOrigY) + adjustForExtend, bitmap, bitmapWidth,
                                  bitmapHeight);

      definition.U = _currentPageOrigX;
      definition.V = _currentPageOrigY;
      definition.textureID = _currentPage;
      // One empty pixel between cells keeps linear filtering from bleeding.
      _currentPageOrigX += definition.width + 1;
      // Stored positions and sizes are divided by the content scale, while the pen counts page
      // pixels. The pen therefore moves before the division: a 22 pixel cell at scale 2 is stored
      // as 11 but takes up 23.
      definition.U /= scale;
      definition.V /= scale;
      definition.width /= scale;
      definition.height /= scale;
    } else {
      // An empty image is always FreeType's own: only a blended outline image,
      // which is never empty, would be ours to free.
      definition.validDefinition = definition.xAdvance != 0;
      // A glyph without pixels but with an advance, such as a space, still counts as valid and
      // takes a cell of no size.
      definition.U = definition.V = definition.width = definition.height = 0.0f;
      definition.offsetX = definition.offsetY = 0.0f;
      definition.textureID = 0;
      _currentPageOrigX += 1;
    }
    // Invalid definitions are stored too, so a character that gave nothing is not looked up in the
    // font again for each text.
    _letterDefinitions[letter] = definition;
  }

  updateTextureContent(twoChannels, startY);
  return true;
}

void FontAtlas::updateTextureContent(bool twoChannels, int startY) {
  // The band runs from startY to the bottom of the current shelf. With startY 0, a second shelf at
  // 40 and a shelf height of 38, that is 40 - 0 + 38 = 78 rows.
  const int rows = static_cast<int>(_currentPageOrigY) - startY + _currLineHeight;
  Texture2D* texture = getTexture(_currentPage);
  if (rows <= 0 || texture == nullptr) return;
  // A band reaching past the page's bottom is cut there.
  const int band = std::min(rows, CacheTextureHeight - startY);
  if (band <= 0) return;

  if (twoChannels) {
    const size_t pixels = static_cast<size_t>(band) * CacheTextureWidth;
    // Only the first and last byte of each pixel are written below, so the two between them must
    // be cleared here.
    std::memset(_currentPageDataRGBA, 0, pixels * 4);
    const unsigned char* source = _currentPageData + static_cast<size_t>(startY) * CacheTextureWidth * 2;
    for (size_t i = 0; i < pixels; ++i) {
      _currentPageDataRGBA[4 * i] = source[2 * i];
      _currentPageDataRGBA[4 * i + 3] = source[2 * i + 1];
    }
    texture->updateWithData(_currentPageDataRGBA, 0, startY, CacheTextureWidth, band);
  } else {
    // The page buffer has one byte per pixel here, so the band can be sent straight from it,
    // starting at row startY.
    texture->updateWithData(_currentPageData + static_cast<size_t>(startY) * CacheTextureWidth, 0, startY,
                            CacheTextureWidth, band);
  }
}

}  // namespace engine
