/*
 * Builds small DDS files in memory and checks what engine::initWithS3TCData makes of them. A
 * header from dds() is followed by blocks or filler bytes, and the result is read back through the
 * pixel format, the level lengths and the data of a ContainerImage. The supportsS3TC capability
 * decides whether blocks stay compressed or become RGBA8888, so the tests set it explicitly or
 * rely on its default.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/S3tcContainer.h"
#include "tests/engine/renderer/ContainerLevels.h"
#include "tests/engine/renderer/FixtureBytes.h"

using engine::ContainerImage;
using engine::TextureCapabilities;
using engine::backend::PixelFormat;
using halcytest::FixtureBytes;
using halcytest::levelLengths;

namespace {

FixtureBytes dds(const std::string& fourCC, uint32_t width, uint32_t height, uint32_t mipmaps) {
  FixtureBytes file;
  // Height goes before width, at byte offsets 12 and 16, and the mipmap count lands at 28. The
  // FourCC must start at 84 and the pixel data at 128, hence the padding.
  file.text("DDS ").le32(124).le32(0).le32(height).le32(width).le32(0).le32(0).le32(mipmaps);
  file.padTo(84).text(fourCC).padTo(128);
  return file;
}

// A DXT1 block of one opaque colour.
FixtureBytes dxt1Block(uint16_t colour) {
  FixtureBytes block;
  // With both endpoints equal and all index bits zero, each of the 16 pixels takes the first
  // colour.
  block.le16(colour).le16(colour).le32(0);
  return block;
}

// A DXT5 block of one colour with alpha a.
FixtureBytes dxt5Block(uint16_t colour, uint32_t alpha) {
  FixtureBytes block;
  block.u8(alpha).u8(alpha).fill(6).le16(colour).le16(colour).le32(0);
  return block;
}

}  // namespace

// An 8 x 8 DXT1 image has 2 x 2 blocks of 8 bytes, so 32 bytes. The header declares 0 mipmaps, yet
// one level is expected.
TEST(S3tcContainerTest, KeepsBlocksWithDeviceSupportAndCountsAtLeastOneLevel) {
  auto file = dds("DXT1", 8, 8, 0);
  for (int i = 0; i < 4; ++i) file.append(dxt1Block(0xF800).bytes);
  TextureCapabilities caps;
  caps.supportsS3TC = true;
  ContainerImage image;
  ASSERT_TRUE(engine::initWithS3TCData(image, file.data(), file.size(), caps));
  EXPECT_EQ(image.pixelFormat, PixelFormat::S3TC_DXT1);
  EXPECT_EQ(levelLengths(image), std::vector<int>{32});
  EXPECT_EQ(image.dataLength, 32);
  EXPECT_EQ(std::memcmp(image.data, file.data() + 128, 32), 0);
}

TEST(S3tcContainerTest, DecodesEveryLevelWithoutDeviceSupport) {
  // 4 x 4, then 2 x 2 and 1 x 1 levels that the block decoder leaves at zero.
  auto file = dds("DXT5", 4, 4, 3);
  // The two smaller levels hold opaque white blocks, so zeros in the output show that those blocks
  // were not decoded.
  file.append(dxt5Block(0x07E0, 128).bytes)
      .append(dxt5Block(0xFFFF, 255).bytes)
      .append(dxt5Block(0xFFFF, 255).bytes);
  ContainerImage image;
  ASSERT_TRUE(engine::initWithS3TCData(image, file.data(), file.size(), TextureCapabilities{}));
  EXPECT_EQ(image.pixelFormat, PixelFormat::RGBA8888);
  EXPECT_FALSE(image.unpacked);
  EXPECT_EQ(levelLengths(image), (std::vector<int>{64, 16, 4}));
  // 4 x 4, 2 x 2 and 1 x 1 pixels of four bytes give 64 + 16 + 4 = 84, so the later levels start
  // at 64 and 80.
  ASSERT_EQ(image.dataLength, 84);
  for (int i = 0; i < 64; i += 4) {
    EXPECT_EQ(image.data[i], 0);
    EXPECT_EQ(image.data[i + 1], 255);
    EXPECT_EQ(image.data[i + 3], 128);
  }
  for (int i = 64; i < 84; ++i) EXPECT_EQ(image.data[i], 0) << "byte " << i;
  EXPECT_EQ(image.mipmaps[1].address, image.data + 64);
  EXPECT_EQ(image.mipmaps[2].address, image.data + 80);
}

TEST(S3tcContainerTest, LevelWalkStopsWhenBothSidesReachZero) {
  struct Case {
    uint32_t width, height, declared;
    std::vector<int> compressedLengths;
  };
  const Case cases[] = {
      {4, 4, 10, {8, 8, 8}}, {8, 2, 16, {16, 8, 8, 8}},  // 8x2, 4x1, 2x(0 as 1), 1x(0 as 1)
  };
  TextureCapabilities caps;
  caps.supportsS3TC = true;
  for (const auto& c : cases) {
    auto file = dds("DXT1", c.width, c.height, c.declared);
    // The largest case needs 16 + 8 + 8 + 8 = 40 bytes, so 64 bytes let the walk end by size and
    // not by running out of data.
    file.fill(64, 0x5A);
    ContainerImage image;
    ASSERT_TRUE(engine::initWithS3TCData(image, file.data(), file.size(), caps));
    EXPECT_EQ(levelLengths(image), c.compressedLengths) << c.width << "x" << c.height;
  }
}

// Each case but the first carries some data. Seventeen levels come with 1024 bytes, so the count
// itself is refused, while the test above accepts 16.
TEST(S3tcContainerTest, CraftedAndTruncatedFilesAreRefused) {
  struct Case {
    const char* name;
    FixtureBytes file;
  };
  const Case cases[] = {
      {"header only", dds("DXT1", 4, 4, 1)},
      {"second level missing", dds("DXT1", 8, 8, 2).append(std::vector<unsigned char>(32))},
      {"unknown FourCC", dds("DXT2", 4, 4, 1).append(std::vector<unsigned char>(16))},
      {"seventeen levels", dds("DXT1", 4, 4, 17).append(std::vector<unsigned char>(1024))},
      {"zero width", dds("DXT1", 0, 4, 1).append(std::vector<unsigned char>(16))},
      {"huge size", dds("DXT1", 0x7FFFFFFF, 0x7FFFFFFF, 1).append(std::vector<unsigned char>(16))},
  };
  for (bool supported : {false, true}) {
    TextureCapabilities caps;
    caps.supportsS3TC = supported;
    for (const auto& c : cases) {
      ContainerImage image;
      EXPECT_FALSE(engine::initWithS3TCData(image, c.file.data(), c.file.size(), caps)) << c.name;
      // A refusal must leave no data behind, with or without device support.
      EXPECT_EQ(image.data, nullptr) << c.name;
    }
    const auto whole = dds("DXT1", 4, 4, 1).append(std::vector<unsigned char>(8));
    ContainerImage image;
    // The file is complete at 136 bytes, but the size passed ends inside the 128-byte header.
    EXPECT_FALSE(engine::initWithS3TCData(image, whole.data(), 100, caps));
  }
}
