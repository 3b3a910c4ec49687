// System-font text drawn with Pango and Cairo. Fonts come from fontconfig; the
// bundle's font is registered with it so that labels naming it (and any other
// font file in the resources) find it, and it stands behind every requested
// family together with a CJK face, so Japanese text always has glyphs.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/2d/LabelBounds.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/PangoCairo.h"

namespace engine {

namespace {

// Opened at the first text in a system font.
const platform::PangoCairoFunctions& pangoCairo() { return platform::pangoCairoFunctions(); }

constexpr const char* kBundleFontFile = "font/rounded-x-mplus-1p-bold.ttf";
// Japanese faces from the system, after the bundle's own.
constexpr const char* kFallbackFamilies = "M PLUS 1,M PLUS 2,Noto Sans CJK JP,sans-serif";

struct Measured {
  double width = 0.0;
  double height = 0.0;
};

class TextFonts {
 public:
  static TextFonts& instance() {
    static TextFonts fonts;
    return fonts;
  }

  PangoFontMap* fontMap() const { return _fontMap; }

  // The family list for a font name: the family itself (or the family of the
  // font file it names), then the bundle's font and the fallbacks.
  std::string familiesFor(const std::string& fontName) {
    std::string family = registeredFamily(fontName);
    if (family.empty()) {
      const size_t slash = fontName.find_last_of('/');
      family = slash == std::string::npos ? fontName : fontName.substr(slash + 1);
      const size_t dot = family.find_last_of('.');
      if (dot != std::string::npos && dot > 0) family = family.substr(0, dot);
    }
    // Commas would split the name into several families.
    std::replace(family.begin(), family.end(), ',', ' ');
    std::string families = family + ",";
    if (!_bundleFamily.empty()) families += _bundleFamily + ",";
    return families + kFallbackFamilies;
  }

 private:
  TextFonts() {
    _fontMap = pangoCairo().pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    _bundleFamily = registeredFamily(kBundleFontFile);
  }

  // Registers a font file of the resources once and returns its family; empty
  // for names that are not font files there.
  std::string registeredFamily(const std::string& fontName) {
    const auto known = _families.find(fontName);
    if (known != _families.end()) return known->second;
    std::string family;
    const size_t dot = fontName.find_last_of('.');
    const std::string extension = dot == std::string::npos ? "" : fontName.substr(dot);
    if (_fontMap != nullptr && (extension == ".ttf" || extension == ".otf" || extension == ".ttc")) {
      FileUtils* files = FileUtils::getInstance();
      const std::string path = files->fullPathForFilename(fontName);
      if (!path.empty() && files->isFileExist(path)) family = addFontFile(path);
    }
    _families.emplace(fontName, family);
    return family;
  }

  std::string addFontFile(const std::string& path) {
    const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
    FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, nullptr);
    if (pattern == nullptr) return {};
    std::string family;
    FcChar8* name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr) {
      family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(pattern);
    if (family.empty() || FcConfigAppFontAddFile(FcConfigGetCurrent(), file) == FcFalse) return {};
    // Cairo's font map is a fontconfig one; the checked cast macro would call
    // GLib's type system directly.
    pangoCairo().pango_fc_font_map_config_changed(reinterpret_cast<PangoFcFontMap*>(_fontMap));
    return family;
  }

  PangoFontMap* _fontMap = nullptr;
  std::string _bundleFamily;
  std::unordered_map<std::string, std::string> _families;
};

// One piece of text laid out at a font size and a width limit.
class TextLayout {
 public:
  TextLayout(const char* text, const std::string& families, int horizontal) {
    _context = pangoCairo().pango_font_map_create_context(TextFonts::instance().fontMap());
    _layout = pangoCairo().pango_layout_new(_context);
    pangoCairo().pango_layout_set_text(_layout, text, -1);
    pangoCairo().pango_layout_set_wrap(_layout, PANGO_WRAP_WORD_CHAR);
    pangoCairo().pango_layout_set_alignment(_layout, horizontal == 2   ? PANGO_ALIGN_RIGHT
                                                     : horizontal == 3 ? PANGO_ALIGN_CENTER
                                                                       : PANGO_ALIGN_LEFT);
    _font = pangoCairo().pango_font_description_new();
    pangoCairo().pango_font_description_set_family(_font, families.c_str());
  }
  ~TextLayout() {
    pangoCairo().pango_font_description_free(_font);
    pangoCairo().g_object_unref(_layout);
    pangoCairo().g_object_unref(_context);
  }
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The size is in pixels: a point of the label is a pixel of the bitmap.
  void setFontSize(int pixels) {
    pangoCairo().pango_font_description_set_absolute_size(_font, static_cast<double>(pixels) * PANGO_SCALE);
    pangoCairo().pango_layout_set_font_description(_layout, _font);
  }

