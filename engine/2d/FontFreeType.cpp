/*
 * Opens font files through FreeType and produces glyph images for atlas pages. createFontObject
 * takes the file's bytes from a shared cache, opens a face on them and sets its size; after that
 * getGlyphBitmap makes an image and renderCharAt copies it into a page as plain coverage, two
 * channels or a distance field. Fonts share one library, the byte cache and the set of live
 * strokers, all dropped together by shutdownFreeType. A generation number taken at construction
 * tells a font's destructor whether its face and stroker still exist.
 */
#include "engine/2d/FontFreeType.h"

#include FT_BBOX_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/2d/DistanceFieldTransform.h"
#include "engine/2d/FontAtlas.h"
#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The bytes of one font file and how many font objects read faces from them.
struct FontData {
  // Open faces read straight from these bytes, so they must stay in place until the last such face
  // is closed.
  Data data;
  uint32_t referenceCount = 0;
};

FT_Library freeTypeLibrary = nullptr;
bool freeTypeInitialized = false;
// Counts library shut-downs, so that a font outliving one leaves alone the
// faces and file bytes of the library started after it.
uint32_t freeTypeGeneration = 0;
std::unordered_map<std::string, FontData> fontDataCache;
// The library's shutdown frees the faces it made but not the strokers, which
// it does not track: they are freed with it from here.
std::unordered_set<FT_Stroker> liveStrokers;

// Characters 0x21-0x7E, then the space.
const char* const kGlyphNEHE =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ ";

// '"', '!', 0x23-0x7E, 0xA1-0xFE, then the space, as UTF-8.
const std::string& glyphASCII() {
  // Built on the first call and kept for the life of the program, so getGlyphCollection can hand
  // out its c_str(). It holds 2 + 92 + 94 + 1 = 189 characters.
  static const std::string text = [] {
    std::u32string codes = U"\"!";
    for (char32_t c = 0x23; c <= 0x7E; ++c) codes += c;
    for (char32_t c = 0xA1; c <= 0xFE; ++c) codes += c;
    codes += U' ';
    std::string utf8;
    StringUtils::UTF32ToUTF8(codes, utf8);
    return utf8;
  }();
  return text;
}

float contentScaleFactor() { return Director::getInstance()->getContentScaleFactor(); }

constexpr int kPageWidth = 512;

// Turns a glyph coverage image into an 8-bit distance field, DistanceMapSpread
// pixels larger on every side. The work image holds the glyph flush with its
// top; the empty margin lies to the left, right and below.
unsigned char* makeDistanceMap(const unsigned char* image, long width, long height) {
  const long spread = 2 * FontFreeType::DistanceMapSpread;
  const long outWidth = width + spread;
  const long outHeight = height + spread;
  const size_t pixels = static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight);

  std::vector<int16_t> xdist(pixels), ydist(pixels);
  std::vector<double> gx(pixels, 0.0), gy(pixels, 0.0), data(pixels, 0.0), outside(pixels, 0.0),
      inside(pixels, 0.0);

  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) {
      // Only the column is shifted by the spread. With a glyph width of 10 a row is 16 wide, and
      // the first pixel of row 1 goes to index 16 + 3 = 19.
      data[static_cast<size_t>(y * outWidth + x + FontFreeType::DistanceMapSpread)] = image[y * width + x] / 255.0;
    }
  }

  const int w = static_cast<int>(outWidth);
  const int h = static_cast<int>(outHeight);
  // The first pass measures the distance from each pixel to the glyph.
  computegradient(data.data(), w, h, gx.data(), gy.data());
  edtaa3(data.data(), gx.data(), gy.data(), w, h, xdist.data(), ydist.data(), outside.data());
  for (double& d : outside) d = std::max(d, 0.0);

  // The second pass, on the inverted image, measures the distance to the background. The gradients
  // are cleared so that none of the first pass's values can remain in them.
  for (double& v : data) v = 1.0 - v;
  std::fill(gx.begin(), gx.end(), 0.0);
  std::fill(gy.begin(), gy.end(), 0.0);
  computegradient(data.data(), w, h, gx.data(), gy.data());
  edtaa3(data.data(), gx.data(), gy.data(), w, h, xdist.data(), ydist.data(), inside.data());
  for (double& d : inside) d = std::max(d, 0.0);

  auto* out = static_cast<unsigned char*>(std::malloc(pixels));
  if (out == nullptr) return nullptr;
  for (size_t i = 0; i < pixels; ++i) {
    // The edge lies at 128 and a pixel of distance is worth 16 levels: 3 pixels outside gives 80,
    // 2 pixels inside gives 160. At 8 pixels inside the sum is 256, which a byte cannot hold, so
    // it is clamped to 255.
    double value = 128.0 - 16.0 * (outside[i] - inside[i]);
    value = std::clamp(value, 0.0, 255.0);
    out[i] = static_cast<unsigned char>(value);
  }
  return out;
}

}  // namespace

