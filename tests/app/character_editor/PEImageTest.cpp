// The image helpers without a window: pictures read down-scaled and always as
// RGBA8888, the area-average and exact-half resizing, refused up-scales, the
// sizes and captions of QR codes and EAN-13 barcodes, and the cap on their side.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/SystemLogCapture.h"
#include "character_editor/PEImage.h"
#include "character_editor/PEImageResampler.h"
#include "support/TestEnvironment.h"
#include "utils/PELog.h"

namespace {

using Held = std::unique_ptr<PEImage, void (*)(PEImage*)>;
// The factories and the resizer hand their one reference to the caller.
Held held(PEImage* image) {
  // The deleter gives the reference back when the holder leaves scope, so a test that stops at a
  // failed ASSERT still releases its image. A refused, null result stays a plain null holder that
  // the tests compare with nullptr.
  return {image, [](PEImage* made) {
            if (made != nullptr) made->release();
          }};
}

// A source image of RGBA8888 pixels, each channel of pixel i from the function.
Held rgba(int width, int height, const std::function<uint8_t(int x, int y, int channel)>& value) {
  // The blank picture is filled in place, so the value function is asked once for each of the four
  // channels of each pixel. Its result is narrowed to a byte before it is stored.
  Held image = held(PEImage::createBlank(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) image->getData()[(static_cast<size_t>(y) * width + x) * 4 + c] = value(x, y, c);
    }
  }
  return image;
}

// Fills every byte of the picture with the one value. In an RGBA picture that includes the alpha,
// so a value of 90 gives a translucent picture, while an RGB one has no alpha byte and reads back
// opaque.
bool writePng(const std::string& path, int width, int height, png_uint_32 format, uint8_t value) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // PNG_IMAGE_SIZE computes the byte count from the width, height and format, so those fields have
  // to be set before this line.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), value);
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// One limit holds for both sides: the smaller of the two given. With limits of 64 and 48, a 400 ×
// 300 picture is scaled by 48 / 400 = 0.12 to 48 × 36, where a fit into a 64 × 48 box would have
// kept 64 × 48. A 100 × 80 picture under a limit of 300 is not enlarged. Gray pictures are refused
// whether or not they would need scaling.
TEST(PEImageTest, PicturesAreReadDownScaledToTheSmallerLimitAndAlwaysAsRgba) {
  const std::string folder = halcytest::makeTemporaryFolder("pictures");
  struct Case {
    int width, height;
    png_uint_32 format;
    // When false, a null limit is passed and the picture is expected at its full size.
    bool limited;
    float maxWidth, maxHeight;
    int readWidth, readHeight;  // 0: refused
  } cases[] = {
      {400, 300, PNG_FORMAT_RGBA, true, 64, 48, 48, 36},
      {300, 400, PNG_FORMAT_RGBA, true, 64, 48, 36, 48},
      {300, 300, PNG_FORMAT_RGB, true, 40, 40, 40, 40},
      {400, 300, PNG_FORMAT_RGB, true, 48, 64, 48, 36},
      {100, 80, PNG_FORMAT_RGBA, true, 320, 300, 100, 80},
      {100, 80, PNG_FORMAT_RGB, false, 0, 0, 100, 80},
      {100, 80, PNG_FORMAT_GRAY, true, 320, 300, 0, 0},
      {400, 300, PNG_FORMAT_GRAY, true, 64, 48, 0, 0},
      // A thin picture keeps one row or column.
      {400, 2, PNG_FORMAT_RGBA, true, 64, 48, 48, 1},
      {2, 400, PNG_FORMAT_RGB, true, 64, 48, 1, 48},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string path = folder + "picture" + std::to_string(index++) + ".png";
    // The write is asserted because a missing file also reads as null, so a gray case would
    // otherwise pass without any picture on disk.
    ASSERT_TRUE(writePng(path, c.width, c.height, c.format, 90));
    const float limit[2] = {c.maxWidth, c.maxHeight};
    Held image = held(PEImage::readImageFromFile(path, false, c.limited ? limit : nullptr));
    if (c.readWidth == 0) {
      EXPECT_EQ(image, nullptr) << path;
      continue;
    }
    ASSERT_NE(image, nullptr) << path;
    EXPECT_EQ(image->getWidth(), c.readWidth) << path;
    EXPECT_EQ(image->getHeight(), c.readHeight) << path;
    EXPECT_EQ(image->getPixelFormat(), engine::backend::PixelFormat::RGBA8888) << path;
    // Four bytes a pixel with no padding at the row ends, also for the pictures stored as RGB.
    EXPECT_EQ(image->getDataLen(), int64_t{4} * c.readWidth * c.readHeight) << path;
    // Halving a side of 1 gives index 0, so this stays inside the thin pictures too: for 48 × 1 it
    // is pixel (24, 0).
    const engine::Color4B middle = image->pixelAt(c.readWidth / 2, c.readHeight / 2);
    // Decoding premultiplies and reading takes it back, which may move a channel by a little.
    EXPECT_NEAR(middle.r, 90, 3) << path;
    // The alpha comes back exactly, unlike the colour. At alpha 90 a channel of 90 premultiplies
    // to about 32, and 32 × 255 / 90 gives roughly 90.7.
    EXPECT_EQ(middle.a, c.format == PNG_FORMAT_RGBA ? 90 : 255) << path;
  }
  EXPECT_EQ(held(PEImage::readImageFromFile(folder + "none.png", false, nullptr)), nullptr);
}

