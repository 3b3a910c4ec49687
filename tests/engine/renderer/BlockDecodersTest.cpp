/*
 * Decodes hand-made S3TC and ATC blocks and compares the pixels with worked-out values. Each block
 * is written field by field in little-endian order, decoded into a pre-filled buffer and read back
 * pixel by pixel. Colour palettes, explicit and interpolated alpha, and images that are not whole
 * blocks are covered. The expected numbers include the decoders' rounding, so a change to more
 * exact arithmetic would fail here.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/renderer/AtitcDecoder.h"
#include "engine/renderer/BlockDecoding.h"
#include "engine/renderer/S3tcDecoder.h"
#include "tests/engine/renderer/FixtureBytes.h"

using halcytest::FixtureBytes;

namespace {

using Rgba = std::array<int, 4>;

Rgba pixelAt(const std::vector<unsigned char>& pixels, int width, int x, int y) {
  // Rows are packed without padding, at 4 bytes a pixel: in a 6-wide image, pixel (3, 3) starts at
  // (3 * 6 + 3) * 4 = 84.
  const unsigned char* p = pixels.data() + (y * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A 4 x 4 image of one block; returns its 16 pixels.
std::vector<unsigned char> decodeS3tc(const FixtureBytes& block, engine::S3TCDecodeFlag mode) {
  // The buffer is pre-filled with 0xAB, so a pixel the decoder skips does not pass for black or
  // transparent.
  std::vector<unsigned char> out(64, 0xAB);
  engine::s3tc_decode(block.data(), out.data(), 4, 4, mode);
  return out;
}

std::vector<unsigned char> decodeAtc(const FixtureBytes& block, engine::ATITCDecodeFlag mode) {
  std::vector<unsigned char> out(64, 0xAB);
  engine::atitc_decode(block.data(), out.data(), 4, 4, mode);
  return out;
}

// Pixel i takes palette index i % 4.
constexpr uint32_t kIndicesCycling = 0xE4E4E4E4;

}  // namespace

TEST(S3tcDecoderTest, Dxt1FourColourPaletteInterpolatesInThirds) {
  FixtureBytes block;
  // The first endpoint is the larger number, which selects the four-colour form. Each index byte
  // E4 is 11 10 01 00 in binary and is read from the low bits, giving 0, 1, 2, 3 along a row.
  block.le16(0xF800).le16(0x001F).le32(kIndicesCycling);  // red, blue
  const auto out = decodeS3tc(block, engine::S3TCDecodeFlag::DXT1);
  // The thirds come out as 81 and 162, slightly under 248 / 3 = 82.7 and 165.3.
  const Rgba expected[4] = {{248, 0, 0, 255}, {0, 0, 248, 255}, {162, 0, 81, 255}, {81, 0, 162, 255}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(pixelAt(out, 4, i % 4, i / 4), expected[i % 4]) << "pixel " << i;
  }
}

TEST(S3tcDecoderTest, Dxt1EqualEndpointsGiveThreeOpaqueColoursAndTransparentBlack) {
  FixtureBytes block;
  // Green 63 widens to 255; red 31 to 248.
  block.le16(0xFFE0).le16(0xFFE0).le32(kIndicesCycling);
  const auto out = decodeS3tc(block, engine::S3TCDecodeFlag::DXT1);
  const Rgba opaque = {248, 255, 0, 255};
  EXPECT_EQ(pixelAt(out, 4, 0, 0), opaque);
  EXPECT_EQ(pixelAt(out, 4, 1, 0), opaque);
  EXPECT_EQ(pixelAt(out, 4, 2, 0), opaque);
  EXPECT_EQ(pixelAt(out, 4, 3, 0), (Rgba{0, 0, 0, 0}));
}

TEST(S3tcDecoderTest, Dxt3AlphaIsFourBitsPerPixelTimesSeventeen) {
  FixtureBytes block;
  // The lowest four bits belong to pixel 0, so pixel i holds the number i, and 15 * 17 = 255
  // reaches full opacity.
  block.le64(0xFEDCBA9876543210ull).le16(0xFFFF).le16(0xFFFF).le32(0);
  const auto out = decodeS3tc(block, engine::S3TCDecodeFlag::DXT3);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(pixelAt(out, 4, i % 4, i / 4)[3], i * 17) << "pixel " << i;
    EXPECT_EQ(pixelAt(out, 4, i % 4, i / 4)[0], 248);
  }
}

TEST(S3tcDecoderTest, Dxt5UsesFourColourPaletteEvenWhenEndpointsAreOrderedLow) {
  FixtureBytes block;
  // Both alpha endpoints are 255 and all alpha indices 0, so alpha is opaque. The first colour is
  // the smaller number, the order that would give DXT1 its three-colour form.
  block.u8(255).u8(255).fill(6).le16(0x001F).le16(0xF800).le32(0xFFFFFFFF);
  const auto out = decodeS3tc(block, engine::S3TCDecodeFlag::DXT5);
  // Index 3 is (c0 + 2 c1) / 3, not transparent black as DXT1 would give.
  EXPECT_EQ(pixelAt(out, 4, 0, 0), (Rgba{162, 0, 81, 255}));
}

TEST(BlockAlphaTest, InterpolatedAlphaTables) {
  // The order of the endpoints picks the form, and equal ones take the eight-value form. For 70
  // and 7 the step is 63 / 7 = 9, giving 61, 52 and so on; for 10 and 60 it is 50 / 5 = 10.
  struct Case {
    unsigned a0, a1;
    std::array<int, 8> table;
  };
  const Case cases[] = {
      // Eight-value form: a0 >= a1, sevenths rounded down.
      {255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
      {100, 100, {100, 100, 100, 100, 100, 100, 100, 100}},
      {70, 7, {70, 7, 61, 52, 43, 34, 25, 16}},
      // Six-value form: fifths, then 0 and 255.
      {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
      {10, 60, {10, 60, 20, 30, 40, 50, 0, 255}},
  };
  for (const auto& c : cases) {
    unsigned char table[8];
    engine::blocks::interpolatedAlphaTable(c.a0, c.a1, table);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(table[i], c.table[i]) << "a0 " << c.a0 << " a1 " << c.a1 << " index " << i;
    }
  }
}

TEST(BlockAlphaTest, InterpolatedAlphaIndicesAreThreeBitsLeastSignificantFirst) {
  // Index 7 means 36 for endpoints 255 and 0 but 255 when they are swapped.
  struct Case {
    unsigned a0, a1, index;
    int alpha;
  };
  const Case cases[] = {{255, 0, 7, 36}, {255, 0, 2, 218}, {0, 255, 7, 255}, {0, 255, 6, 0}};
  for (const auto& c : cases) {
    // Pixel 0 takes index c.index, pixel 15 takes 1 (a1).
    const uint64_t indices = static_cast<uint64_t>(c.index) | (1ull << 45);
    FixtureBytes block;
    block.u8(c.a0).u8(c.a1);
    // Writes the 48 index bits low byte first. Pixel 15 starts at bit 15 * 3 = 45, and the pixels
    // between hold index 0.
    for (int i = 0; i < 6; ++i) block.u8(static_cast<uint32_t>(indices >> (8 * i)));
    unsigned char alpha[16];
    engine::blocks::decodeInterpolatedAlpha(block.data(), alpha);
    EXPECT_EQ(alpha[0], c.alpha) << "index " << c.index;
    EXPECT_EQ(alpha[15], c.a1);
    EXPECT_EQ(alpha[7], c.a0);
  }
}

TEST(S3tcDecoderTest, OnlyWholeBlocksAreWritten) {
  FixtureBytes blocks;
  for (int i = 0; i < 4; ++i) blocks.le16(0xFFFF).le16(0xFFFF).le32(0);
  // 2 x 2: nothing at all.
  std::vector<unsigned char> tiny(16, 0x11);
  // Block counts round down, so a side of 2 has no blocks.
  engine::s3tc_decode(blocks.data(), tiny.data(), 2, 2, engine::S3TCDecodeFlag::DXT1);
  EXPECT_EQ(tiny, std::vector<unsigned char>(16, 0x11));
  // 6 x 4: one whole block; columns 4 and 5 stay as they were.
  std::vector<unsigned char> wide(6 * 4 * 4, 0x11);
  // The decoder must step by the full width of 6 pixels between rows, although it fills only the
  // first 4 of each.
  engine::s3tc_decode(blocks.data(), wide.data(), 6, 4, engine::S3TCDecodeFlag::DXT1);
  EXPECT_EQ(pixelAt(wide, 6, 3, 3), (Rgba{248, 255, 248, 255}));
  EXPECT_EQ(pixelAt(wide, 6, 4, 0), (Rgba{0x11, 0x11, 0x11, 0x11}));
  // 8 x 8: four blocks in raster order.
  std::vector<unsigned char> square(8 * 8 * 4, 0);
  FixtureBytes four;
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  // Equal endpoints with all indices 0 make each block one solid colour, so the corners show where
  // each block landed.
  for (uint16_t c : colours) four.le16(c).le16(c).le32(0);
  engine::s3tc_decode(four.data(), square.data(), 8, 8, engine::S3TCDecodeFlag::DXT1);
  EXPECT_EQ(pixelAt(square, 8, 0, 0), (Rgba{248, 0, 0, 255}));
  EXPECT_EQ(pixelAt(square, 8, 7, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(square, 8, 0, 7), (Rgba{0, 0, 248, 255}));
  EXPECT_EQ(pixelAt(square, 8, 7, 7), (Rgba{248, 255, 248, 255}));
}

TEST(AtitcDecoderTest, ModeClearInterpolatesBetweenEndpoints) {
  FixtureBytes block;
  // c0: low field 31 (whose top bit also counts as the middle field's low
  // bit); c1: high field 31 only.
  block.le16(0x001F).le16(0xF800).le32(kIndicesCycling);
  const auto out = decodeAtc(block, engine::ATITCDecodeFlag::ATC_RGB);
  // The ATC palette runs in order from c0 to c1, so index 1 is two thirds c0; in DXT1 index 1 is
  // the second endpoint itself.
  const Rgba expected[4] = {{248, 4, 0, 255}, {162, 2, 81, 255}, {81, 1, 162, 255}, {0, 0, 248, 255}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pixelAt(out, 4, i, 0), expected[i]) << "index " << i;
  }
}

TEST(AtitcDecoderTest, ModeSetStartsWithTransparentBlack) {
  FixtureBytes block;
  // c0 = mode bit with fields 16 (low) and 16 (high); c1 = 8 in its low field.
  block.le16(0x8000 | (16 << 10) | 16).le16(8).le32(kIndicesCycling);
  const auto rgb = decodeAtc(block, engine::ATITCDecodeFlag::ATC_RGB);
  // Index 0 is transparent black in this mode even though the block is decoded as RGB.
  EXPECT_EQ(pixelAt(rgb, 4, 0, 0), (Rgba{0, 0, 0, 0}));
  // c0 - c1 / 4 per channel: 128 - 16 in the low field, 128 - 0 in the high.
  EXPECT_EQ(pixelAt(rgb, 4, 1, 0), (Rgba{112, 4, 128, 255}));
  // Indices 2 and 3 are the endpoints themselves, c0 and then c1. The 4 in the middle channel
  // comes from bit 4, which the low and middle fields share.
  EXPECT_EQ(pixelAt(rgb, 4, 2, 0), (Rgba{128, 4, 128, 255}));
  EXPECT_EQ(pixelAt(rgb, 4, 3, 0), (Rgba{64, 0, 0, 255}));
}

TEST(AtitcDecoderTest, FirstEndpointMiddleFieldIsReadFromBitsFourToNine) {
  FixtureBytes block;
  // Bit 4 also counts as 16 in the low field, which gives the 128 in the first channel.
  block.le16(0x03F0).le16(0).le32(0);  // bits 4-9 all set
  const auto out = decodeAtc(block, engine::ATITCDecodeFlag::ATC_RGB);
  EXPECT_EQ(pixelAt(out, 4, 0, 0), (Rgba{128, 255, 0, 255}));
}

TEST(AtitcDecoderTest, AlphaModesReadTheAlphaBlock) {
  FixtureBytes explicitAlpha;
  explicitAlpha.le64(0xFEDCBA9876543210ull).le16(0).le16(0).le32(0);
  const auto a = decodeAtc(explicitAlpha, engine::ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
  EXPECT_EQ(pixelAt(a, 4, 3, 3)[3], 255);
  EXPECT_EQ(pixelAt(a, 4, 1, 0)[3], 17);
  FixtureBytes interpolated;
  // The six index bytes hold only the number 7, so pixel 0 has index 7, which is 36, and the
  // others have index 0, which is 255.
  interpolated.u8(255).u8(0).le32(0x7).le16(0).le16(0).le16(0).le32(0);
  const auto b = decodeAtc(interpolated, engine::ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
  EXPECT_EQ(pixelAt(b, 4, 0, 0)[3], 36);
  EXPECT_EQ(pixelAt(b, 4, 1, 0)[3], 255);
}
