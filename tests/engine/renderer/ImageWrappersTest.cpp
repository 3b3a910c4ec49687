// Images inside compression wrappers, TGA files and ETC1 texture files, and
// the texture cache's alpha companions for ETC1 textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureDeflate.h"
#include "ImageFixtures.h"
#include "TextureCacheFixture.h"
#include "engine/renderer/Etc1Codec.h"
#include "engine/renderer/Etc1Header.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Image;
using engine::backend::PixelFormat;
using enginetest::Bytes;

// Copies getDataLen() bytes out of the image, so a vector comparison checks the length and every
// byte together.
Bytes pixelsOf(const Image& image) { return Bytes(image.getData(), image.getData() + image.getDataLen()); }

// An ETC1 file of a 4 x 4 block of one colour.
Bytes etcFile(unsigned char r, unsigned char g, unsigned char b) {
  Bytes pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {r, g, b});
  // One 4 x 4 ETC1 block encodes to 8 bytes, which follow the header directly.
  Bytes file(engine::ETC_PKM_HEADER_SIZE + engine::etc1_get_encoded_data_size(4, 4));
  engine::etc1_format_header(file.data(), 4, 4);
  // 3 is the bytes per pixel and 12 the row stride, 4 pixels of 3 bytes.
  engine::etc1_encode_image(pixels.data(), 4, 4, 3, 12, file.data() + engine::ETC_PKM_HEADER_SIZE);
  return file;
}

class ImageWrappersTest : public ::testing::Test {
 protected:
  std::string folder = halcytest::makeTemporaryFolder("wrapped");
};

TEST_F(ImageWrappersTest, GzipWrappedPngIsDetectedAfterUnwrapping) {
  const std::string path =
      enginetest::makeImageFile(folder, "plain.png", {1, 2, 3, 4, 5, 6}, 2, 1, "rgb", "PNG24:");
  // In zlib's window bits, 15 is the largest window and the added 16 asks for a gzip wrapper
  // instead of a zlib one.
  const Bytes gzip = halcytest::deflateBytes(enginetest::readBytes(path), 15 + 16);
  Image image;
  ASSERT_TRUE(image.initWithImageData(gzip.data(), static_cast<int64_t>(gzip.size())));
  EXPECT_EQ(image.getFileType(), Image::Format::PNG);
  EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3, 4, 5, 6}));

  Bytes corrupt = gzip;
  // The first 10 bytes, gzip's fixed header, stay intact, so the data still looks like gzip and
  // the load has to fail on the damaged contents.
  for (size_t i = 10; i < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
  Image broken;
  EXPECT_FALSE(broken.initWithImageData(corrupt.data(), static_cast<int64_t>(corrupt.size())));
}

TEST_F(ImageWrappersTest, TgaFilesAreTakenOver) {
  const std::string path = enginetest::makeImageFile(
      folder, "sprite.tga", {200, 100, 50, 128, 0, 255, 0, 255}, 2, 1, "rgba", "TGA:", "-compress none");
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getFileType(), Image::Format::TGA);
  EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
  // The first pixel tells the two apart: at alpha 128, premultiplying would roughly halve 200,
  // 100, 50, yet the bytes below come back unchanged.
  EXPECT_FALSE(image.hasPremultipliedAlpha());
  EXPECT_EQ(pixelsOf(image), (Bytes{200, 100, 50, 128, 0, 255, 0, 255}));
}

TEST_F(ImageWrappersTest, EtcFilesDecodeInSoftwareWithoutEtcSupport) {
  const Bytes file = etcFile(255, 0, 0);
  ASSERT_TRUE(Image::isEtc(file.data(), static_cast<int64_t>(file.size())));
  Image image;
  ASSERT_TRUE(image.initWithImageData(file.data(), static_cast<int64_t>(file.size())));
  EXPECT_EQ(image.getFileType(), Image::Format::ETC);
  EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
  EXPECT_EQ(image.getWidth(), 4);
  // Three bytes for each of the 16 pixels, 48 in all; asserted because the next checks index into
  // the data.
  ASSERT_EQ(image.getDataLen(), 4 * 4 * 3);
  // ETC1 is lossy, so the red block is checked against bounds rather than exact values.
  EXPECT_GT(image.getData()[0], 240);
  EXPECT_LT(image.getData()[1], 16);
}

