/*
 * Builds small KTX files in memory and loads them as ATC textures. A helper writes the header,
 * another appends each level behind its size field, and the loader then either keeps the
 * compressed blocks or decodes them to RGBA8888, depending on the capabilities passed in. The
 * tests cover both paths, the position of the second level, and files whose sizes don't add up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/renderer/AtitcContainer.h"
#include "tests/engine/renderer/FixtureBytes.h"

using engine::ContainerImage;
using engine::TextureCapabilities;
using engine::backend::PixelFormat;
using halcytest::FixtureBytes;

namespace {

constexpr uint32_t kAtcRgb = 0x8C92;
constexpr uint32_t kAtcExplicitAlpha = 0x8C93;

FixtureBytes ktx(uint32_t internalFormat, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t keyValueBytes) {
  // The header is 12 identifier bytes and 13 fields of 4 bytes, 64 in all. The key/value size is
  // the last field, and level data starts at 64 + keyValueBytes.
  FixtureBytes file;
  file.u8(0xAB).text("KTX 11").u8(0xBB).text("\r\n").u8(0x1A).text("\n");
  file.le32(0x04030201).le32(0).le32(1).le32(0).le32(internalFormat).le32(0);
  file.le32(width).le32(height).le32(0).le32(0).le32(1).le32(levels).le32(keyValueBytes);
  file.fill(keyValueBytes, 0x6B);
  return file;
}

FixtureBytes& level(FixtureBytes& file, const FixtureBytes& bytes) {
  return file.le32(static_cast<uint32_t>(bytes.size())).append(bytes.bytes);
}

// An ATC RGB block whose first palette entry is c0.
FixtureBytes rgbBlock(uint16_t c0) {
  FixtureBytes block;
  // The second endpoint and all indices are 0, so each pixel takes the first palette entry.
  block.le16(c0).le16(0).le32(0);
  return block;
}

}  // namespace

TEST(AtitcContainerTest, DecodesToRgba8888WithoutDeviceSupport) {
  auto file = ktx(kAtcRgb, 4, 4, 1, 8);
  level(file, rgbBlock(31 << 10));
  ContainerImage image;
  ASSERT_TRUE(engine::initWithATITCData(image, file.data(), file.size(), TextureCapabilities{}));
  EXPECT_EQ(image.pixelFormat, PixelFormat::RGBA8888);
  ASSERT_EQ(image.numberOfMipmaps, 1);
  // 4 x 4 pixels at 4 bytes each. The field value 31 widens to 31 * 8 = 248 in the third channel.
  ASSERT_EQ(image.mipmaps[0].length, 64);
  for (int i = 0; i < 64; i += 4) {
    EXPECT_EQ(image.data[i], 0);
    EXPECT_EQ(image.data[i + 2], 248);
    EXPECT_EQ(image.data[i + 3], 255);
  }
}

TEST(AtitcContainerTest, LevelsSkipTheSizeFieldBetweenThem) {
  FixtureBytes first;
  // The two levels differ in their alpha bytes, so an address that is off by the 4-byte size field
  // fails the comparison below.
  first.le64(0xFFFFFFFFFFFFFFFFull).append(rgbBlock(31).bytes);
  FixtureBytes second;
  second.le64(0).append(rgbBlock(31).bytes);
  auto file = ktx(kAtcExplicitAlpha, 4, 4, 2, 0);
  level(file, first);
  level(file, second);
  TextureCapabilities caps;
  caps.supportsATITC = true;
  ContainerImage kept;
  ASSERT_TRUE(engine::initWithATITCData(kept, file.data(), file.size(), caps));
  EXPECT_EQ(kept.pixelFormat, PixelFormat::ATC_EXPLICIT_ALPHA);
  ASSERT_EQ(kept.numberOfMipmaps, 2);
  EXPECT_EQ(kept.mipmaps[0].length, 16);
  EXPECT_EQ(std::memcmp(kept.mipmaps[1].address, second.data(), 16), 0);
  ContainerImage decoded;
  ASSERT_TRUE(engine::initWithATITCData(decoded, file.data(), file.size(), TextureCapabilities{}));
  EXPECT_EQ(decoded.data[3], 255);
  // These 16 bytes are 2 x 2 decoded pixels, not the 16 bytes of one compressed block as above.
  EXPECT_EQ(decoded.mipmaps[1].length, 16);
}

TEST(AtitcContainerTest, CraftedAndTruncatedFilesAreRefused) {
  struct Case {
    const char* name;
    FixtureBytes file;
  };
  auto truncated = ktx(kAtcRgb, 8, 8, 1, 0);
  // An 8 x 8 level needs four 8-byte blocks, 32 bytes, and only 16 follow the size field.
  level(truncated, rgbBlock(0)).append(std::vector<unsigned char>(8));
  auto secondMissing = ktx(kAtcRgb, 4, 4, 2, 0);
  level(secondMissing, rgbBlock(0));
  auto unknown = ktx(0x1234, 4, 4, 1, 0);
  level(unknown, rgbBlock(0));
  // Key/value data that claims more than the file holds.
  auto beyond = ktx(kAtcRgb, 4, 4, 1, 0);
  level(beyond, rgbBlock(0));
  // Byte 63 is the high byte of the little-endian key/value size, which becomes 0x7F000000.
  beyond.bytes[63] = 0x7F;
  const Case cases[] = {
      {"two of four blocks", truncated},         {"second level missing", secondMissing},
      {"unknown internal format", unknown},      {"key/value data beyond the file", beyond},
      {"header only", ktx(kAtcRgb, 4, 4, 1, 0)},
  };
  for (const auto& c : cases) {
    ContainerImage image;
    EXPECT_FALSE(engine::initWithATITCData(image, c.file.data(), c.file.size(), TextureCapabilities{}))
        << c.name;
  }
  ContainerImage image;
  // 40 bytes end inside the 64-byte header.
  EXPECT_FALSE(engine::initWithATITCData(image, truncated.data(), 40, TextureCapabilities{}));
}
