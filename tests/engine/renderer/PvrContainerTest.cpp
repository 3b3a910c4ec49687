/*
 * Builds PVR texture files in memory, in both container versions, and checks what the loader makes
 * of them. Two builders write the header and append a payload, and they don't check that the
 * declared lengths match it, so the same builders serve valid and damaged files. Successful loads
 * are judged by pixel format, level lengths, level addresses and pixel bytes. Device capabilities
 * are passed in with each call and decide whether a format or size is accepted and whether
 * compressed data is decoded to plain pixels. Refused files must leave the image empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/renderer/PvrContainer.h"
#include "tests/engine/renderer/ContainerLevels.h"
#include "tests/engine/renderer/FixtureBytes.h"

using engine::ContainerImage;
using engine::TextureCapabilities;
using engine::backend::PixelFormat;
using halcytest::FixtureBytes;
using halcytest::levelLengths;

namespace {

constexpr uint32_t kRgba8888 = 0x12;
constexpr uint32_t kPvrtc4 = 0x19;
constexpr uint64_t kV3Rgba8888 = 0x0808080861626772ull;
constexpr uint64_t kV3Rgb565 = 0x0005060500626772ull;

// Writes a header of 52 bytes, the value in its first field: seven 32-bit fields, 16 filler bytes,
// the four-letter tag and one more field. Height comes before width in the file, the reverse of
// the parameter order. dataLength is written as given, so it may disagree with the payload.
FixtureBytes pvrV2(uint32_t width, uint32_t height, uint32_t code, uint32_t dataLength,
                   const std::vector<unsigned char>& payload) {
  FixtureBytes file;
  file.le32(52).le32(height).le32(width).le32(0).le32(code).le32(dataLength).le32(32).fill(16);
  file.text("PVR!").le32(1).append(payload);
  return file;
}

// This header is also 52 bytes long, and the metadata length is its last field, at offset 48. The
// metadata itself sits between header and payload, filled with 0x4D so that a loader that fails to
// skip it delivers visibly wrong pixels.
FixtureBytes pvrV3(uint32_t flags, uint64_t format, uint32_t width, uint32_t height, uint32_t levels,
                   const std::vector<unsigned char>& payload, uint32_t metadataLength = 0) {
  FixtureBytes file;
  file.le32(0x03525650).le32(flags).le64(format).le32(0).le32(0).le32(height).le32(width);
  file.le32(1).le32(1).le32(1).le32(levels).le32(metadataLength).fill(metadataLength, 0x4D).append(payload);
  return file;
}

// Because 7 is odd, the pattern runs through all 256 byte values before it repeats, so data read
// from a slightly wrong offset won't match.
std::vector<unsigned char> counting(size_t count) {
  std::vector<unsigned char> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  return bytes;
}

// PVRTC words that decode to opaque white everywhere.
std::vector<unsigned char> whitePvrtcWords(size_t count) {
  FixtureBytes words;
  // Each round adds one word of 8 bytes, so 16 words make the 128-byte payload used below.
  for (size_t i = 0; i < count; ++i) words.le32(0xFFFFFFFF).le32(0xFFFF8000);
  return words.bytes;
}

}  // namespace

// Even one pixel takes the room of 2 x 2 pixels, 16 bytes in RGBA8888, while the reported size
// stays 1 x 1. The premultiplied flag comes from the caller here and has to be passed on
// unchanged.
TEST(PvrContainerTest, V2OnePixelLevelTakesTheTwoByTwoMinimum) {
  const auto payload = counting(16);
  const auto file = pvrV2(1, 1, kRgba8888, 16, payload);
  for (bool premultiplied : {false, true}) {
    ContainerImage image;
    ASSERT_TRUE(
        engine::initWithPVRv2Data(image, file.data(), file.size(), TextureCapabilities{}, premultiplied));
    EXPECT_EQ(image.pixelFormat, PixelFormat::RGBA8888);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(levelLengths(image), std::vector<int>{16});
    EXPECT_EQ(image.mipmaps[0].address, image.data);
    EXPECT_EQ(std::memcmp(image.data, payload.data(), 16), 0);
    EXPECT_EQ(image.hasPremultipliedAlpha, premultiplied);
    EXPECT_FALSE(image.unpacked);
  }
}

// The last level has only 4 bytes left, less than the 16-byte minimum of the test above, and is
// accepted with that length. It starts at 64 + 16 = 80.
TEST(PvrContainerTest, V2MipmapChainMayEndInAShortLastLevel) {
  // 4 x 4, 2 x 2 and 1 x 1 pixels of RGBA8888 as files store them.
  const auto file = pvrV2(4, 4, kRgba8888, 84, counting(84));
  ContainerImage image;
  ASSERT_TRUE(engine::initWithPVRv2Data(image, file.data(), file.size(), TextureCapabilities{}, false));
  EXPECT_EQ(levelLengths(image), (std::vector<int>{64, 16, 4}));
  EXPECT_EQ(image.mipmaps[2].address, image.data + 80);
}

// An 8 x 8 level at 4 bits per pixel takes 32 bytes, and each smaller level takes 32 as well
// because of the minimum of 2 x 2 words. The 128 bytes therefore hold four levels, which decode to
// 256, 64, 16 and 4 bytes.
TEST(PvrContainerTest, V2PvrtcIsDecodedPerLevelWithoutDeviceSupport) {
  const auto file = pvrV2(8, 8, kPvrtc4, 128, whitePvrtcWords(16));
  ContainerImage image;
  ASSERT_TRUE(engine::initWithPVRv2Data(image, file.data(), file.size(), TextureCapabilities{}, false));
  EXPECT_EQ(image.pixelFormat, PixelFormat::RGBA8888);
  EXPECT_TRUE(image.unpacked);
  EXPECT_EQ(levelLengths(image), (std::vector<int>{256, 64, 16, 4}));
  EXPECT_EQ(image.data, image.mipmaps[0].address);
  // After decoding, dataLength covers the first level only, so the other levels have to be reached
  // through their own entries.
  EXPECT_EQ(image.dataLength, 256);
  for (int level = 0; level < image.numberOfMipmaps; ++level) {
    for (int i = 0; i < image.mipmaps[level].length; ++i) {
      ASSERT_EQ(image.mipmaps[level].address[i], 255) << "level " << level << " byte " << i;
    }
  }
}

// Device support switches the decoding off, and since no pixel format is available for the
// compressed data, the load fails instead of falling back to decoding.
TEST(PvrContainerTest, V2PvrtcOnADeviceWithPvrtcHasNoUploadableFormat) {
  const auto file = pvrV2(8, 8, kPvrtc4, 128, whitePvrtcWords(16));
  TextureCapabilities caps;
  caps.supportsPVRTC = true;
  ContainerImage image;
  EXPECT_FALSE(engine::initWithPVRv2Data(image, file.data(), file.size(), caps, false));
  EXPECT_EQ(image.data, nullptr);
}

TEST(PvrContainerTest, V2DeviceLimits) {
  struct Case {
    const char* name;
    uint32_t width, height, code;
    bool npot, bgra;
    bool loads;
  };
  // The sizes show that the power-of-two rule looks at each side separately: 4 x 8 passes without
  // NPOT support although it isn't square.
  const Case cases[] = {
      {"non-power-of-two with NPOT", 3, 5, kRgba8888, true, true, true},
      {"non-power-of-two without NPOT", 3, 5, kRgba8888, false, true, false},
      {"power of two without NPOT", 4, 8, kRgba8888, false, true, true},
      {"BGRA8888 with support", 4, 4, 0x1A, true, true, true},
      {"BGRA8888 without support", 4, 4, 0x1A, true, false, false},
      {"unknown pixel type", 4, 4, 0x14, true, true, false},
  };
  for (const auto& c : cases) {
    const auto file =
        pvrV2(c.width, c.height, c.code, c.width * c.height * 4, counting(c.width * c.height * 4));
    TextureCapabilities caps;
    caps.supportsNPOT = c.npot;
    caps.supportsBGRA8888 = c.bgra;
    ContainerImage image;
    EXPECT_EQ(engine::initWithPVRv2Data(image, file.data(), file.size(), caps, false), c.loads) << c.name;
  }
}

// The flag in the file can only switch the property on. With flags 0, whatever the image held
// before the load remains, as the third case shows with true.
TEST(PvrContainerTest, V3FlagsSetPremultipliedOrLeaveItAsItWas) {
  struct Case {
    uint32_t flags;
    bool before, after;
  };
  const Case cases[] = {{2, false, true}, {0, false, false}, {0, true, true}};
  for (const auto& c : cases) {
    const auto file = pvrV3(c.flags, kV3Rgba8888, 2, 2, 1, counting(16));
    ContainerImage image;
    image.hasPremultipliedAlpha = c.before;
    ASSERT_TRUE(engine::initWithPVRv3Data(image, file.data(), file.size(), TextureCapabilities{}));
    EXPECT_EQ(image.hasPremultipliedAlpha, c.after) << "flags " << c.flags;
  }
}

// The first level takes 4 * 2 * 2 = 16 bytes, and the second is raised from 2 x 1 to 2 x 2 pixels,
// which is 8 bytes. This test goes through the general entry point, which has to recognise the
// version itself.
TEST(PvrContainerTest, V3ChannelFormatWithMetadataAndLevels) {
  // 4 x 2 RGB565 then 2 x 1 (stored as the two-block minimum of 2 x 2).
  const auto payload = counting(16 + 8);
  const auto file = pvrV3(0, kV3Rgb565, 4, 2, 2, payload, 12);
  ContainerImage image;
  ASSERT_TRUE(engine::initWithPVRData(image, file.data(), file.size(), TextureCapabilities{}, false));
  EXPECT_EQ(image.pixelFormat, PixelFormat::RGB565);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(levelLengths(image), (std::vector<int>{16, 8}));
  // Plain pixels are kept in one piece, so the length here spans both levels, unlike the decoded
  // case above.
  EXPECT_EQ(image.dataLength, 24);
  EXPECT_EQ(std::memcmp(image.data, payload.data(), payload.size()), 0);
}

TEST(PvrContainerTest, V3Etc1IsDecodedToRgb888WithoutDeviceSupport) {
  FixtureBytes block;
  // With its fourth byte zero, the block holds two separate 4-bit colours, one for each half: 0x12
  // gives red 1 and 2, widened to 17 and 34. Selector 0 in table 0 adds 2, hence 19 on the left
  // and 36 on the right. Green and blue on the left are 51 + 2 = 53 and 85 + 2 = 87.
  block.u8(0x12).u8(0x34).u8(0x56).u8(0).be32(0);
  // 4 x 4 takes the 2 x 2 block minimum: the first block and three more.
  FixtureBytes payload;
  for (int i = 0; i < 4; ++i) payload.append(block.bytes);
  const auto file = pvrV3(0, 6, 4, 4, 1, payload.bytes);
  ContainerImage image;
  ASSERT_TRUE(engine::initWithPVRv3Data(image, file.data(), file.size(), TextureCapabilities{}));
  EXPECT_EQ(image.pixelFormat, PixelFormat::RGB888);
  EXPECT_TRUE(image.unpacked);
  EXPECT_EQ(levelLengths(image), std::vector<int>{48});
  EXPECT_EQ(image.data[0], 19);
  EXPECT_EQ(image.data[1], 53);
  EXPECT_EQ(image.data[2], 87);
  // Fourth pixel of the first row, at three bytes per pixel, which lies in the right half of the
  // block.
  EXPECT_EQ(image.data[3 * 3], 36);
}

// Device support makes no difference for these three format numbers; the loader turns them down
// before any pixels are used.
TEST(PvrContainerTest, V3S3tcNumbersAreRefusedEvenWithS3tc) {
  TextureCapabilities caps;
  caps.supportsS3TC = true;
  for (uint64_t code : {7ull, 9ull, 11ull}) {
    const auto file = pvrV3(0, code, 4, 4, 1, counting(16));
    ContainerImage image;
    EXPECT_FALSE(engine::initWithPVRData(image, file.data(), file.size(), caps, false)) << code;
  }
}

TEST(PvrContainerTest, CraftedAndTruncatedFilesAreRefused) {
  struct Case {
    const char* name;
    FixtureBytes file;
  };
  // Each row breaks one rule. A 4 x 4 level needs 64 bytes, not 32. Seventeen levels of 16 bytes
  // fit the data but exceed the accepted number of levels. The 12 x 8 grid has all its six words,
  // yet three across is refused. For 65536 x 65536, the pixel count is 2^32, which would wrap to 0
  // in 32-bit arithmetic and make the small payload look sufficient.
  const Case cases[] = {
      {"v2 data length beyond the file", pvrV2(2, 2, kRgba8888, 17, counting(16))},
      {"v2 level shorter than its pixels", pvrV2(4, 4, kRgba8888, 32, counting(32))},
      {"v2 walk of seventeen levels", pvrV2(1, 1, kRgba8888, 16 * 17, counting(16 * 17))},
      {"v2 PVRTC level shorter than its grid", pvrV2(8, 8, kPvrtc4, 16, whitePvrtcWords(2))},
      {"v2 no pixel data", pvrV2(2, 2, kRgba8888, 0, {})},
      {"v2 PVRTC grid of three words across", pvrV2(12, 8, kPvrtc4, 48, whitePvrtcWords(6))},
      {"v2 zero width", pvrV2(0, 2, kRgba8888, 16, counting(16))},
      {"v2 width beyond 31 bits", pvrV2(0x80000000u, 1, kRgba8888, 16, counting(16))},
      {"v2 huge size, little data", pvrV2(65536, 65536, kRgba8888, 16, counting(16))},
      {"v3 seventeen levels", pvrV3(0, kV3Rgba8888, 1, 1, 17, counting(16 * 17))},
      {"v3 no levels", pvrV3(0, kV3Rgba8888, 2, 2, 0, counting(16))},
      {"v3 fewer levels than declared", pvrV3(0, kV3Rgba8888, 4, 4, 3, counting(64))},
      {"v3 ETC1 blocks missing", pvrV3(0, 6, 16, 16, 1, counting(8))},
      {"v3 PVRTC2 grid missing", pvrV3(0, 0, 16, 16, 1, whitePvrtcWords(3))},
  };
  for (const auto& c : cases) {
    ContainerImage image;
    EXPECT_FALSE(engine::initWithPVRData(image, c.file.data(), c.file.size(), TextureCapabilities{}, false))
        << c.name;
    // A refusal must leave nothing half filled, even where the first level was readable, as in the
    // row that declares three levels and stores one.
    EXPECT_EQ(image.data, nullptr) << c.name;
    EXPECT_EQ(image.numberOfMipmaps, 0) << c.name;
  }
  // Metadata that claims more than the file holds.
  auto file = pvrV3(0, kV3Rgba8888, 2, 2, 1, counting(16));
  // Overwrites the low byte of the metadata length, making it 200 in a file of 68 bytes, so the
  // pixel data would start beyond the end.
  file.bytes[48] = 200;
  ContainerImage image;
  EXPECT_FALSE(engine::initWithPVRv3Data(image, file.data(), file.size(), TextureCapabilities{}));
  // A header cut short.
  const auto whole = pvrV2(1, 1, kRgba8888, 16, counting(16));
  // The file itself is valid, but the length passed in is one byte short of the 52-byte header.
  EXPECT_FALSE(engine::initWithPVRData(image, whole.data(), 51, TextureCapabilities{}, false));
}
