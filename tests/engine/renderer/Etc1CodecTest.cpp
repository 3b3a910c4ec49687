/*
 * Checks ETC1 block decoding, whole-image decoding and encoding against values worked out by hand.
 * The hand-made blocks are eight bytes: three colour bytes, a control byte, then 32 bits of pixel
 * indices, most significant byte first. Tests of a single block read one pixel through
 * decodedPixel(), while the image tests cover clipping, row strides, pixel sizes and return codes.
 * The encoder's exact output is left open: the last test only bounds the error after encoding and
 * decoding again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/renderer/Etc1Codec.h"
#include "tests/engine/renderer/FixtureBytes.h"

using halcytest::FixtureBytes;

namespace {

using Rgb = std::array<int, 3>;

// Decodes the whole block on each call and picks one pixel out of it. The 48 bytes are 4 x 4
// pixels of three bytes in row order, so pixel (1, 3) starts at (3 * 4 + 1) * 3 = 39.
Rgb decodedPixel(const unsigned char* block, int x, int y) {
  unsigned char out[48];
  engine::etc1_decode_block(block, out);
  const unsigned char* p = out + (y * 4 + x) * 3;
  return {p[0], p[1], p[2]};
}

// Control byte: codewords of both halves, differential and flip flags.
uint32_t control(int codeword1, int codeword2, bool differential, bool flip) {
  // Each codeword has three bits and must be 0 to 7; a larger codeword2 would spill into the bits
  // of codeword1.
  return static_cast<uint32_t>((codeword1 << 5) | (codeword2 << 2) | (differential ? 2 : 0) | (flip ? 1 : 0));
}

}  // namespace

TEST(Etc1CodecTest, IndividualModeSplitsNibblesBetweenHalves) {
  FixtureBytes block;
  block.u8(0x12).u8(0x34).u8(0x56).u8(control(0, 0, false, false)).be32(0);
  // Index 0 of codeword 0 adds 2 to the nibble widened by x 17.
  EXPECT_EQ(decodedPixel(block.data(), 0, 0), (Rgb{19, 53, 87}));
  EXPECT_EQ(decodedPixel(block.data(), 1, 3), (Rgb{19, 53, 87}));
  // Columns 2 and 3 take the low nibbles: 0x12 gives 2 * 17 + 2 = 36.
  EXPECT_EQ(decodedPixel(block.data(), 2, 0), (Rgb{36, 70, 104}));
  EXPECT_EQ(decodedPixel(block.data(), 3, 3), (Rgb{36, 70, 104}));
}

TEST(Etc1CodecTest, FlipMakesTopAndBottomHalves) {
  FixtureBytes block;
  block.u8(0x12).u8(0x34).u8(0x56).u8(control(0, 0, false, true)).be32(0);
  // With the flip bit the row alone decides: row 1 is in the first half even at x = 3, and row 2
  // in the second even at x = 0.
  EXPECT_EQ(decodedPixel(block.data(), 3, 1), (Rgb{19, 53, 87}));
  EXPECT_EQ(decodedPixel(block.data(), 0, 2), (Rgb{36, 70, 104}));
}

TEST(Etc1CodecTest, DifferentialModeAddsWrappedDelta) {
  FixtureBytes block;
  // Red: 10 then 10 + 1; green: 2 then 2 - 4 wrapping to 30; blue: 31 + 0.
  block.u8((10 << 3) | 1).u8((2 << 3) | 4).u8(31 << 3).u8(control(0, 0, true, false)).be32(0);
  // A five-bit base is widened by repeating its top bits before the modifier 2 is added: 10
  // becomes 82 and then 84, while 31 becomes 255 and is clamped there.
  EXPECT_EQ(decodedPixel(block.data(), 0, 0), (Rgb{84, 18, 255}));
  EXPECT_EQ(decodedPixel(block.data(), 3, 0), (Rgb{92, 249, 255}));
}

TEST(Etc1CodecTest, PixelIndicesPickModifiersAndClamp) {
  struct Case {
    int x, y;
    // Pixels are numbered down the columns, so pixel (x, y) has its low bit at x * 4 + y and its
    // high bit 16 places above. Pixel (2, 3) owns bits 11 and 27.
    uint32_t indices;  // high 16 bits most significant, low 16 least
    int codeword;
    int expected;  // base 0x88 -> 136 plus the modifier, clamped
  };
  const Case cases[] = {
      {1, 0, 1u << 4, 0, 144},                  // value 1: +8
      {0, 1, 1u << (1 + 16), 0, 134},           // value 2: -2
      {2, 3, (3u << 11) | (1u << 27), 0, 128},  // value 3: -8 at bit 11
      {0, 0, 1u << 0, 7, 255},                  // +183 clamps to 255
      {0, 0, 3u << 16 | 1u, 7, 0},              // -183 clamps to 0
  };
  for (const auto& c : cases) {
    FixtureBytes block;
    // Both halves get the same colour and codeword, so the expected value depends on the index
    // bits and not on the half the pixel lies in.
    block.u8(0x88).u8(0x88).u8(0x88).u8(control(c.codeword, c.codeword, false, false)).be32(c.indices);
    EXPECT_EQ(decodedPixel(block.data(), c.x, c.y)[0], c.expected) << "pixel " << c.x << "," << c.y;
  }
}

TEST(Etc1CodecTest, ImageIsClippedToItsSizeAndStride) {
  FixtureBytes blocks;
  blocks.u8(0x11).u8(0x11).u8(0x11).u8(0).be32(0);  // 19 everywhere
  blocks.u8(0xAA).u8(0xAA).u8(0xAA).u8(0).be32(0);  // 172 everywhere
  const uint32_t stride = 5 * 3 + 2;                // two padding bytes a row
  // The fourth row lies outside the 5 x 3 image, and the 0xEE filling shows if it or the row
  // padding is written.
  std::vector<unsigned char> out(stride * 4, 0xEE);
  ASSERT_EQ(engine::etc1_decode_image(blocks.data(), out.data(), 5, 3, 3, stride), 0);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < stride; ++x) {
      const unsigned char byte = out[y * stride + x];
      if (y >= 3 || x >= 15) {
        EXPECT_EQ(byte, 0xEE) << "outside at " << x << "," << y;
      } else {
        // Bytes 0 to 11 are the four pixels of the first block; 12 to 14 are the single column
        // used from the second.
        EXPECT_EQ(byte, x < 12 ? 19 : 172) << "at " << x << "," << y;
      }
    }
  }
}

TEST(Etc1CodecTest, SixteenBitOutputPacksRgb565LittleEndian) {
  FixtureBytes block;
  block.u8(0xF0).u8(0x00).u8(0x00).u8(0).be32(0);  // (255, 2, 2) on the left
  unsigned char out[4 * 4 * 2] = {};
  ASSERT_EQ(engine::etc1_decode_image(block.data(), out, 4, 4, 2, 8), 0);
  // Reduced to 5, 6 and 5 bits, (255, 2, 2) becomes (31, 0, 0), which is 0xF800 and is stored low
  // byte first.
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0xF8);
}

TEST(Etc1CodecTest, OtherPixelSizesAreRefused) {
  unsigned char block[8] = {};
  unsigned char out[64] = {};
  EXPECT_EQ(engine::etc1_decode_image(block, out, 4, 4, 4, 16), -1);
  EXPECT_EQ(engine::etc1_encode_image(out, 4, 4, 1, 4, block), -1);
}

TEST(Etc1CodecTest, EncodedSizeRoundsUpToWholeBlocks) {
  // 5 x 3 is padded to 8 x 4 pixels, which takes two blocks of eight bytes.
  EXPECT_EQ(engine::etc1_get_encoded_data_size(5, 3), 16u);
  EXPECT_EQ(engine::etc1_get_encoded_data_size(8, 8), 32u);
  EXPECT_EQ(engine::etc1_get_encoded_data_size(0, 0), 0u);
}

TEST(Etc1CodecTest, EncodeThenDecodeComesBackClose) {
  struct Case {
    uint32_t width, height;
    const char* name;
  };
  const Case cases[] = {{4, 4, "one block"}, {5, 3, "edge blocks"}, {8, 8, "four blocks"}};
  for (const auto& c : cases) {
    // Left part reddish, right part bluish, so the halves differ.
    std::vector<unsigned char> pixels(c.width * c.height * 3);
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        unsigned char* p = &pixels[(y * c.width + x) * 3];
        // The colour changes where an unflipped block is split, so each half of a block can hold a
        // single colour.
        const bool left = (x % 4) < 2;
        p[0] = left ? 200 : 40;
        p[1] = 100;
        p[2] = left ? 30 : 220;
      }
    }
    std::vector<unsigned char> encoded(engine::etc1_get_encoded_data_size(c.width, c.height));
    ASSERT_EQ(engine::etc1_encode_image(pixels.data(), c.width, c.height, 3, c.width * 3, encoded.data()), 0);
    std::vector<unsigned char> decoded(pixels.size());
    ASSERT_EQ(engine::etc1_decode_image(encoded.data(), decoded.data(), c.width, c.height, 3, c.width * 3),
              0);
    for (size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_LE(std::abs(pixels[i] - decoded[i]), 12) << c.name << " byte " << i;
    }
  }
}
