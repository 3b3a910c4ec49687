// System-font text bitmaps drawn by the platform, and the screen's dots per inch.
#include <gtest/gtest.h>

#include <string>

#include "TextFixture.h"
#include "engine/2d/LabelBounds.h"
#include "engine/platform/Device.h"

namespace enginetest {
namespace {

using engine::Device;
using engine::FontDefinition;

// One result of renderTextToBitmap together with the values it writes through its reference
// arguments. The pixels are four bytes each, in rows from the top with no gap between them. Width
// and height start at zero, so a rendering that fails leaves an empty bitmap that ink() can still
// walk without reading.
struct Bitmap {
  engine::Data data;
  int width = 0;
  int height = 0;
  bool premultiplied = false;

  // Coverage is the fourth byte of a pixel: in a bitmap 10 wide, (2, 1) is byte (1 * 10 + 2) * 4 +
  // 3 = 51. Nothing checks the range, so x and y must lie inside the bitmap.
  int alphaAt(int x, int y) const { return data.getBytes()[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  // The bounding box of pixels with any coverage: left, top, right, bottom.
  struct Ink {
    int left, top, right, bottom, count;
  };
  Ink ink() const {
    // The box starts inside out, so the first covered pixel sets all four sides. If there is none,
    // count stays 0 and left stays greater than right. The sides are inclusive: right is at most
    // width - 1.
    Ink box{width, height, -1, -1, 0};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (alphaAt(x, y) == 0) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y),
               box.count + 1};
      }
    }
    return box;
  }
};

class DeviceTextTest : public TextTest {
 protected:
  // A failure shows as null data, so tests that go on to read pixels assert on isNull() or on the
  // size first.
  static Bitmap render(const std::string& text, const FontDefinition& definition, int align) {
    Bitmap bitmap;
    bitmap.data = Device::renderTextToBitmap(text.c_str(), definition, align, bitmap.width, bitmap.height,
                                             bitmap.premultiplied);
    return bitmap;
  }
  // A zero box lets the text decide the bitmap's size. The overflow values used below are 1 to
  // clamp and 2 to shrink.
  static FontDefinition font(int size, engine::Size box = engine::Size::ZERO, int overflow = 0,
                             const std::string& name = "Helvetica") {
    FontDefinition definition;
    definition.fontName = name;
    definition.fontSize = size;
    definition.dimensions = box;
    definition.overflow = overflow;
    return definition;
  }
};

// The result is cut to a whole number, not rounded: 1440 * 25.4 / 286 is about 127.9 and gives
// 127. A screen that reports zero or negative millimetres cannot be divided by, so it gets 96.
TEST(DeviceDpiTest, DotsPerInchComeFromPixelsAndMillimetresAndDefaultTo96) {
  const struct {
    int pixels, millimetres, dpi;
  } cases[] = {// 25.4 in single precision is a hair short, so an exact 96 truncates to 95.
               {1440, 286, 127},
               {1920, 508, 95},
               {1280, 0, 96},
               {0, 0, 96},
               {2560, -1, 96}};
  for (const auto& each : cases) {
    EXPECT_EQ(Device::dpiFor(each.pixels, each.millimetres), each.dpi)
        << each.pixels << " " << each.millimetres;
  }
  // The real value depends on the machine, so just its sign is checked.
  EXPECT_GT(Device::getDPI(), 0);
}

TEST_F(DeviceTextTest, ShortTextGetsABitmapJustAsLargeAsItself) {
  const Bitmap bitmap = render("Hello", font(20), 0x33);
  ASSERT_FALSE(bitmap.data.isNull());
  EXPECT_TRUE(bitmap.premultiplied);
  EXPECT_EQ(bitmap.data.getSize(), static_cast<int64_t>(bitmap.width) * bitmap.height * 4);
  // Glyph shapes differ between system fonts, so the size is held to a range and not to exact
  // numbers.
  EXPECT_GT(bitmap.width, 30);
  EXPECT_LT(bitmap.width, 100);
  EXPECT_GE(bitmap.height, 20);
  EXPECT_LT(bitmap.height, 40);
  const Bitmap::Ink ink = bitmap.ink();
  // At most three blank columns on either side: columns 0 to 2 on the left, and width - 3 to width
  // - 1 on the right.
  EXPECT_LE(ink.left, 3);
  EXPECT_GE(ink.right, bitmap.width - 4);
}