// ---- Library ----

bool FontFreeType::initFreeType() {
  if (!freeTypeInitialized) {
    if (FT_Init_FreeType(&freeTypeLibrary) != 0) return false;
    freeTypeInitialized = true;
  }
  return freeTypeInitialized;
}

FT_Library FontFreeType::getFTLibrary() {
  initFreeType();
  return freeTypeLibrary;
}

void FontFreeType::shutdownFreeType() {
  if (!freeTypeInitialized) return;
  // Strokers go before the library because freeing one uses the library's memory functions. The
  // file bytes go after it, since the faces it closes still read from them.
  for (FT_Stroker stroker : liveStrokers) FT_Stroker_Done(stroker);
  liveStrokers.clear();
  FT_Done_FreeType(freeTypeLibrary);
  freeTypeLibrary = nullptr;
  fontDataCache.clear();
  freeTypeInitialized = false;
  // Fonts made before this point now differ in generation, and their destructors touch nothing
  // shared.
  ++freeTypeGeneration;
}

void FontFreeType::releaseFont(const std::string& fontName) {
  for (auto it = fontDataCache.begin(); it != fontDataCache.end();) {
    // A match anywhere in the name counts: Arial also drops fonts/Arial Bold.ttf, whatever its
    // reference count.
    if (it->first.find(fontName) != std::string::npos) {
      it = fontDataCache.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Life cycle ----

FontFreeType* FontFreeType::create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                   const char* customGlyphs, bool useDistanceField, float outline) {
  auto* font = new (std::nothrow) FontFreeType(useDistanceField, outline);
  if (font == nullptr) return nullptr;
  font->setGlyphCollection(glyphs, customGlyphs);
  if (!font->createFontObject(fontName, fontSize)) {
    delete font;
    return nullptr;
  }
  font->autorelease();
  return font;
}

FontFreeType::FontFreeType(bool useDistanceField, float outline)
    : _useDistanceField(useDistanceField), _generation(freeTypeGeneration) {
  if (outline > 0.0f) {
    // This is in pixels. The stroker takes its radius in 26.6 units, 64 to a pixel: an outline of
    // 1.5 at scale 2 is 3 pixels, set as 192.
    _outlineSize = outline * contentScaleFactor();
    FT_Library library = getFTLibrary();
    if (library != nullptr && FT_Stroker_New(library, &_stroker) == 0) {
      liveStrokers.insert(_stroker);
      FT_Stroker_Set(_stroker, static_cast<FT_Fixed>(_outlineSize * 64), FT_STROKER_LINECAP_ROUND,
                     FT_STROKER_LINEJOIN_ROUND, 0);
    } else {
      _stroker = nullptr;
    }
  }
}

FontFreeType::~FontFreeType() {
  // The library's shutdown has already released faces and strokers with itself
  // and forgotten the bytes they read.
  if (_generation != freeTypeGeneration) return;
  if (freeTypeInitialized) {
    if (_stroker != nullptr) {
      // Taken out of the set so that a later shutdown does not free it a second time.
      liveStrokers.erase(_stroker);
      FT_Stroker_Done(_stroker);
    }
    // The face closes before the count below drops, because that may free the bytes it reads.
    if (_face != nullptr) FT_Done_Face(_face);
  }
  if (_holdsFontData) {
    // Looked up again because releaseFont may have removed the entry.
    auto it = fontDataCache.find(_fontName);
    if (it != fontDataCache.end() && --it->second.referenceCount == 0) fontDataCache.erase(it);
  }
}

bool FontFreeType::createFontObject(const std::string& fontName, float fontSize) {
  _fontName = fontName;

  auto it = fontDataCache.find(fontName);
  if (it != fontDataCache.end()) {
    it->second.referenceCount += 1;
  } else {
    // The entry is added before the file is read. If the read fails, create deletes the font, and
    // its destructor removes the entry again.
    it = fontDataCache.emplace(fontName, FontData{}).first;
    it->second.referenceCount = 1;
    it->second.data = FileUtils::getInstance()->getDataFromFile(fontName);
  }
  // Set before the first failure return, so the destructor gives the count back in every case.
  _holdsFontData = true;
  const Data& data = it->second.data;
  if (data.isNull()) return false;

  FT_Library library = getFTLibrary();
  if (library == nullptr) return false;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, data.getBytes(), static_cast<FT_Long>(data.getSize()), 0, &face) != 0) {
    return false;
  }

  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    // Fonts without a Unicode map (GB2312 ones, for example) use their first real map.
    bool selected = false;
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
      const FT_Encoding encoding = face->charmaps[i]->encoding;
      if (encoding == FT_ENCODING_NONE) continue;
      _encoding = encoding;
      selected = FT_Select_Charmap(face, encoding) == 0;
      break;
    }
    if (!selected) {
      FT_Done_Face(face);
      return false;
    }
  }

  // 26.6 units at 72 dpi, where a point is a pixel: size 24 at scale 2 becomes 3072, or 48 pixels.
  const auto size = static_cast<FT_F26Dot6>(fontSize * 64.0f * contentScaleFactor());
  if (FT_Set_Char_Size(face, size, size, 72, 72) != 0) {
    FT_Done_Face(face);
    return false;
  }

  _face = face;
  // The descender is normally negative, so subtracting it adds its depth: 2304 and -576 give 2880,
  // or 45 pixels.
  _lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
  return true;
}