  // The text's size when lines wrap at the width (no limit when not above 0).
  Measured measure(double widthLimit) {
    const bool limited = widthLimit > 0.0 && widthLimit < static_cast<double>(Device::kMaxTextBitmapSide);
    pangoCairo().pango_layout_set_width(_layout, limited ? static_cast<int>(widthLimit * PANGO_SCALE) : -1);
    PangoRectangle logical;
    pangoCairo().pango_layout_get_extents(_layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
  }

  // Draws the text with its box's top-left corner at (x, top), rows down.
  void draw(cairo_t* cairo, double x, double top) {
    pangoCairo().pango_cairo_update_layout(cairo, _layout);
    PangoRectangle logical;
    pangoCairo().pango_layout_get_extents(_layout, nullptr, &logical);
    pangoCairo().cairo_move_to(cairo, x - static_cast<double>(logical.x) / PANGO_SCALE,
                               top - static_cast<double>(logical.y) / PANGO_SCALE);
    pangoCairo().pango_cairo_show_layout(cairo, _layout);
  }

 private:
  PangoContext* _context = nullptr;
  PangoLayout* _layout = nullptr;
  PangoFontDescription* _font = nullptr;
};

// The largest bitmap side along one axis: no text is drawn larger than the
// window can show, nor than the largest bitmap.
double largestSide(float windowSide) {
  return std::min(std::trunc(static_cast<double>(windowSide)),
                  static_cast<double>(Device::kMaxTextBitmapSide));
}

// Box sides past the largest bitmap are clamped, never wrapped round.
int boxSide(float side, double largest) {
  const double whole = std::trunc(static_cast<double>(side));
  if (!(whole > 0.0)) return 0;
  return static_cast<int>(std::min(whole, largest));
}

int clampSide(double side, double largest) { return static_cast<int>(std::clamp(side, 0.0, largest)); }

// Shrinks the font one pixel at a time from its own size until the text
// fits the box; false when even the smallest size does not.
bool shrinkToFit(TextLayout& layout, int fontSize, int boxWidth, int boxHeight, bool wrap, Measured& size) {
  double limitWidth = boxWidth;
  double limitHeight = boxHeight;
  int counter = fontSize + 1;
  Measured measured{limitWidth + 1.0, limitHeight + 1.0};
  while (limitWidth < measured.width || limitHeight < measured.height) {
    if (counter <= 0) return false;
    --counter;
    if (counter == 0) return false;
    layout.setFontSize(counter);
    measured = layout.measure(wrap ? limitWidth : 0.0);
    if (measured.width <= 0.0 || measured.height <= 0.0) continue;
    if (!(limitWidth > 0.0)) limitWidth = measured.width;
    if (!(limitHeight > 0.0)) limitHeight = measured.height;
  }
  size = measured;
  return true;
}

}  // namespace

Data Device::renderTextToBitmap(const char* text, const FontDefinition& definition, int align, int& width,
                                int& height, bool& hasPremultipliedAlpha) {
  if (text == nullptr || text[0] == '\0' || !pangoCairo().loaded) return {};
  if (pangoCairo().g_utf8_validate(text, -1, nullptr) == FALSE) return {};
  if (definition.fontSize <= 0) return {};
  const int horizontal = align & 0x0F;
  const int vertical = (align >> 4) & 0x0F;

  TextLayout layout(text, TextFonts::instance().familiesFor(definition.fontName), horizontal);
  layout.setFontSize(definition.fontSize);
  const Size window = shownTextArea();
  const double largestWidth = largestSide(window.width);
  const double largestHeight = largestSide(window.height);
  const int boxWidth = boxSide(definition.dimensions.width, largestWidth);
  const int boxHeight = boxSide(definition.dimensions.height, largestHeight);

  Measured size;
  constexpr int kShrink = 2;
  constexpr int kClamp = 1;
  if (definition.overflow == kShrink) {
    if (!shrinkToFit(layout, definition.fontSize, boxWidth, boxHeight, definition.enableWrap, size))
      return {};
  } else {
    const bool widthFree = definition.overflow == kClamp && !definition.enableWrap;
    size = layout.measure(widthFree ? 0.0 : boxWidth);
    size.width = std::ceil(size.width);
    size.height = std::ceil(size.height);
  }
  if (!(size.width > 0.0) || !(size.height > 0.0)) return {};

  const int bitmapWidth = boxWidth > 0 ? boxWidth : clampSide(size.width, largestWidth);
  const int bitmapHeight = boxHeight > 0 ? boxHeight : clampSide(size.height, largestHeight);
  if (bitmapWidth <= 0 || bitmapHeight <= 0) return {};
  const double x = horizontal == 2   ? bitmapWidth - size.width
                   : horizontal == 3 ? (bitmapWidth - size.width) * 0.5
                                     : 0.0;
  // From the bottom edge, as the placement codes read; the bitmap's rows go down.
  const double fromBottom = vertical == 3   ? (bitmapHeight - size.height) * 0.5
                            : vertical == 1 ? bitmapHeight - size.height
                                            : 0.0;
  const double top = bitmapHeight - fromBottom - size.height;

  cairo_surface_t* surface =
      pangoCairo().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmapWidth, bitmapHeight);
  if (pangoCairo().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    pangoCairo().cairo_surface_destroy(surface);
    return {};
  }
  cairo_t* cairo = pangoCairo().cairo_create(surface);
  pangoCairo().cairo_set_source_rgba(cairo, definition.fontFillColor.r / 255.0,
                                     definition.fontFillColor.g / 255.0, definition.fontFillColor.b / 255.0,
                                     definition.fontAlpha / 255.0);
  layout.draw(cairo, x, top);
  pangoCairo().cairo_destroy(cairo);
  pangoCairo().cairo_surface_flush(surface);