// The low digit of the code places the text across (1 left, 2 right, 3 centre) and the high digit
// places it down (1 top, 2 bottom). The box is much larger than "Hi", so a wrong digit puts the
// ink far outside the tolerances.
TEST_F(DeviceTextTest, TheAlignmentCodePlacesTheTextInItsBox) {
  const struct {
    int align;
    bool right, top, bottom;
  } cases[] = {{0x12, true, true, false},
               {0x11, false, true, false},
               {0x21, false, false, true},
               {0x23, false, false, true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.align);
    const Bitmap bitmap = render("Hi", font(20, engine::Size(200, 100)), each.align);
    ASSERT_EQ(bitmap.width, 200);
    ASSERT_EQ(bitmap.height, 100);
    const Bitmap::Ink ink = bitmap.ink();
    if (each.right) {
      EXPECT_GE(ink.right, 190);
    } else if ((each.align & 0x0F) == 1) {
      EXPECT_LE(ink.left, 5);
    } else {
      // The middle of the ink should be near 100, half the box width. The slack of 6 absorbs the
      // blank sides of the glyphs and the integer division.
      EXPECT_NEAR((ink.left + ink.right) / 2, 100, 6);
    }
    if (each.top) {
      EXPECT_LE(ink.top, 10);
    }
    if (each.bottom) {
      EXPECT_GE(ink.bottom, 90);
    }
  }
}

TEST_F(DeviceTextTest, ClampKeepsTheBoxAndShrinkFitsTheTextIntoIt) {
  const std::string text = "a long line of text that wraps";
  // Wrapped at 100 wide, the text needs several lines of size 20, but the box has room for about
  // one. The bitmap must keep the box's size and not grow with the text.
  const Bitmap clamped = render(text, font(20, engine::Size(100, 20), 1), 0x11);
  EXPECT_EQ(clamped.width, 100);
  EXPECT_EQ(clamped.height, 20);

  const Bitmap shrunk = render(text, font(20, engine::Size(100, 20), 2), 0x11);
  ASSERT_FALSE(shrunk.data.isNull());
  EXPECT_EQ(shrunk.width, 100);
  EXPECT_EQ(shrunk.height, 20);
  // The whole text fits: its ink stays inside the box with room at the bottom.
  const Bitmap::Ink ink = shrunk.ink();
  // Guards against text that was shrunk until nothing visible was left.
  EXPECT_GT(ink.count, 20);
  EXPECT_LT(ink.bottom, 20);
}

TEST_F(DeviceTextTest, NothingDrawableGivesAnEmptyResultAndHugeBoxesAreClamped) {
  // The sevens are markers: a failed call must leave the caller's width and height as they were.
  int width = 7;
  int height = 7;
  bool premultiplied = false;
  // The second string is not valid UTF-8: 0xC3 opens a two-byte sequence, but 0x28 cannot continue
  // it.
  for (const char* text : {"", "\xC3\x28"}) {
    EXPECT_TRUE(Device::renderTextToBitmap(text, font(20), 0x11, width, height, premultiplied).isNull());
  }
  EXPECT_TRUE(Device::renderTextToBitmap("x", font(0), 0x11, width, height, premultiplied).isNull());
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 7);

  // Just the width is cut down here; the height of 4 is within bounds and passes through
  // unchanged.
  const Bitmap wide = render("x", font(12, engine::Size(70000, 4)), 0x11);
  // No wider than the window would show (no window here: the fixed area).
  EXPECT_EQ(wide.width, static_cast<int>(engine::shownTextArea().width));
  EXPECT_EQ(wide.height, 4);
}

TEST_F(DeviceTextTest, JapaneseTextFindsGlyphsWhateverFontIsNamed) {
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  // A system font name, a bundled font file and a path with no font behind it must each end in
  // readable glyphs.
  for (const char* name : {"Helvetica", kBundleFont, "fonts/No Such Font.ttf"}) {
    SCOPED_TRACE(name);
    const Bitmap bitmap = render(japanese, font(24, engine::Size::ZERO, 0, name), 0x11);
    ASSERT_FALSE(bitmap.data.isNull());
    // Three full-width characters, each drawn with many covered pixels.
    EXPECT_GT(bitmap.width, 60);
    // The width alone could come from blank advances, so the covered pixels are counted too.
    EXPECT_GT(bitmap.ink().count, 150);
  }
}

}  // namespace
}  // namespace enginetest