// ---- Atlas and glyph sets ----

FontAtlas* FontFreeType::createFontAtlas() {
  // Made once; later calls return the same atlas. A fixed glyph set has its letters prepared at
  // once, while DYNAMIC skips that step.
  if (_fontAtlas == nullptr) {
    _fontAtlas = new (std::nothrow) FontAtlas(this);
    if (_fontAtlas != nullptr && _usedGlyphs != GlyphCollection::DYNAMIC) {
      std::u32string utf32;
      const char* glyphs = getGlyphCollection();
      if (glyphs != nullptr && StringUtils::UTF8ToUTF32(glyphs, utf32)) {
        _fontAtlas->prepareLetterDefinitions(utf32);
      }
    }
  }
  return _fontAtlas;
}

void FontFreeType::setGlyphCollection(GlyphCollection glyphs, const char* customGlyphs) {
  _usedGlyphs = glyphs;
  // The text is copied, so the caller's buffer may go away. Null becomes an empty set.
  if (glyphs == GlyphCollection::CUSTOM) _customGlyphs = customGlyphs != nullptr ? customGlyphs : "";
}

const char* FontFreeType::getGlyphCollection() const {
  switch (_usedGlyphs) {
    case GlyphCollection::NEHE:
      return kGlyphNEHE;
    case GlyphCollection::ASCII:
      return glyphASCII().c_str();
    case GlyphCollection::CUSTOM:
      return _customGlyphs.c_str();
    default:
      return nullptr;
  }
}

