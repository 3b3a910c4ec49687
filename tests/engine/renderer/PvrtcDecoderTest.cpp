#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/renderer/PvrtcDecoder.h"
#include "tests/engine/renderer/FixtureBytes.h"

using halcytest::FixtureBytes;

namespace {

using Rgba = std::array<int, 4>;

// Colour word: A opaque black (bit 15), B opaque in 5:5:5 (bit 31), and the
// modulation-mode flag in bit 0.
uint32_t opaqueColours(uint32_t r, uint32_t g, uint32_t b, bool punchThroughMode = false) {
  return 0x80000000u | (r << 26) | (g << 21) | (b << 16) | 0x8000u | (punchThroughMode ? 1u : 0u);
}

// A grid of identical words.
FixtureBytes uniformWords(size_t count, uint32_t modulation, uint32_t colour) {
  FixtureBytes words;
  for (size_t i = 0; i < count; ++i) words.le32(modulation).le32(colour);
  return words;
}

std::vector<unsigned char> decode(const FixtureBytes& words, uint32_t width, uint32_t height, bool twoBit) {
  std::vector<unsigned char> out(width * height * 4, 0xCD);
  engine::pvrtcDecompress(words.data(), width, height, out.data(), twoBit);
  return out;
}

Rgba pixelAt(const std::vector<unsigned char>& pixels, uint32_t width, uint32_t x, uint32_t y) {
  const unsigned char* p = pixels.data() + (y * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(PvrtcDecoderTest, FourBitModulationWeightsBetweenTheTwoColours) {
  struct Case {
    uint32_t modulation;  // the same 2-bit value for all 16 pixels
    bool punchThroughMode;
    Rgba expected;
  };
  const Case cases[] = {
      {0x00000000, false, {0, 0, 0, 255}},        // all A
      {0xFFFFFFFF, false, {255, 255, 255, 255}},  // all B
      {0x55555555, false, {95, 95, 95, 255}},     // 3/8 of the way
      {0xAAAAAAAA, false, {159, 159, 159, 255}},  // 5/8
      {0x55555555, true, {127, 127, 127, 255}},   // half
      {0xAAAAAAAA, true, {127, 127, 127, 0}},     // half, punched through
  };
  for (const auto& c : cases) {
    const auto words = uniformWords(4, c.modulation, opaqueColours(31, 31, 31, c.punchThroughMode));
    const auto out = decode(words, 8, 8, false);
    for (uint32_t i = 0; i < 64; ++i) {
      ASSERT_EQ(pixelAt(out, 8, i % 8, i / 8), c.expected) << "modulation " << c.modulation << " pixel " << i;
    }
  }
}

TEST(PvrtcDecoderTest, TransparentColoursWidenTheirAlpha) {
  // A: alpha 7 of 7 (bits 12-14), red 15 of 15; B: alpha 0, blue 15.
  const uint32_t colour = (0x7u << 12) | (0xFu << 8) | (0xFu << 16);
  const auto zeros = decode(uniformWords(4, 0, colour), 8, 8, false);
  EXPECT_EQ(pixelAt(zeros, 8, 3, 3), (Rgba{255, 0, 0, 238}));
  const auto ones = decode(uniformWords(4, 0xFFFFFFFF, colour), 8, 8, false);
  EXPECT_EQ(pixelAt(ones, 8, 3, 3), (Rgba{0, 0, 255, 0}));
}

TEST(PvrtcDecoderTest, WordsAreReadInMortonOrder) {
  // 16 x 8 pixels: a 4 x 2 grid of words, each with its own colour B. The
  // centre pixel of each word's area takes that word's colour alone.
  const uint32_t wordsX = 4;
  const uint32_t wordsY = 2;
  std::vector<uint32_t> colours(wordsX * wordsY);
  for (uint32_t y = 0; y < wordsY; ++y) {
    for (uint32_t x = 0; x < wordsX; ++x) {
      // Morton index in a 4 x 2 grid: y in bit 0, x's low bit in bit 1, the
      // rest of x above.
      const uint32_t index = ((x >> 1) << 2) | ((x & 1) << 1) | y;
      colours[index] = opaqueColours(x * 8, y * 16, 4);
    }
  }
  FixtureBytes words;
  for (uint32_t c : colours) words.le32(0xFFFFFFFF).le32(c);
  const auto out = decode(words, 16, 8, false);
  for (uint32_t y = 0; y < wordsY; ++y) {
    for (uint32_t x = 0; x < wordsX; ++x) {
      const int r = static_cast<int>(x * 8);
      const int g = static_cast<int>(y * 16);
      const Rgba expected = {r * 8 + r / 4, g * 8 + g / 4, 4 * 8 + 1, 255};
      EXPECT_EQ(pixelAt(out, 16, x * 4 + 2, y * 4 + 2), expected) << "word " << x << "," << y;
    }
  }
}

TEST(PvrtcDecoderTest, TwoBitDirectModeIsOneBitPerPixel) {
  // Pixel (x, y) of each 8 x 4 word takes bit y * 8 + x: set for x >= 4.
  const auto words = uniformWords(4, 0xF0F0F0F0, opaqueColours(31, 31, 31));
  const auto out = decode(words, 16, 8, true);
  // Colours are interpolated between word centres, but each pixel keeps its
  // own word's modulation bit.
  EXPECT_EQ(pixelAt(out, 16, 0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 16, 4, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(out, 16, 8, 5), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 16, 15, 7), (Rgba{255, 255, 255, 255}));
}

TEST(PvrtcDecoderTest, TwoBitInterpolatedModeAveragesNeighbours) {
  // Stored pixels (checkerboard) all take value 3 (weight 8) and the
  // interpolated ones average them; the first value's low bit clear selects
  // interpolation from all four neighbours.
  const auto words = uniformWords(4, 0xFFFFFFFE, opaqueColours(31, 31, 31, true));
  const auto out = decode(words, 16, 8, true);
  for (uint32_t i = 0; i < 16 * 8; ++i) {
    ASSERT_EQ(pixelAt(out, 16, i % 16, i / 16), (Rgba{255, 255, 255, 255})) << "pixel " << i;
  }
}

TEST(PvrtcDecoderTest, OnePixelImageReadsTheMinimumGridAndWritesOnePixel) {
  EXPECT_EQ(engine::pvrtcCompressedSize(1, 1, false), 32u);
  EXPECT_EQ(engine::pvrtcCompressedSize(1, 1, true), 32u);
  EXPECT_EQ(engine::pvrtcCompressedSize(32, 16, true), 4u * 4u * 8u);
  const auto words = uniformWords(4, 0xFFFFFFFF, opaqueColours(31, 0, 0));
  std::vector<unsigned char> out(4 + 8, 0xCD);
  engine::pvrtcDecompress(words.data(), 1, 1, out.data(), false);
  EXPECT_EQ(pixelAt(out, 1, 0, 0), (Rgba{255, 0, 0, 255}));
  for (size_t i = 4; i < out.size(); ++i) EXPECT_EQ(out[i], 0xCD);
}

TEST(PvrtcDecoderTest, GridsWithoutMortonOrderAreNotDecoded) {
  // 12 x 8 pixels at 4 bpp is a 3 x 2 grid: no Morton order exists for it.
  EXPECT_FALSE(engine::pvrtcGridIsValid(12, 8, false));
  EXPECT_TRUE(engine::pvrtcGridIsValid(16, 8, false));
  EXPECT_TRUE(engine::pvrtcGridIsValid(3, 3, true));
  const auto words = uniformWords(6, 0xFFFFFFFF, opaqueColours(31, 31, 31));
  const auto out = decode(words, 12, 8, false);
  EXPECT_EQ(out, std::vector<unsigned char>(12 * 8 * 4, 0xCD));
}
