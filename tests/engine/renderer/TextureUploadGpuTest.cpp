// Textures made from decoded images go up to the real GPU layer and read back
// with the same pixels.
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "MetalFixture.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

namespace metaltest {
namespace {

using engine::backend::PixelFormat;
using enginetest::Bytes;

class TextureUploadGpuTest : public MetalTest {
 protected:
  std::string folder = halcytest::makeTemporaryFolder("uploads");
};

TEST_F(TextureUploadGpuTest, DecodedPngReadsBackPremultiplied) {
  const std::string path = enginetest::makeImageFile(folder, "sprite.png",
                                                     {200, 100, 50, 128, 0, 255, 0, 255,  //
                                                      9, 8, 7, 0, 255, 255, 255, 255},
                                                     2, 2, "rgba", "PNG32:");
  engine::Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  auto* texture = keep(new engine::Texture2D());
  ASSERT_TRUE(texture->initWithImage(&image));
  const Image pixels = readBack(texture->getBackendTexture());
  ASSERT_EQ(pixels.width, 2);
  // Colour is multiplied by alpha / 255: at alpha 128, 200 becomes 100, 100 becomes 50 and 50
  // becomes 25. The third pixel (9, 8, 7) has alpha 0, so its colour vanishes and it reads back as
  // kClear.
  EXPECT_EQ(pixels.at(0, 0), (Rgba{100, 50, 25, 128}));
  EXPECT_EQ(pixels.at(1, 0), kGreen);
  EXPECT_EQ(pixels.at(0, 1), kClear);
  EXPECT_EQ(pixels.at(1, 1), kWhite);
}

TEST_F(TextureUploadGpuTest, GreyImageGoesUpWidenedToRgba) {
  const std::string path = enginetest::makeImageFile(folder, "grey.png", {0, 77, 200, 255}, 2, 2, "gray", "",
                                                     "-define png:color-type=0 -define png:bit-depth=8");
  engine::Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  // Makes sure that the decoder delivered one byte per pixel; otherwise the widening checked below
  // would not be exercised.
  ASSERT_EQ(image.getPixelFormat(), PixelFormat::I8);
  auto* texture = keep(new engine::Texture2D());
  ASSERT_TRUE(texture->initWithImage(&image));
  EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
  const Image pixels = readBack(texture->getBackendTexture());
  EXPECT_EQ(pixels.at(0, 0), kBlack);
  // The grey value is repeated in red, green and blue, and alpha is filled with 255, so the single
  // byte 77 reads back as (77, 77, 77, 255).
  EXPECT_EQ(pixels.at(1, 0), (Rgba{77, 77, 77, 255}));
  EXPECT_EQ(pixels.at(0, 1), (Rgba{200, 200, 200, 255}));
  EXPECT_EQ(pixels.at(1, 1), kWhite);
}

TEST_F(TextureUploadGpuTest, PartialUpdatesLandInPlace) {
  std::vector<Rgba> black(4 * 4, kBlack);
  auto* texture = keep(new engine::Texture2D());
  // The length is 4 x 4 pixels of 4 bytes, 64 in all.
  ASSERT_TRUE(texture->initWithData(black.data(), 64, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 4, 4,
                                    engine::Size(4, 4)));
  std::vector<Rgba> red(2 * 2, kRed);
  // The 2 by 2 block at (1, 1) leaves a border one pixel wide on every side of the 4 by 4 texture.
  // A misplaced block or a wrong row length would put red into that border or leave black inside
  // the block.
  ASSERT_TRUE(texture->updateWithData(red.data(), 1, 1, 2, 2));
  EXPECT_TRUE(readBack(texture->getBackendTexture()).covers(1, 1, 2, 2, kRed, kBlack));
}

}  // namespace
}  // namespace metaltest