// ---- Metrics and kerning ----

int* FontFreeType::getHorizontalKerningForTextUTF32(const std::u32string& text, int& outNumLetters) const {
  if (_face == nullptr) return nullptr;
  outNumLetters = static_cast<int>(text.length());
  if (outNumLetters == 0) return nullptr;
  // Zero-filled, so the first letter, and every letter in a font without kerning data, keeps 0.
  // The caller frees the array with delete[].
  auto* sizes = new (std::nothrow) int[text.length()]();
  if (sizes == nullptr) return nullptr;
  // The kerning of a pair is stored at its second letter.
  if (FT_HAS_KERNING(_face) && outNumLetters > 1) {
    for (size_t i = 1; i < text.length(); ++i) sizes[i] = getHorizontalKerningForChars(text[i - 1], text[i]);
  }
  return sizes;
}

int FontFreeType::getHorizontalKerningForChars(uint64_t first, uint64_t second) const {
  if (_face == nullptr) return 0;
  const FT_UInt firstIndex = FT_Get_Char_Index(_face, static_cast<FT_ULong>(first));
  // Index 0 means that the font lacks the character, so the pair has no kerning.
  if (firstIndex == 0) return 0;
  const FT_UInt secondIndex = FT_Get_Char_Index(_face, static_cast<FT_ULong>(second));
  if (secondIndex == 0) return 0;
  FT_Vector kerning;
  if (FT_Get_Kerning(_face, firstIndex, secondIndex, FT_KERNING_DEFAULT, &kerning) != 0) return 0;
  return static_cast<int>(kerning.x >> 6);
}

int FontFreeType::getFontAscender() const {
  if (_face == nullptr) return 0;
  return static_cast<int>(_face->size->metrics.ascender >> 6);
}

const char* FontFreeType::getFontFamily() const { return _face != nullptr ? _face->family_name : nullptr; }

// ---- Glyph images ----