  const size_t pixels = static_cast<size_t>(bitmapWidth) * static_cast<size_t>(bitmapHeight);
  auto* bytes = static_cast<unsigned char*>(std::malloc(pixels * 4));
  if (bytes == nullptr) {
    pangoCairo().cairo_surface_destroy(surface);
    return {};
  }
  // Cairo keeps premultiplied 0xAARRGGBB words; the texture wants R, G, B, A bytes.
  const unsigned char* source = pangoCairo().cairo_image_surface_get_data(surface);
  const auto stride = static_cast<size_t>(pangoCairo().cairo_image_surface_get_stride(surface));
  for (size_t row = 0; row < static_cast<size_t>(bitmapHeight); ++row) {
    const auto* words = reinterpret_cast<const uint32_t*>(source + row * stride);
    unsigned char* out = bytes + row * static_cast<size_t>(bitmapWidth) * 4;
    for (size_t column = 0; column < static_cast<size_t>(bitmapWidth); ++column) {
      const uint32_t word = words[column];
      out[column * 4] = static_cast<unsigned char>(word >> 16);
      out[column * 4 + 1] = static_cast<unsigned char>(word >> 8);
      out[column * 4 + 2] = static_cast<unsigned char>(word);
      out[column * 4 + 3] = static_cast<unsigned char>(word >> 24);
    }
  }
  pangoCairo().cairo_surface_destroy(surface);

  Data data;
  data.fastSet(bytes, static_cast<int64_t>(pixels * 4));
  width = bitmapWidth;
  height = bitmapHeight;
  hasPremultipliedAlpha = true;
  return data;
}

}  // namespace engine