// A DDS file of an 8 x 8 DXT1 texture with three levels (32, 8 and 8 bytes).
Bytes ddsFile() {
  // The 128 bytes are the magic and header; 48 is the sum of the three levels, 32 + 8 + 8.
  Bytes file(128 + 48, 0);
  // Writes the value with its lowest byte first, as DDS stores it: 8 becomes 8, 0, 0, 0.
  const auto put32 = [&](size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
      file[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'D', file[1] = 'D', file[2] = 'S', file[3] = ' ';
  put32(12, 8);  // height
  put32(16, 8);  // width
  put32(28, 3);  // mipmap count
  file[84] = 'D', file[85] = 'X', file[86] = 'T', file[87] = '1';
  return file;
}

TEST_F(ImageWrappersTest, CompressedLevelsGoUpOneByOne) {
  enginetest::ScopedUploadDevice scoped;  // a desktop GPU samples DXT1 itself
  const Bytes file = ddsFile();
  Image image;
  ASSERT_TRUE(image.initWithImageData(file.data(), static_cast<int64_t>(file.size())));
  EXPECT_EQ(image.getPixelFormat(), PixelFormat::S3TC_DXT1);
  ASSERT_EQ(image.getNumberOfMipmaps(), 3);
  auto* texture = new engine::Texture2D();
  ASSERT_TRUE(texture->initWithImage(&image));
  const auto& uploads = static_cast<enginetest::UploadTexture*>(texture->getBackendTexture())->uploads;
  ASSERT_EQ(uploads.size(), 3u);
  // Width, height and bytes of each level. DXT1 stores 8 bytes per 4 x 4 block, so 8 x 8 takes
  // four blocks, and 2 x 2 still takes a whole one.
  const size_t expected[3][3] = {{8, 8, 32}, {4, 4, 8}, {2, 2, 8}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(uploads[i].width, expected[i][0]);
    EXPECT_EQ(uploads[i].height, expected[i][1]);
    EXPECT_EQ(uploads[i].compressedLength, expected[i][2]);
  }
  EXPECT_EQ(texture->getPixelFormat(), PixelFormat::S3TC_DXT1);
  texture->release();
}

// The cache attaches "@alpha" companions to ETC textures, loaded either way.
class EtcAlphaCompanionTest : public enginetest::TextureCacheFixture {
 protected:
  // Both files are on disk before the path is returned, so a load started with it can find the
  // companion. The suffix follows the full name, as in "tile.pkm@alpha".
  std::string etcWithCompanion(const std::string& name) {
    enginetest::writeBytes(folder + name, etcFile(255, 0, 0));
    enginetest::writeBytes(folder + name + "@alpha", etcFile(128, 128, 128));
    return folder + name;
  }
};

TEST_F(EtcAlphaCompanionTest, SynchronousLoadAttachesTheCompanion) {
  engine::Texture2D* texture = cache->addImage(etcWithCompanion("tile.pkm"));
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(texture->hasAlphaTexture());
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  EXPECT_EQ(texture->getAlphaTexture()->getPixelsWide(), 4);

  // Without a companion file the load still succeeds, just with no alpha texture.
  enginetest::writeBytes(folder + "alone.pkm", etcFile(0, 0, 255));
  engine::Texture2D* alone = cache->addImage(folder + "alone.pkm");
  ASSERT_NE(alone, nullptr);
  EXPECT_FALSE(alone->hasAlphaTexture());
}

TEST_F(EtcAlphaCompanionTest, EmptySuffixTurnsCompanionsOff) {
  engine::TextureCache::setETC1AlphaFileSuffix("");
  engine::Texture2D* texture = cache->addImage(etcWithCompanion("off.pkm"));
  // The suffix is static and outlives this test, so it is put back before the assertions, which
  // may return early.
  engine::TextureCache::setETC1AlphaFileSuffix("@alpha");
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->hasAlphaTexture());
}

TEST_F(EtcAlphaCompanionTest, AsynchronousLoadAttachesTheCompanion) {
  const std::string path = etcWithCompanion("later.pkm");
  engine::Texture2D* delivered = nullptr;
  bool called = false;
  cache->addImageAsync(path, [&](engine::Texture2D* texture) {
    called = true;
    delivered = texture;
  });
  // Waits on the flag, not the pointer, so a null delivery ends the wait and fails below. The
  // callback holds references to these locals, so it must run before the test returns.
  framesUntil([&] { return called; });
  ASSERT_NE(delivered, nullptr);
  EXPECT_TRUE(delivered->hasAlphaTexture());
}

}  // namespace
