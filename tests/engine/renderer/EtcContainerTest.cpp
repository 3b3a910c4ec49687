/*
 * Checks the PKM header functions and the loading of an ETC container into a ContainerImage. Each
 * file is put together from pkmHeader() and flatBlock(), whose pixels have one known value, so a
 * decoded byte tells which block it came from. The TextureCapabilities passed in decide the
 * outcome: with ETC support the blocks are kept as they are, without it they are decoded to
 * RGB888.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/renderer/Etc1Header.h"
#include "engine/renderer/EtcContainer.h"
#include "tests/engine/renderer/FixtureBytes.h"

using engine::ContainerImage;
using engine::TextureCapabilities;
using engine::backend::PixelFormat;
using halcytest::FixtureBytes;

namespace {

FixtureBytes pkmHeader(uint32_t paddedWidth, uint32_t paddedHeight, uint32_t width, uint32_t height,
                       const char* magic = "PKM 10", uint32_t type = 0) {
  // Six bytes of magic, two of type and four 16-bit sizes make 16 bytes, all numbers big-endian.
  // The padded sizes come before the real ones.
  FixtureBytes header;
  header.text(magic).be16(type).be16(paddedWidth).be16(paddedHeight).be16(width).be16(height);
  return header;
}

// One block: individual mode, codeword 0, all indices 0, so every pixel is the
// nibble x 17 + 2 of its half.
FixtureBytes flatBlock(uint32_t nibbles) {
  FixtureBytes block;
  block.u8(nibbles).u8(nibbles).u8(nibbles).u8(0).be32(0);
  return block;
}

}  // namespace

TEST(Etc1HeaderTest, Validity) {
  struct Case {
    const char* name;
    FixtureBytes header;
    bool valid;
  };
  // A padded size must be at least the real one and less than four above it: 8 is right for 5, but
  // 9 is not.
  const Case cases[] = {
      {"padded to four", pkmHeader(8, 4, 5, 3), true},
      {"exact", pkmHeader(4, 4, 4, 4), true},
      {"padded width is width + 4", pkmHeader(9, 4, 5, 3), false},
      {"padded height below height", pkmHeader(8, 2, 5, 3), false},
      {"data type 1", pkmHeader(4, 4, 4, 4, "PKM 10", 1), false},
      {"version 20", pkmHeader(4, 4, 4, 4, "PKM 20"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::etc1_header_is_valid(c.header.data()), c.valid) << c.name;
  }
}

TEST(Etc1HeaderTest, FormattedHeaderIsValidAndReadsBack) {
  unsigned char header[engine::ETC_PKM_HEADER_SIZE];
  engine::etc1_format_header(header, 5, 3);
  const auto expected = pkmHeader(8, 4, 5, 3);
  // The comparison covers the whole header, so the magic, the type and the padded sizes 8 and 4
  // are checked as well as the sizes read back below.
  EXPECT_EQ(std::memcmp(header, expected.data(), sizeof header), 0);
  EXPECT_TRUE(engine::etc1_header_is_valid(header));
  EXPECT_EQ(engine::etc1_header_get_width(header), 5u);
  EXPECT_EQ(engine::etc1_header_get_height(header), 3u);
}

TEST(EtcContainerTest, DecodesToRgb888WithoutDeviceSupport) {
  FixtureBytes file = pkmHeader(8, 4, 5, 3);
  file.append(flatBlock(0x11).bytes).append(flatBlock(0xAA).bytes);
  ContainerImage image;
  ASSERT_TRUE(engine::initWithETCData(image, file.data(), file.size(), TextureCapabilities{}));
  EXPECT_EQ(image.pixelFormat, PixelFormat::RGB888);
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  ASSERT_EQ(image.dataLength, 5 * 3 * 3);
  EXPECT_EQ(image.data[0], 19);
  // Pixel 4 of the first row is the first one from the second block: 0xA is 10, and 10 * 17 + 2 =
  // 172.
  EXPECT_EQ(image.data[4 * 3], 172);
  // Byte 44 is the last of the 45, so rows are packed without padding and the image ends at its
  // real size, not the padded one.
  EXPECT_EQ(image.data[(2 * 5 + 4) * 3 + 2], 172);
  EXPECT_EQ(image.numberOfMipmaps, 0);
}

TEST(EtcContainerTest, KeepsTheBlocksWithDeviceSupport) {
  FixtureBytes file = pkmHeader(4, 4, 4, 4);
  file.append(flatBlock(0x11).bytes);
  TextureCapabilities caps;
  caps.supportsETC = true;
  ContainerImage image;
  ASSERT_TRUE(engine::initWithETCData(image, file.data(), file.size(), caps));
  EXPECT_EQ(image.pixelFormat, PixelFormat::ETC);
  ASSERT_EQ(image.dataLength, 8);
  // The kept data starts right after the 16-byte header.
  EXPECT_EQ(std::memcmp(image.data, file.data() + 16, 8), 0);
}

TEST(EtcContainerTest, RefusesMissingBlocksAndEmptySizes) {
  struct Case {
    const char* name;
    FixtureBytes file;
  };
  // 5 x 3 pixels need two blocks, or 16 bytes. A zero width needs none, so comparing lengths alone
  // would not refuse it.
  const Case cases[] = {
      {"one block of two", pkmHeader(8, 4, 5, 3).append(flatBlock(0x11).bytes)},
      {"no blocks", pkmHeader(4, 4, 4, 4)},
      {"zero width", pkmHeader(0, 4, 0, 4).append(flatBlock(0x11).bytes)},
  };
  for (const auto& c : cases) {
    ContainerImage image;
    EXPECT_FALSE(engine::initWithETCData(image, c.file.data(), c.file.size(), TextureCapabilities{}))
        << c.name;
  }
  const auto file = pkmHeader(4, 4, 4, 4).append(flatBlock(0x11).bytes);
  ContainerImage image;
  // The buffer holds a complete file, but the stated length of 12 ends inside the header.
  EXPECT_FALSE(engine::initWithETCData(image, file.data(), 12, TextureCapabilities{}));
}
