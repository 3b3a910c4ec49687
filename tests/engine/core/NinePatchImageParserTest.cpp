/*
 * Paints small RGBA images in memory, with single opaque black pixels as markers, and checks the
 * cap insets that NinePatchImageParser reads from them. A test marks pixels on a MarkerImage,
 * hands the Image it builds to a parser and compares the parsed Rect with the expected one. The
 * content scale factor sits in the shared Director, so the fixture puts it back to 1 after each
 * test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/NinePatchImageParser.h"
#include "engine/renderer/Image.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

// An RGBA image whose pixels are transparent except the ones listed as opaque black.
class MarkerImage {
 public:
  MarkerImage(int width, int height) : _width(width), _pixels(static_cast<size_t>(width * height) * 4, 0) {
    _image = new Image();
    _height = height;
  }
  ~MarkerImage() { _image->release(); }

  // Only the alpha byte changes and the colour bytes stay 0, which makes the pixel opaque black.
  // In an image 5 wide, mark(1, 0) sets byte (0 * 5 + 1) * 4 + 3 = 7.
  MarkerImage& mark(int x, int y) {
    _pixels[(static_cast<size_t>(y) * _width + x) * 4 + 3] = 255;
    return *this;
  }
  // Loads the pixels marked so far, so the marks come first. The MarkerImage keeps its reference,
  // so callers must not release the result.
  Image* image() {
    _image->initWithRawData(_pixels.data(), static_cast<int64_t>(_pixels.size()), _width, _height, 8);
    return _image;
  }

 private:
  int _width;
  int _height = 0;
  std::vector<unsigned char> _pixels;
  Image* _image;
};

bool sameRect(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

class NinePatchImageParserTest : public ::testing::Test {
 protected:
  void TearDown() override { Director::getInstance()->setContentScaleFactor(1.0f); }
};

TEST_F(NinePatchImageParserTest, InsetsOfAnUnrotatedImage) {
  // Top row: transparent, black, black, transparent, transparent; left column: black at row 1.
  MarkerImage marker(5, 5);
  marker.mark(1, 0).mark(2, 0).mark(0, 1);
  NinePatchImageParser parser(marker.image());
  EXPECT_TRUE(sameRect(parser.parseCapInset(), Rect(1, 1, 2, 1)));

  // The same parser is asked again: the factor is applied at each parse, and (1, 1, 2, 1) is
  // halved to (0.5, 0.5, 1, 0.5).
  Director::getInstance()->setContentScaleFactor(2.0f);
  EXPECT_TRUE(sameRect(parser.parseCapInset(), Rect(0.5f, 0.5f, 1, 0.5f))) << "pixels become points";
}

TEST_F(NinePatchImageParserTest, InsetsOfARotatedFrame) {
  // The frame (5 wide, 3 high) lies a quarter turn round: 3 columns across, 5 rows down.
  MarkerImage marker(3, 5);
  // In a rotated frame the right column carries the run for the width, here rows 1 and 2, so 2.
  // The top row carries the one for the height, here column 1 alone, so 1.
  marker.mark(1, 0).mark(2, 1).mark(2, 2);
  NinePatchImageParser parser(marker.image(), Rect(0, 0, 5, 3), true);
  EXPECT_TRUE(sameRect(parser.parseCapInset(), Rect(3, 1, 2, 1)));
}

TEST_F(NinePatchImageParserTest, FramesInsideALargerSheet) {
  MarkerImage marker(8, 8);
  // Insets count from the frame's corner, not the sheet's: column 4 - 2 = 2 with width 1, and rows
  // 4 and 5 give 4 - 2 = 2 with height 2.
  marker.mark(4, 2).mark(2, 4).mark(2, 5);
  NinePatchImageParser parser;
  parser.setSpriteFrameInfo(marker.image(), Rect(2, 2, 5, 5), false);
  EXPECT_TRUE(sameRect(parser.parseCapInset(), Rect(2, 2, 1, 2)));
}

TEST_F(NinePatchImageParserTest, OpenOrMissingMarkersGiveDegenerateInsets) {
  MarkerImage open(5, 5);
  // The run starts at column 1 and reaches the edge with no transparent pixel to close it, which
  // gives the width 0 - 1 = -1.
  open.mark(1, 0).mark(2, 0).mark(3, 0).mark(4, 0);
  EXPECT_TRUE(sameRect(NinePatchImageParser(open.image()).parseCapInset(), Rect(1, 0, -1, 0)));
  MarkerImage none(4, 4);
  EXPECT_TRUE(sameRect(NinePatchImageParser(none.image()).parseCapInset(), Rect(0, 0, 0, 0)));
}

TEST_F(NinePatchImageParserTest, FramesNotInsideTheImageAreRefused) {
  MarkerImage marker(4, 4);
  marker.mark(1, 0).mark(2, 0).mark(0, 1);
  Image* image = marker.image();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Rect refused[] = {Rect(0, 0, 40, 40), Rect(3e9f, 0, 8, 8), Rect(0, 0, inf, 4), Rect(nan, 0, 4, 4),
                          Rect(-1, 0, 4, 4),  Rect(1, 1, 4, 3),    Rect(0, -inf, 4, 4)};
  for (const Rect& frame : refused) {
    // Each frame has to fail both ways round. Rect(1, 1, 4, 3) ends at column 1 + 4 = 5 upright
    // and, with its sides swapped, at row 5, in an image of 4 by 4.
    for (bool rotated : {false, true}) {
      NinePatchImageParser parser(image, frame, rotated);
      EXPECT_TRUE(sameRect(parser.parseCapInset(), Rect::ZERO))
          << frame.origin.x << "," << frame.origin.y << " " << frame.size.width << "x" << frame.size.height;
    }
  }
  // Fractions past the edge are dropped with the rest of the fraction.
  NinePatchImageParser edge(image, Rect(0, 0, 4.5f, 4.5f), false);
  EXPECT_TRUE(sameRect(edge.parseCapInset(), Rect(1, 1, 2, 1)));
}

TEST_F(NinePatchImageParserTest, ImagesThatAreNotRgbaAreRefused) {
  // Saved without its alpha channel, the image comes back as RGB: three bytes a pixel.
  MarkerImage marker(4, 4);
  marker.mark(1, 0).mark(2, 0).mark(0, 1);
  const std::string path = halcytest::makeTemporaryFolder("ninepatch") + "rgb.png";
  ASSERT_TRUE(marker.image()->saveToFile(path, true));
  Image* rgb = new Image();
  ASSERT_TRUE(rgb->initWithImageFile(path));
  // Checked first, since these marks give a real inset in an RGBA image; the zero below then comes
  // from the format.
  ASSERT_EQ(rgb->getPixelFormat(), backend::PixelFormat::RGB888);
  EXPECT_TRUE(sameRect(NinePatchImageParser(rgb).parseCapInset(), Rect::ZERO));
  rgb->release();
}

TEST_F(NinePatchImageParserTest, NinePatchFileNames) {
  struct Case {
    const char* name;
    bool ninePatch;
  };
  // The suffix is matched with its case, and at least one character has to stand before it.
  Case cases[] = {{"a.9.png", true},  {"dir/button.9.png", true}, {".9.png", false},
                  {"a.9.PNG", false}, {"a.png", false},           {"a9.png", false}};
  for (const Case& c : cases)
    EXPECT_EQ(NinePatchImageParser::isNinePatchImage(c.name), c.ninePatch) << c.name;
}

}  // namespace
}  // namespace engine