unsigned char* FontFreeType::getGlyphBitmap(uint64_t charCode, long& outWidth, long& outHeight, Rect& outRect,
                                            int& xAdvance) {
  auto invalid = [&]() -> unsigned char* {
    outRect.size.width = 0;
    outRect.size.height = 0;
    xAdvance = 0;
    return nullptr;
  };
  // Variation selectors pick a form of the letter before them; they draw nothing.
  if (_face == nullptr || (charCode & ~0xFull) == 0xFE00) return invalid();

  // Distance fields are meant to be drawn at many sizes, so hinting, which fits the shape to the
  // pixel grid of one size, is turned off for them.
  const FT_Int32 flags = _useDistanceField ? (FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT)
                                           : (FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT);
  if (FT_Load_Char(_face, static_cast<FT_ULong>(charCode), flags) != 0) return invalid();

  const FT_Glyph_Metrics& metrics = _face->glyph->metrics;
  outRect.origin.x = static_cast<float>(metrics.horiBearingX >> 6);
  // FreeType measures the top upwards from the baseline, the rectangle downwards: a top 30 pixels
  // above gives -30.
  outRect.origin.y = static_cast<float>(-(metrics.horiBearingY >> 6));
  outRect.size.width = static_cast<float>(metrics.width >> 6);
  outRect.size.height = static_cast<float>(metrics.height >> 6);
  xAdvance = static_cast<int>(metrics.horiAdvance >> 6);

  outWidth = static_cast<long>(_face->glyph->bitmap.width);
  outHeight = static_cast<long>(_face->glyph->bitmap.rows);
  unsigned char* glyph = _face->glyph->bitmap.buffer;
  // Blank glyphs such as the space leave here too, even in an outlined font, with their advance
  // kept.
  if (_outlineSize <= 0.0f || outWidth <= 0 || outHeight <= 0) return glyph;

  // Outlined glyphs get a two-channel image: the stroked outline in byte 0 and
  // the glyph in byte 1, both placed in one box that covers either.
  const size_t glyphBytes = static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight);
  // Copied because getGlyphBitmapWithOutline loads the glyph again into the face's slot, which
  // discards this bitmap.
  auto* copy = static_cast<unsigned char*>(std::malloc(glyphBytes));
  if (copy == nullptr) return invalid();
  std::memcpy(copy, glyph, glyphBytes);

  FT_BBox box;
  unsigned char* outline = getGlyphBitmapWithOutline(charCode, box);
  if (outline == nullptr) {
    std::free(copy);
    return invalid();
  }

  // Both boxes use y upwards from the baseline. A glyph at x 2, y -30, 20 wide and 40 high spans 2
  // to 22 and -10 to 30; its outline may span -1 to 25 and -13 to 33.
  const long glyphMinX = static_cast<long>(outRect.origin.x);
  const long glyphMaxX = static_cast<long>(outRect.origin.x + outWidth);
  const long glyphMinY = static_cast<long>(-outHeight - outRect.origin.y);
  const long glyphMaxY = static_cast<long>(-outRect.origin.y);
  const long outlineMinX = box.xMin >> 6;
  const long outlineMaxX = box.xMax >> 6;
  const long outlineMinY = box.yMin >> 6;
  const long outlineMaxY = box.yMax >> 6;
  const long outlineWidth = outlineMaxX - outlineMinX;
  const long outlineHeight = outlineMaxY - outlineMinY;

  // The box covers both: with those numbers left is -1, top 33, width 26 and height 46.
  const long left = std::min(outlineMinX, glyphMinX);
  const long top = std::max(outlineMaxY, glyphMaxY);
  const long width = std::max(outlineMaxX, glyphMaxX) - left;
  const long height = top - std::min(outlineMinY, glyphMinY);
  outRect.origin.x = static_cast<float>(left);
  outRect.origin.y = static_cast<float>(-top) + _outlineSize;

  unsigned char* blend = nullptr;
  if (width > 0 && height > 0) {
    blend = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height * 2), 1));
  }
  if (blend != nullptr) {
    auto place = [&](const unsigned char* source, long sourceWidth, long sourceHeight, long px, long py,
                     int channel) {
      for (long y = 0; y < sourceHeight; ++y) {
        for (long x = 0; x < sourceWidth; ++x) {
          const long bx = px + x;
          const long by = py + y;
          if (bx < 0 || by < 0 || bx >= width || by >= height) continue;
          // Two bytes a pixel: in a box 26 wide, pixel (3, 3) has its outline at byte 162 and its
          // glyph at 163.
          blend[2 * (by * width + bx) + channel] = source[y * sourceWidth + x];
        }
      }
    };
    // Rows run downwards, hence top minus each image's own top: in the example the outline lands
    // at (0, 0) and the glyph at (3, 3).
    place(outline, outlineWidth, outlineHeight, outlineMinX - left, top - outlineMaxY, 0);
    place(copy, outWidth, outHeight, glyphMinX - left, top - glyphMaxY, 1);
  }

  outRect.size.width = static_cast<float>(width);
  outRect.size.height = static_cast<float>(height);
  outWidth = width;
  outHeight = height;
  std::free(outline);
  std::free(copy);
  return blend;
}

