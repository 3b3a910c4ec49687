/*
 * Drives the pixel format converter with small hand-computed byte sequences and compares the
 * output byte for byte. Nearly every check goes through convert(), which calls the dispatcher,
 * copies the output into a vector and records whether the converter handed back the input pointer.
 * That flag separates three outcomes: a real conversion gives a new buffer and the target format,
 * a renaming gives the input buffer and the target format, and an unsupported pair gives the input
 * buffer and the source format. The table of cases covers the first outcome, and the single tests
 * below it cover the other two, rounding, leftover bytes and the direct per-pair calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/renderer/backend/PixelFormatUtils.h"

namespace {

using engine::backend::PixelFormat;
namespace pfu = engine::backend::PixelFormatUtils;
using Bytes = std::vector<unsigned char>;

// Runs the dispatcher and hands back the bytes it produced; frees what it made.
struct Converted {
  PixelFormat format;
  Bytes bytes;
  bool sameBuffer;
};

// Takes the input by reference and compares pointers before returning, because the input may be a
// temporary that dies with the calling expression. The result holds its own copy of the bytes, so
// it stays usable afterwards.
Converted convert(const Bytes& input, PixelFormat from, PixelFormat to) {
  unsigned char* out = nullptr;
  size_t outLen = 0;
  const PixelFormat format = pfu::convertDataToFormat(input.data(), input.size(), from, to, &out, &outLen);
  // The bytes are copied and the pointers compared here, before the buffer is released on the next
  // line.
  Converted result{format, Bytes(out, out + outLen), out == input.data()};
  // When the converter returned the input pointer, that memory belongs to the vector, and freeing
  // it would corrupt the heap. Otherwise the buffer is released with free, so the converter has to
  // allocate with malloc or a relative of it.
  if (out != input.data() && outLen != 0) std::free(out);
  return result;
}

// Splits a 16-bit pixel with the low byte first, so 0xC638 becomes {0x38, 0xC6}. The packed
// expectations in the table therefore assume little-endian storage.
Bytes word(uint16_t v) { return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)}; }

// One row of the table. The name becomes the suffix of the generated test, so it has to be unique
// and may hold only letters, digits and underscores.
struct Case {
  const char* name;
  PixelFormat from;
  PixelFormat to;
  Bytes input;
  Bytes expected;
};

class ConversionTable : public ::testing::TestWithParam<Case> {};

// Expects a fresh buffer as well as the right bytes, so a pair that is only a renaming would fail
// here and belongs in RenamingsHandBackTheInputItself.
TEST_P(ConversionTable, ConvertsBitForBit) {
  const Case& c = GetParam();
  const Converted result = convert(c.input, c.from, c.to);
  EXPECT_EQ(result.format, c.to);
  EXPECT_FALSE(result.sameBuffer);
  EXPECT_EQ(result.bytes, c.expected);
}

// Pixels chosen so every channel's truncation and rounding shows.
const Bytes kRgba = {200, 100, 50, 128, 255, 255, 255, 255, 7, 3, 7, 127};
// The three pixels of kRgba without their alpha bytes. It serves both as the expected output of
// Rgba_Rgb888 and as the input of the RGB888 rows, so changing a pixel in one array means changing
// the other and the expected values. For the first pixel, 200 >> 3 = 25, 100 >> 2 = 25 (or 100 >>
// 3 = 12 with five green bits) and 50 >> 3 = 6.
const Bytes kRgb = {200, 100, 50, 255, 255, 255, 7, 3, 7};

// Joins the pieces in order, so that a row can list one word() for each expected 16-bit pixel.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// L = (299 R + 587 G + 114 B + 500) / 1000: (200,100,50) -> 124, white -> 255, (7,3,7) -> 5.
const Case kCases[] = {
    {"Rgba_Rgb888", PixelFormat::RGBA8888, PixelFormat::RGB888, kRgba, kRgb},
    {"Rgba_Rgb565", PixelFormat::RGBA8888, PixelFormat::RGB565, kRgba,
     cat({word((25 << 11) | (25 << 5) | 6), word(0xFFFF), word(0x0000)})},
    {"Rgba_A8", PixelFormat::RGBA8888, PixelFormat::A8, kRgba, {128, 255, 127}},
    {"Rgba_I8", PixelFormat::RGBA8888, PixelFormat::I8, kRgba, {124, 255, 5}},
    {"Rgba_AI88", PixelFormat::RGBA8888, PixelFormat::AI88, kRgba, {124, 128, 255, 255, 5, 127}},
    {"Rgba_Rgba4444", PixelFormat::RGBA8888, PixelFormat::RGBA4444, kRgba,
     cat({word(0xC638), word(0xFFFF), word(0x0007)})},
    {"Rgba_Rgb5A1", PixelFormat::RGBA8888, PixelFormat::RGB5A1, kRgba,
     cat({word((25 << 11) | (12 << 6) | (6 << 1) | 1), word(0xFFFF), word(0x0000)})},
    {"Rgba_MtlRgb565", PixelFormat::RGBA8888, PixelFormat::MTL_RGB565, kRgba,
     cat({word((25 << 11) | (25 << 5) | 6), word(0xFFFF), word(0x0000)})},
    {"Rgba_MtlBgr5A1", PixelFormat::RGBA8888, PixelFormat::MTL_BGR5A1, kRgba,
     cat({word(0x8000 | (25 << 10) | (12 << 5) | 6), word(0xFFFF), word(0x0000)})},
    {"Rgba_MtlAbgr4", PixelFormat::RGBA8888, PixelFormat::MTL_ABGR4, kRgba,
     cat({word(0xC638), word(0xFFFF), word(0x0007)})},
    {"Rgb_Rgba",
     PixelFormat::RGB888,
     PixelFormat::RGBA8888,
     kRgb,
     {200, 100, 50, 255, 255, 255, 255, 255, 7, 3, 7, 255}},
    {"Rgb_A8IsLuminance", PixelFormat::RGB888, PixelFormat::A8, kRgb, {124, 255, 5}},
    {"Rgb_I8", PixelFormat::RGB888, PixelFormat::I8, kRgb, {124, 255, 5}},
    {"Rgb_AI88", PixelFormat::RGB888, PixelFormat::AI88, kRgb, {124, 255, 255, 255, 5, 255}},
    {"Rgb_Rgba4444", PixelFormat::RGB888, PixelFormat::RGBA4444, kRgb,
     cat({word(0xC63F), word(0xFFFF), word(0x000F)})},
    {"Rgb_Rgb5A1", PixelFormat::RGB888, PixelFormat::RGB5A1, kRgb,
     cat({word((25 << 11) | (12 << 6) | (6 << 1) | 1), word(0xFFFF), word(0x0001)})},
    {"Rgb_MtlBgr5A1", PixelFormat::RGB888, PixelFormat::MTL_BGR5A1, kRgb,
     cat({word(0x8000 | (25 << 10) | (12 << 5) | 6), word(0xFFFF), word(0x8000)})},
    {"Rgb_Rgb565Edges",
     PixelFormat::RGB888,
     PixelFormat::RGB565,
     {255, 255, 255, 8, 4, 8, 7, 3, 7},
     cat({word(0xFFFF), word(0x0821), word(0x0000)})},
    {"I8_Rgba", PixelFormat::I8, PixelFormat::RGBA8888, {9, 250}, {9, 9, 9, 255, 250, 250, 250, 255}},
    {"I8_Rgb", PixelFormat::I8, PixelFormat::RGB888, {9, 250}, {9, 9, 9, 250, 250, 250}},
    {"I8_AI88", PixelFormat::I8, PixelFormat::AI88, {9, 250}, {9, 255, 250, 255}},
    {"I8_Rgb565", PixelFormat::I8, PixelFormat::RGB565, {250}, word((31 << 11) | (62 << 5) | 31)},
    {"I8_Rgba4444", PixelFormat::I8, PixelFormat::RGBA4444, {250}, word(0xFFFF)},
    {"I8_Rgb5A1", PixelFormat::I8, PixelFormat::RGB5A1, {9}, word((1 << 11) | (1 << 6) | (1 << 1) | 1)},
    {"AI88_Rgba", PixelFormat::AI88, PixelFormat::RGBA8888, {9, 77}, {9, 9, 9, 77}},
    {"AI88_Rgb", PixelFormat::AI88, PixelFormat::RGB888, {9, 77}, {9, 9, 9}},
    {"AI88_A8", PixelFormat::AI88, PixelFormat::A8, {9, 77, 1, 2}, {77, 2}},
    {"AI88_I8", PixelFormat::AI88, PixelFormat::I8, {9, 77, 1, 2}, {9, 1}},
    {"AI88_Rgba4444", PixelFormat::AI88, PixelFormat::RGBA4444, {0xF0, 0x80}, word(0xFFF8)},
    {"AI88_Rgb5A1", PixelFormat::AI88, PixelFormat::RGB5A1, {0xF8, 0x7F}, word(0xFFFE)},
    {"Bgra_Rgba",
     PixelFormat::BGRA8888,
     PixelFormat::RGBA8888,
     {1, 2, 3, 4, 5, 6, 7, 8},
     {3, 2, 1, 4, 7, 6, 5, 8}},
    {"Rgb565_Rgba", PixelFormat::RGB565, PixelFormat::RGBA8888, word(0xFFFF), {248, 252, 248, 255}},
    {"Rgb5A1_RgbaOpaque", PixelFormat::RGB5A1, PixelFormat::RGBA8888, word(0xF801), {248, 0, 0, 255}},
    {"Rgb5A1_RgbaClear", PixelFormat::RGB5A1, PixelFormat::RGBA8888, word(0x07FE), {0, 248, 248, 0}},
    {"Rgba4444_Rgba", PixelFormat::RGBA4444, PixelFormat::RGBA8888, word(0xF00F), {255, 0, 0, 255}},
    {"Rgba4444_RgbaMixed", PixelFormat::RGBA4444, PixelFormat::RGBA8888, word(0x1234), {17, 34, 51, 68}},
    {"A8_Rgba", PixelFormat::A8, PixelFormat::RGBA8888, {0, 99}, {0, 0, 0, 0, 0, 0, 0, 99}},
    {"Rgb5A1_MtlAlphaToTop", PixelFormat::RGB5A1, PixelFormat::MTL_BGR5A1, word(0x0001), word(0x8000)},
    {"Rgb5A1_MtlColourDown", PixelFormat::RGB5A1, PixelFormat::MTL_BGR5A1, word(0xF800), word(0x7C00)},
};

// The lambda replaces the default numeric suffix with the row's name, so a failure points at the
// format pair instead of an index.
INSTANTIATE_TEST_SUITE_P(PixelFormatUtils, ConversionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pure red gives (299 * 255 + 500) / 1000 = 76, green 150 and blue 29. Green shows the rounding:
// 149.685 would truncate to 149. The weights add up to 1000, so the grey 128 has to come back as
// 128.
TEST(PixelFormatUtilsTest, LuminanceUsesRoundedBt601Weights) {
  const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 128, 128, 128};
  EXPECT_EQ(convert(rgb, PixelFormat::RGB888, PixelFormat::I8).bytes, (Bytes{76, 150, 29, 128}));
}

// 127 is 0x7F, with its top bit clear, and 128 is 0x80, with it set, so the one-bit alpha switches
// exactly between them. RGB5A1 keeps that bit at the bottom of the word (0x0001), while MTL_BGR5A1
// keeps it at the top (0x8000).
TEST(PixelFormatUtilsTest, AlphaBitFollowsTheTopBitOfAlpha) {
  const Bytes rgba = {0, 0, 0, 127, 0, 0, 0, 128};
  EXPECT_EQ(convert(rgba, PixelFormat::RGBA8888, PixelFormat::RGB5A1).bytes,
            cat({word(0x0000), word(0x0001)}));
  EXPECT_EQ(convert(rgba, PixelFormat::RGBA8888, PixelFormat::MTL_BGR5A1).bytes,
            cat({word(0x0000), word(0x8000)}));
}

// These pairs share one byte layout, so only the format label changes and no memory is allocated.
// A caller has to compare pointers before freeing the output.
TEST(PixelFormatUtilsTest, RenamingsHandBackTheInputItself) {
  struct Rename {
    PixelFormat from, to;
  };
  const Bytes data = {1, 2, 3, 4};
  for (const Rename r :
       {Rename{PixelFormat::I8, PixelFormat::A8}, Rename{PixelFormat::RGB565, PixelFormat::MTL_RGB565},
        Rename{PixelFormat::RGBA4444, PixelFormat::MTL_ABGR4}}) {
    const Converted result = convert(data, r.from, r.to);
    EXPECT_EQ(result.format, r.to);
    EXPECT_TRUE(result.sameBuffer);
    EXPECT_EQ(result.bytes, data);
  }
}

// For a pair without a conversion, the returned format is the source format, which is how a caller
// learns that nothing was converted. Converting RGBA8888 to itself and asking for AUTO take the
// same route, and so does a Metal layout used as the source.
TEST(PixelFormatUtilsTest, UnlistedPairsKeepTheInputAndTheOriginFormat) {
  struct Pair {
    PixelFormat from, to;
  };
  const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const Pair p :
       {Pair{PixelFormat::RGB565, PixelFormat::RGB888}, Pair{PixelFormat::A8, PixelFormat::I8},
        Pair{PixelFormat::BGRA8888, PixelFormat::RGB888}, Pair{PixelFormat::RGBA8888, PixelFormat::BGRA8888},
        Pair{PixelFormat::RGBA8888, PixelFormat::AUTO}, Pair{PixelFormat::RGBA8888, PixelFormat::RGBA8888},
        Pair{PixelFormat::ETC, PixelFormat::RGBA8888},
        Pair{PixelFormat::MTL_RGB565, PixelFormat::RGBA8888}}) {
    const Converted result = convert(data, p.from, p.to);
    EXPECT_EQ(result.format, p.from);
    EXPECT_TRUE(result.sameBuffer);
  }
}

// The pixel count is the length divided by three, rounded down: five bytes hold one RGB888 pixel
// and two bytes are dropped. Two bytes hold no pixel at all, yet the target format is still
// reported, with an empty output.
TEST(PixelFormatUtilsTest, PartialPixelsAreIgnored) {
  EXPECT_EQ(convert({1, 2, 3}, PixelFormat::RGB888, PixelFormat::RGBA8888).bytes, (Bytes{1, 2, 3, 255}));
  EXPECT_EQ(convert({1, 2, 3, 4, 5}, PixelFormat::RGB888, PixelFormat::RGBA8888).bytes,
            (Bytes{1, 2, 3, 255}));
  const Converted empty = convert({1, 2}, PixelFormat::RGB888, PixelFormat::RGBA8888);
  EXPECT_EQ(empty.format, PixelFormat::RGBA8888);
  EXPECT_TRUE(empty.bytes.empty());
}

TEST(PixelFormatUtilsTest, PerPairRoutinesMatchTheDispatcher) {
  const Bytes rgba = kRgba;
  // The direct routine writes into memory supplied by the caller, so the size has to be right
  // beforehand: 12 input bytes are three pixels, at two bytes each.
  Bytes out(6);
  pfu::convertRGBA8888ToRGBA4444(rgba.data(), rgba.size(), out.data());
  EXPECT_EQ(out, convert(rgba, PixelFormat::RGBA8888, PixelFormat::RGBA4444).bytes);
  unsigned char* converted = nullptr;
  size_t length = 0;
  // Unlike the routine above, this one allocates its output, which the test has to free. The
  // length of 2 limits it to the first two bytes, 200 and 100, each repeated over three channels.
  EXPECT_EQ(pfu::convertI8ToFormat(rgba.data(), 2, PixelFormat::RGB888, &converted, &length),
            PixelFormat::RGB888);
  EXPECT_EQ(Bytes(converted, converted + length), (Bytes{200, 200, 200, 100, 100, 100}));
  std::free(converted);
}

}  // namespace
