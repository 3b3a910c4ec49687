/*
 * Checks that the embedded image bytes form a whole PNG by comparing the header fields and then
 * following the chunks to the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/base/FpsImage.h"

namespace engine {
namespace {

// PNG stores its integers with the highest byte first, so the value is assembled by shifts and
// does not depend on the machine's byte order.
uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

TEST(FpsImageTest, IsACompleteRgbaPngOfTheExpectedLength) {
  ASSERT_EQ(getFpsImageLength(), 28127u);
  const unsigned char* data = getFpsImageData();
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_EQ(std::memcmp(data, signature, sizeof(signature)), 0);

  // IHDR: 999 x 54, 8 bits, colour type 6 (RGBA), not interlaced.
  const unsigned char* ihdr = data + 8;
  EXPECT_EQ(bigEndian(ihdr), 13u);
  EXPECT_EQ(std::memcmp(ihdr + 4, "IHDR", 4), 0);
  EXPECT_EQ(bigEndian(ihdr + 8), 999u);
  EXPECT_EQ(bigEndian(ihdr + 12), 54u);
  EXPECT_EQ(ihdr[16], 8);
  EXPECT_EQ(ihdr[17], 6);
  EXPECT_EQ(ihdr[20], 0);

  // Walking the chunks ends exactly on IEND at the last byte.
  size_t offset = 8;
  bool sawImageData = false;
  std::string last;
  while (offset + 12 <= getFpsImageLength()) {
    const uint32_t length = bigEndian(data + offset);
    last.assign(reinterpret_cast<const char*>(data + offset + 4), 4);
    sawImageData |= last == "IDAT";
    // Length, type and checksum take 4 bytes each, on top of the data. The 13-byte IHDR at offset
    // 8 thus leads to 8 + 12 + 13 = 33.
    offset += 12 + length;
  }
  EXPECT_TRUE(sawImageData);
  EXPECT_EQ(last, "IEND");
  EXPECT_EQ(offset, getFpsImageLength());
}

}  // namespace
}  // namespace engine