unsigned char* FontFreeType::getGlyphBitmapWithOutline(uint64_t charCode, FT_BBox& outBox) {
  if (_face == nullptr || _stroker == nullptr) return nullptr;
  if (FT_Load_Char(_face, static_cast<FT_ULong>(charCode), FT_LOAD_NO_BITMAP) != 0) return nullptr;
  if (_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;

  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(_face->glyph, &glyph) != 0) return nullptr;
  // The 0 asks for the outer border and the 1 for the original glyph to be destroyed on success.
  // On failure glyph still refers to the original, so either way one FT_Done_Glyph is needed.
  if (FT_Glyph_StrokeBorder(&glyph, _stroker, 0, 1) != 0 || glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }

  FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
  // Grid-fitting rounds the box outwards to whole pixels, still in 26.6 units, so the shifts here
  // and in getGlyphBitmap lose nothing.
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &outBox);
  const long width = (outBox.xMax - outBox.xMin) >> 6;
  const long rows = (outBox.yMax - outBox.yMin) >> 6;
  if (width <= 0 || rows <= 0) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }

  auto* buffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * rows), 1));
  if (buffer == nullptr) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  FT_Bitmap target;
  std::memset(&target, 0, sizeof target);
  target.width = static_cast<unsigned int>(width);
  target.rows = static_cast<unsigned int>(rows);
  // A positive pitch puts the top row first, the order getGlyphBitmap expects.
  target.pitch = static_cast<int>(width);
  target.buffer = buffer;
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;

  FT_Raster_Params params;
  std::memset(&params, 0, sizeof params);
  params.source = outline;
  params.target = &target;
  params.flags = FT_RASTER_FLAG_AA;
  // The bitmap's lower left corner is (0, 0), so the outline moves there: an xMin of -64 shifts it
  // right by one pixel. outBox keeps the real position for the caller.
  FT_Outline_Translate(outline, -outBox.xMin, -outBox.yMin);
  const bool rendered = FT_Outline_Render(getFTLibrary(), outline, &params) == 0;
  // Freed only after rendering, because outline points into the glyph.
  FT_Done_Glyph(glyph);
  if (!rendered) {
    std::free(buffer);
    return nullptr;
  }
  return buffer;
}

void FontFreeType::renderCharAt(unsigned char* dest, int destSize, int posX, int posY, unsigned char* bitmap,
                                long bitmapWidth, long bitmapHeight) {
  // Every write goes through here so that a glyph near the bottom of the page
  // is cut at the end of the buffer instead of running past it.
  auto put = [dest, destSize](long index, unsigned char value) {
    // The check covers the buffer's ends, not its rows: a column past 511 lands in the next row,
    // so callers must keep posX plus the drawn width within 512.
    if (index >= 0 && index < destSize) dest[index] = value;
  };

  if (_useDistanceField) {
    unsigned char* map = makeDistanceMap(bitmap, bitmapWidth, bitmapHeight);
    if (map == nullptr) return;
    const long spread = 2 * DistanceMapSpread;
    const long width = bitmapWidth + spread;
    const long height = bitmapHeight + spread;
    for (long y = 0; y < height; ++y) {
      for (long x = 0; x < width; ++x) put((posX + x) + (posY + y) * kPageWidth, map[y * width + x]);
    }
    std::free(map);
  } else if (_outlineSize > 0.0f) {
    for (long y = 0; y < bitmapHeight; ++y) {
      for (long x = 0; x < bitmapWidth; ++x) {
        // Position (10, 2) gives 2 * (10 + 2 * 512) = 2068 for the outline byte and 2069 for the
        // glyph byte.
        const long index = 2 * ((posX + x) + (posY + y) * kPageWidth);
        const long source = 2 * (y * bitmapWidth + x);
        put(index, bitmap[source]);
        put(index + 1, bitmap[source + 1]);
      }
    }
    // Ownership ends here: the two-channel image from getGlyphBitmap must not be used after this
    // call.
    std::free(bitmap);
  } else {
    // FreeType owns this image, so it is not freed.
    for (long y = 0; y < bitmapHeight; ++y) {
      for (long x = 0; x < bitmapWidth; ++x) put((posX + x) + (posY + y) * kPageWidth, bitmap[y * bitmapWidth + x]);
    }
  }
}

}  // namespace engine