TEST(PEImageTest, ResizingAveragesTheAreaEachOutputPixelCovers) {
  // The capture and the switch come before the first resize, because the two messages looked for
  // at the end are logged while the cases run.
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  struct Case {
    const char* name;
    int width, height;
    std::function<uint8_t(int, int, int)> source;
    int toWidth, toHeight;
    // Expected red channel of output pixels (x, y) -> value; empty: null result.
    std::vector<std::tuple<int, int, int>> red;
  };
  // Picked by row parity × 2 + column parity, so each 2 × 2 block sums to 7. As 7 / 4 is 1.75,
  // truncation gives 1 where rounding would give 2.
  const std::vector<uint8_t> block = {1, 2, 2, 2};
  // For 300 to 200 columns the source repeats 30, 90, 150, which gives (30 + 45) / 1.5 = 50 and
  // (45 + 150) / 1.5 = 130. In the thirds, each 3 × 3 area holds three pixels of 90, so the mean
  // is 270 / 9 = 30.
  const Case cases[] = {
      // The exact halves truncate: 1, 2, 2, 2 average to 1.
      {"4x4 halves", 4, 4, [&](int x, int y, int) { return block[(y % 2) * 2 + x % 2]; }, 2, 2,
       {{0, 0, 1}, {1, 1, 1}}},
      // An odd last column and row are left out of the halves.
      {"5x5 halves", 5, 5, [](int x, int y, int) { return x == 4 || y == 4 ? 255 : 8; }, 2, 2,
       {{0, 0, 8}, {1, 1, 8}}},
      // r = 1.5 along rows: (p0 + 0.5 p1) / 1.5 and (0.5 p1 + p2) / 1.5.
      {"300x100 to 200x100", 300, 100, [](int x, int, int) { return x % 3 == 0 ? 30 : x % 3 == 1 ? 90 : 150; }, 200,
       100, {{0, 0, 50}, {1, 0, 130}, {0, 99, 50}}},
      {"same size copies", 7, 3, [](int x, int y, int c) { return x * 30 + y + c; }, 7, 3,
       {{0, 0, 0}, {6, 2, 182}, {3, 1, 91}}},
      {"up-scale refused", 100, 100, [](int, int, int) { return 1; }, 101, 100, {}},
      {"empty refused", 100, 100, [](int, int, int) { return 1; }, 0, 50, {}},
      // A third across and down: each output pixel the plain mean of 3 × 3.
      {"thirds", 9, 9, [](int x, int y, int) { return (x + y) % 3 == 0 ? 90 : 0; }, 3, 3, {{0, 0, 30}, {2, 2, 30}}},
  };
  for (const Case& c : cases) {
    Held source = rgba(c.width, c.height, c.source);
    Held result = held(PEImageResampler::resize(*source, c.toWidth, c.toHeight));
    if (c.red.empty()) {
      EXPECT_EQ(result, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(result->getWidth(), c.toWidth) << c.name;
    EXPECT_EQ(result->getHeight(), c.toHeight) << c.name;
    for (const auto& [x, y, red] : c.red) EXPECT_EQ(result->pixelAt(x, y).r, red) << c.name << " " << x << "," << y;
  }
  PELog_SetEnabled(false);
  // The refused up-scale leaves this message. The timing line below is matched only up to "took ",
  // since the measured time differs from run to run.
  EXPECT_NE(log.text().find("AREA_AVERAGE is only for down scale"), std::string::npos);
  EXPECT_NE(log.text().find("resize 300x100 -> 200x100 took "), std::string::npos);
}

TEST(PEImageTest, ResizingARgbImageGivesOpaqueRgba) {
  const std::string path = halcytest::makeTemporaryFolder("rgb") + "rgb.png";
  ASSERT_TRUE(writePng(path, 6, 4, PNG_FORMAT_RGB, 200));
  auto* source = new engine::Image();
  ASSERT_TRUE(source->initWithImageFile(path));
  // Makes sure that the resizer really gets three bytes a pixel; with an RGBA source the test
  // would not show the conversion.
  ASSERT_EQ(source->getPixelFormat(), engine::backend::PixelFormat::RGB888);
  // From 6 × 4, the size 3 × 2 is an exact half and 4 × 3 is not, so both ways of resizing have to
  // add the opaque alpha.
  for (const auto& [width, height] : {std::pair{3, 2}, std::pair{4, 3}}) {
    Held result = held(PEImageResampler::resize(*source, width, height));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getPixelFormat(), engine::backend::PixelFormat::RGBA8888);
    EXPECT_EQ(result->pixelAt(width - 1, height - 1), engine::Color4B(200, 200, 200, 255)) << width;
  }
  source->release();
}

// The size is turned into whole pixels a module. For a QR code that is size / 8, so 100 gives 12;
// 21 modules plus one of border on each side make 23 × 12 = 276, and the caption font is 12 × 8 =
// 96. For a barcode it is size / 12 over 113 modules, so 120 gives 10 and a width of 1130. Sizes
// 1000 and 2000 both stop at 100 pixels a module, and the side cap lowers the scale further, to 22
// or 36.
TEST(PEImageTest, CodeSizesAndCaptionsFollowTheModuleScaleUnderTheSideCap) {
  const engine::Color4B ink(0, 0, 0, 255);
  const engine::Color4B paper(255, 255, 255, 255);
  struct Case {
    const char* name;
    bool qr;
    // Eleven digits are padded with a leading zero to twelve, and the check digit is appended. For
    // 049012345678 the weighted sum is 25 + 3 × 24 = 97, so the digit is 3. A QR code holds at
    // most 2953 bytes, which is why 2900 characters fit and 3000 give no image.
    std::string text;
    int size;
    int side;  // QR: width and height; barcode: width; 0: no image
    int captionFontSize;
    std::string caption;
  } cases[] = {
      {"QR version 1 at 100", true, "abc", 100, 23 * 12, 96, "abc"},
      {"QR at 15", true, "abc", 15, 23, 8, "abc"},
      {"QR at 1000", true, "abc", 1000, 2300, 800, "abc"},
      {"QR at 2000", true, "abc", 2000, 2300, 800, "abc"},
      // Version 40 is 177 modules: at 100 a module it would be 17,900 pixels wide.
      {"QR version 40 capped", true, std::string(2900, 'x'), 800, 179 * 22, 8 * 22, std::string(2900, 'x')},
      {"QR version 40 small", true, std::string(2900, 'x'), 8, 179, 8, std::string(2900, 'x')},
      {"QR too long", true, std::string(3000, 'x'), 100, 0, 0, ""},
      {"EAN-13 11 digits at 120", false, "49012345678", 120, 1130, 120, "0490123456783"},
      {"EAN-13 at 1200 capped", false, "490123456789", 1200, 113 * 36, 12 * 36, "4901234567894"},
      {"EAN-13 at 12", false, "490123456789", 12, 113, 12, "4901234567894"},
      {"EAN-13 with a letter", false, "49012a456789", 120, 0, 0, ""},
  };
  for (const Case& c : cases) {
    Held image = held(c.qr ? PEImage::createQRCode(c.text, c.size, ink, paper)
                           : PEImage::createBarcode(c.text, c.size, ink, paper));
    if (c.side == 0) {
      EXPECT_EQ(image, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->getWidth(), c.side) << c.name;
    // A barcode's height is 0.4 of its width, truncated: 4068 wide gives 1627.
    EXPECT_EQ(image->getHeight(), c.qr ? c.side : static_cast<int>(c.side * 0.4)) << c.name;
    EXPECT_LE(image->getWidth(), PEImage::kMaxCodeSide) << c.name;
    EXPECT_EQ(image->getCaptionFontSize(), c.captionFontSize) << c.name;
    EXPECT_EQ(image->getCaption(), c.caption) << c.name;
    EXPECT_EQ(image->getPixelFormat(), engine::backend::PixelFormat::RGBA8888) << c.name;
  }
}

TEST(PEImageTest, CopiesKeepThePixelsAndTheDefaultCaptionSettings) {
  // The channels of a pixel differ by one, so swapped channels would show: pixel (2, 1) is 107,
  // 108, 109, 110.
  Held source = rgba(3, 2, [](int x, int y, int c) { return static_cast<uint8_t>(x * 50 + y * 7 + c); });
  Held copy = held(PEImage::create(*source));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getWidth(), 3);
  EXPECT_EQ(copy->pixelAt(2, 1), source->pixelAt(2, 1));
  // A picture that was not made as a code carries these defaults: font size 24, black on white and
  // no caption.
  EXPECT_EQ(copy->getCaptionFontSize(), 24);
  EXPECT_EQ(copy->getForeground(), engine::Color4B(0, 0, 0, 255));
  EXPECT_EQ(copy->getBackground(), engine::Color4B(255, 255, 255, 255));
  EXPECT_EQ(copy->getCaption(), "");
}

}  // namespace
