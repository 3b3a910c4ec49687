// The pixels of QR code and EAN-13 barcode images: module scales and their
// limits, the quiet border, the finder patterns, the bars against the
// encoder's own row, the padding of short numbers and the captions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "character_editor/PEImage.h"
#include "utils/PEEan13.h"

namespace {

// The channels all differ and the ink is partly transparent, so swapped channels or a lost alpha
// would show.
const engine::Color4B kInk(10, 20, 200, 180);
const engine::Color4B kPaper(0, 0, 0, 0);

engine::Color4B pixelAt(const PEImage* image, int x, int y) { return image->pixelAt(x, y); }

// The factories hand their one reference to the caller.
std::unique_ptr<PEImage, void (*)(PEImage*)> held(PEImage* image) {
  // Gives that reference back with release() instead of delete, also when a failed ASSERT leaves
  // the test early.
  return {image, [](PEImage* made) {
            if (made != nullptr) made->release();
          }};
}

TEST(PEImageCodesTest, QRCodeModulesAreWholePixelsWithinTheirLimits) {
  // "abc" fits the smallest symbol: 21 modules and one module of border around them.
  const struct {
    int size;
    int module;
  } cases[] = {{0, 1}, {15, 1}, {16, 2}, {64, 8}, {807, 100}, {5000, 100}};
  for (const auto& c : cases) {
    const auto image = held(PEImage::createQRCode("abc", c.size, kInk, kPaper));
    ASSERT_NE(image, nullptr) << c.size;
    EXPECT_EQ(image->getWidth(), 23 * c.module) << c.size;
    EXPECT_EQ(image->getHeight(), 23 * c.module) << c.size;
    EXPECT_EQ(image->getDataLen(), int64_t{23} * c.module * (23 * c.module) * 4);
    EXPECT_EQ(image->getCaptionFontSize(), 8 * c.module) << c.size;
  }
}

TEST(PEImageCodesTest, QRCodePixelsShowTheFinderPatternsInTheGivenColours) {
  // Size 24 makes modules of 3 pixels, hence 23 * 3 = 69 across.
  const auto image = held(PEImage::createQRCode("HALCY", 24, kInk, kPaper));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->getWidth(), 69);
  EXPECT_EQ(image->getCaption(), "HALCY");
  // The module (mx, my) of the symbol, sampled at its centre.
  auto dark = [&](int mx, int my) {
    // The added 1 skips the border and the last 1 moves to the middle of the 3 pixels: module (0,
    // 0) is read at pixel (4, 4), the border at -1 at pixel 1.
    const engine::Color4B c = pixelAt(image.get(), (mx + 1) * 3 + 1, (my + 1) * 3 + 1);
    EXPECT_TRUE(c == kInk || c == kPaper) << mx << ", " << my;
    return c == kInk;
  };
  // Walks the top and left borders from corner to corner; 21 is the border module past the last
  // one of the symbol.
  for (int d = -1; d <= 21; ++d) {
    EXPECT_FALSE(dark(d, -1)) << "border " << d;
    EXPECT_FALSE(dark(-1, d)) << "border " << d;
  }
  // The finder patterns are 7 modules wide, so the far ones start at 21 - 7 = 14. The bottom right
  // corner has none.
  for (const auto& [fx, fy] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{0, 14}}) {
    // Each pattern is a dark frame, a light ring inside it and a dark core of 3 x 3, sampled on
    // its first and last rows.
    for (int d = 0; d < 7; ++d) {
      EXPECT_TRUE(dark(fx + d, fy) && dark(fx + d, fy + 6) && dark(fx, fy + d) && dark(fx + 6, fy + d));
    }
    for (int d = 1; d < 6; ++d) EXPECT_FALSE(dark(fx + d, fy + 1) || dark(fx + 1, fy + d));
    for (int d = 2; d < 5; ++d) EXPECT_TRUE(dark(fx + d, fy + 2) && dark(fx + d, fy + 4));
  }
  // Every pixel of one module has the module's colour.
  for (int y = 3; y < 6; ++y) {
    for (int x = 3; x < 6; ++x) EXPECT_EQ(pixelAt(image.get(), x, y), kInk);
  }
}

TEST(PEImageCodesTest, QRCodeOfATextTooLongForTheLargestSymbolIsNone) {
  // The largest symbol holds 7089 digits or 2953 bytes, so these two texts are too long, while
  // 2953 letters just fit. An empty text still makes a code.
  EXPECT_EQ(held(PEImage::createQRCode(std::string(7090, '1'), 8, kInk, kPaper)), nullptr);
  EXPECT_EQ(held(PEImage::createQRCode(std::string(3000, 'x'), 8, kInk, kPaper)), nullptr);
  EXPECT_NE(held(PEImage::createQRCode(std::string(2953, 'x'), 8, kInk, kPaper)), nullptr);
  EXPECT_NE(held(PEImage::createQRCode("", 8, kInk, kPaper)), nullptr);
}

TEST(PEImageCodesTest, BarcodeBarsFollowTheEncoderAndEveryRowIsTheSame) {
  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  ASSERT_EQ(encodeEan13("490123456789", row.data()), 4);
  const auto image = held(PEImage::createBarcode("490123456789", 36, kInk, kPaper));
  ASSERT_NE(image, nullptr);
  // A module is a twelfth of the size: 36 gives 3 pixels and a width of 339.
  const int width = getEan13ModuleCount() * 3;
  ASSERT_EQ(image->getWidth(), width);
  // The fraction is cut off: 339 * 0.4 = 135.6 gives 135 rows.
  ASSERT_EQ(image->getHeight(), static_cast<int>(width * 0.4));
  EXPECT_EQ(image->getCaption(), "4901234567894");
  EXPECT_EQ(image->getCaptionFontSize(), 36);
  for (int y : {0, image->getHeight() / 2, image->getHeight() - 1}) {
    for (int x = 0; x < width; ++x) {
      // Three neighbouring pixels share one module, so x / 3 finds it in the encoder's row.
      EXPECT_EQ(pixelAt(image.get(), x, y), row[x / 3] ? kInk : kPaper) << x << ", " << y;
    }
  }
}

TEST(PEImageCodesTest, BarcodeNumbersArePaddedOrCutToTwelveDigits) {
  // Short numbers get zeros in front: "12345" becomes 000000012345 with check digit 7. Longer ones
  // keep their first twelve digits and get a new check digit, so a final 0 turns into 4. Sizes
  // below 24 give a module of 1 pixel, 24 gives 2 and 40 gives 3.
  const struct {
    const char* digits;
    const char* caption;  // null: no image
    int size;
    int module;
  } cases[] = {
      {"12345", "0000000123457", 12, 1},
      {"4901234567894", "4901234567894", 0, 1},
      {"4901234567890", "4901234567894", 23, 1},
      {"49012345678912345", "4901234567894", 24, 2},
      {"", "0000000000000", 40, 3},
      {"49012345678a", nullptr, 24, 0},
      {"4901234 5678", nullptr, 24, 0},
      {"-12345", nullptr, 24, 0},
  };
  for (const auto& c : cases) {
    const auto image = held(PEImage::createBarcode(c.digits, c.size, kInk, kPaper));
    if (c.caption == nullptr) {
      EXPECT_EQ(image, nullptr) << c.digits;
      // There is no image to measure, so the module count of these rows is not used.
      continue;
    }
    ASSERT_NE(image, nullptr) << c.digits;
    EXPECT_EQ(image->getCaption(), c.caption) << c.digits;
    EXPECT_EQ(image->getWidth(), getEan13ModuleCount() * c.module) << c.digits;
  }
}

}  // namespace
