/*
 * Feeds hand-built TGA buffers to the reader and checks the status, the decoded bytes and the
 * header fields. A test adjusts a TgaHeader, tga turns it into bytes, the test appends pixels or
 * packets, and load decodes the buffer and owns the result. Malformed buffers yield an image
 * object whose status gives the reason and whose imageData is null, whereas a null buffer, an
 * empty file and a missing file yield no object. Colour is stored blue first in the file and
 * expected red first after decoding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/renderer/TgaReader.h"
#include "tests/engine/renderer/FixtureBytes.h"
#include "tests/engine/renderer/FixtureFiles.h"

using halcytest::FixtureBytes;

namespace {

// Descriptor bit 5: set when the top row is stored first, clear when the bottom row is.
constexpr uint32_t kTopRowFirst = 0x20;

// The defaults describe one uncompressed 24-bit true-colour pixel, so a test sets just the fields
// it is about.
struct TgaHeader {
  uint32_t type = 2;
  uint32_t width = 1;
  uint32_t height = 1;
  uint32_t depth = 24;
  uint32_t descriptor = kTopRowFirst;
  uint32_t idLength = 0;
  uint32_t colourMapType = 0;
  uint32_t colourMapLength = 0;
  uint32_t colourMapEntryBits = 0;
};

// Writes the header in file order, with 16-bit values little-endian: 3 single bytes, 5 for the
// colour map, 4 for the origin, 4 for the size and 2 for depth and descriptor, 18 in all. The
// image id, colour map and pixels that the header announces are left for the test to append.
FixtureBytes tga(const TgaHeader& h) {
  FixtureBytes file;
  file.u8(h.idLength).u8(h.colourMapType).u8(h.type).le16(0).le16(h.colourMapLength).u8(h.colourMapEntryBits);
  file.le16(0).le16(0).le16(h.width).le16(h.height).u8(h.depth).u8(h.descriptor);
  return file;
}

using Tga = std::unique_ptr<engine::tImageTGA, void (*)(engine::tImageTGA*)>;

// The deleter also releases images that carry an error status, and unique_ptr skips it when the
// result is null.
Tga load(const FixtureBytes& file) {
  return Tga(engine::tgaLoadBuffer(file.data(), file.size()), engine::tgaDestroy);
}

// Needs an image that decoded, since imageData is null after a refusal. The length comes from the
// image's own fields: 2 x 1 pixels at 24 bits give 6 values.
std::vector<int> pixels(const engine::tImageTGA& image) {
  const size_t count = static_cast<size_t>(image.width) * image.height * (image.pixelDepth / 8);
  return std::vector<int>(image.imageData, image.imageData + count);
}

}  // namespace

TEST(TgaReaderTest, TrueColourSwapsBlueAndRed) {
  TgaHeader header;
  header.width = 2;
  auto file = tga(header).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6);
  const auto image = load(file);
  ASSERT_EQ(image->status, engine::TGA_OK);
  EXPECT_EQ(image->type, 2);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(pixels(*image), (std::vector<int>{3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(image->flipped, 0);
}

TEST(TgaReaderTest, ThirtyTwoBitKeepsAlphaLastAndGreyscaleIsCopied) {
  TgaHeader colour;
  colour.depth = 32;
  const auto rgba = load(tga(colour).u8(10).u8(20).u8(30).u8(40));
  ASSERT_EQ(rgba->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*rgba), (std::vector<int>{30, 20, 10, 40}));
  // Type 3 is uncompressed greyscale, one byte per pixel, so there are no channels to swap.
  TgaHeader grey;
  grey.type = 3;
  grey.depth = 8;
  grey.width = 3;
  const auto i8 = load(tga(grey).u8(7).u8(8).u8(9));
  ASSERT_EQ(i8->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*i8), (std::vector<int>{7, 8, 9}));
}

TEST(TgaReaderTest, RowsComeOutTopFirstWhateverTheStoredOrder) {
  TgaHeader header;
  header.type = 3;
  header.depth = 8;
  header.width = 2;
  header.height = 3;
  // Stored rows: (1, 2), (3, 4), (5, 6).
  header.descriptor = 0;  // bottom row first: the stored last row is the top
  const auto bottomUp = load(tga(header).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6));
  ASSERT_EQ(bottomUp->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*bottomUp), (std::vector<int>{5, 6, 3, 4, 1, 2}));
  // The rows have already been reordered, so flipped is 0 and a caller that goes by it does not
  // turn them over again.
  EXPECT_EQ(bottomUp->flipped, 0);
  header.descriptor = kTopRowFirst;
  const auto topDown = load(tga(header).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6));
  ASSERT_EQ(topDown->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*topDown), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(TgaReaderTest, ImageIdAndColourMapAreSkipped) {
  TgaHeader header;
  header.idLength = 5;
  header.colourMapType = 1;
  header.colourMapLength = 4;
  header.colourMapEntryBits = 24;
  // Five id bytes and 4 x 3 = 12 colour map bytes lie between header and pixel. If either length
  // were miscounted, the pixel would take in text or 0xEE filler.
  auto file = tga(header).text("ident").fill(12, 0xEE).u8(1).u8(2).u8(3);
  const auto image = load(file);
  ASSERT_EQ(image->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*image), (std::vector<int>{3, 2, 1}));
  // The same pixel data one byte short is a reading error.
  file.bytes.pop_back();
  const auto shortImage = load(file);
  EXPECT_EQ(shortImage->status, engine::TGA_ERROR_READING_FILE);
  EXPECT_EQ(shortImage->imageData, nullptr);
  // So is an image far larger than its data, refused before its pixels are
  // allocated.
  header.width = 30000;
  header.height = 30000;
  header.depth = 32;
  // The header claims 30000 x 30000 x 4 bytes, 3.6 billion. Of the 64 that follow it, 17 belong to
  // the id and the colour map.
  EXPECT_EQ(load(tga(header).fill(64))->status, engine::TGA_ERROR_READING_FILE);
}

TEST(TgaReaderTest, RunLengthPacketsRepeatOrCopy) {
  TgaHeader header;
  header.type = 10;
  header.width = 3;
  header.height = 2;
  auto file = tga(header);
  // The top bit of a packet byte marks a run and the low seven bits hold the pixel count minus
  // one: 0x82 repeats one pixel 2 + 1 times, and 0x02 introduces three pixels stored in full.
  file.u8(0x82).u8(1).u8(2).u8(3);                                         // one pixel, three times
  file.u8(0x02).u8(4).u8(5).u8(6).u8(7).u8(8).u8(9).u8(10).u8(11).u8(12);  // three pixels
  const auto image = load(file);
  ASSERT_EQ(image->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*image), (std::vector<int>{3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST(TgaReaderTest, TruncatedRunLengthDataIsAReadingError) {
  TgaHeader header;
  header.type = 10;
  header.width = 4;
  header.height = 1;
  struct Case {
    const char* name;
    FixtureBytes file;
  };
  // Each header promises four pixels. 0x82 supplies three; 0x03 announces four raw pixels but is
  // followed by bytes for two; 0x83 announces a run of four whose pixel has two of its three
  // bytes.
  const Case cases[] = {
      {"no packet for the last pixel", tga(header).u8(0x82).u8(1).u8(2).u8(3)},
      {"raw packet short of pixels", tga(header).u8(0x03).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6)},
      {"pixel cut short", tga(header).u8(0x83).u8(1).u8(2)},
      {"no data", tga(header)},
  };
  for (const auto& c : cases) {
    const auto image = load(c.file);
    EXPECT_EQ(image->status, engine::TGA_ERROR_READING_FILE) << c.name;
    EXPECT_EQ(image->imageData, nullptr) << c.name;
  }
  // A huge image from a few bytes is refused before its pixels are allocated.
  header.width = 30000;
  header.height = 30000;
  // 0xFF is a run of 128 pixels, far from the 900 million that the header claims.
  const auto huge = load(tga(header).u8(0xFF).u8(1).u8(2).u8(3));
  EXPECT_EQ(huge->status, engine::TGA_ERROR_READING_FILE);
}

TEST(TgaReaderTest, BuffersThatAreNoTgaAreRefused) {
  struct Case {
    const char* name;
    FixtureBytes file;
    int status;
  };
  TgaHeader colourMapped;
  colourMapped.type = 1;
  TgaHeader rleGrey;
  rleGrey.type = 11;
  TgaHeader badMap;
  badMap.colourMapType = 7;
  TgaHeader badDepth;
  badDepth.depth = 7;
  TgaHeader greyDepth;
  greyDepth.type = 3;
  greyDepth.depth = 24;
  TgaHeader noWidth;
  noWidth.width = 0;
  TgaHeader negativeHeight;
  // Read as a signed 16-bit number, 0x8000 is -32768.
  negativeHeight.height = 0x8000;
  TgaHeader mapPastEnd;
  // 1000 entries of 3 bytes would take 3000 bytes, but 3 follow the header.
  mapPastEnd.colourMapType = 1;
  mapPastEnd.colourMapLength = 1000;
  mapPastEnd.colourMapEntryBits = 24;
  // The first two buffers are shorter than the 18-byte header and report TGA_ERROR_MEMORY. The
  // text is long enough, but its bytes make no valid header: its third byte, an l, lands in the
  // type field as 108.
  const Case cases[] = {
      {"four bytes of JPEG", FixtureBytes().u8(0xFF).u8(0xD8).u8(0xFF).u8(0xE0), engine::TGA_ERROR_MEMORY},
      {"seventeen bytes", FixtureBytes().fill(17), engine::TGA_ERROR_MEMORY},
      {"text", FixtureBytes().text("Hello, this is not an image at all."), engine::TGA_ERROR_COMPRESSED_FILE},
      {"colour-mapped", tga(colourMapped).fill(3), engine::TGA_ERROR_INDEXED_COLOR},
      {"run-length greyscale", tga(rleGrey).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
      {"colour-map type 7", tga(badMap).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
      {"depth 7", tga(badDepth).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
      {"greyscale of 24 bits", tga(greyDepth).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
      {"zero width", tga(noWidth).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
      {"negative height", tga(negativeHeight).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
      {"colour map past the end", tga(mapPastEnd).fill(3), engine::TGA_ERROR_COMPRESSED_FILE},
  };
  for (const auto& c : cases) {
    const auto image = load(c.file);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->status, c.status) << c.name;
    EXPECT_EQ(image->imageData, nullptr) << c.name;
  }
  EXPECT_EQ(engine::tgaLoadBuffer(nullptr, 10), nullptr);
}

TEST(TgaReaderTest, HeaderFieldsFillAsFarAsTheBytesGo) {
  TgaHeader header;
  header.width = 9;
  const auto file = tga(header);
  engine::tImageTGA info{};
  // Three bytes reach the type, at offset 2, but not the width, at offset 12, which keeps its
  // initial 0. Seventeen bytes fill everything up to the depth and still return false, because the
  // descriptor is missing.
  EXPECT_FALSE(engine::tgaLoadHeader(file.data(), 3, &info));
  EXPECT_EQ(info.type, 2);
  EXPECT_EQ(info.width, 0);
  EXPECT_FALSE(engine::tgaLoadHeader(file.data(), 17, &info));
  EXPECT_EQ(info.width, 9);
  EXPECT_EQ(info.pixelDepth, 24);
  EXPECT_TRUE(engine::tgaLoadHeader(file.data(), 18, &info));
}

TEST(TgaReaderTest, GreyscaleConversionWeighsTheFirstThreeBytes) {
  TgaHeader header;
  header.width = 2;
  const auto image = load(tga(header).u8(200).u8(150).u8(100).u8(0).u8(0).u8(255));
  ASSERT_EQ(image->status, engine::TGA_OK);
  engine::tgaRGBtogreyscale(image.get());
  EXPECT_EQ(image->pixelDepth, 8);
  EXPECT_EQ(image->type, 3);
  // (100, 150, 200): 30 + 88.5 + 22, truncated; (255, 0, 0): 76.5.
  EXPECT_EQ(pixels(*image), (std::vector<int>{140, 76}));
  // Converting an image that is already greyscale leaves it alone; its buffer holds one byte per
  // pixel, not the three that the weighting reads.
  engine::tgaRGBtogreyscale(image.get());
  EXPECT_EQ(pixels(*image), (std::vector<int>{140, 76}));
}

TEST(TgaReaderTest, FlipReversesRows) {
  TgaHeader header;
  header.type = 3;
  header.depth = 8;
  header.height = 3;
  const auto image = load(tga(header).u8(1).u8(2).u8(3));
  ASSERT_EQ(image->status, engine::TGA_OK);
  // A loaded image has flipped at 0, so the test sets the mark by hand. tgaFlipImage reverses the
  // rows and clears it.
  image->flipped = 1;
  engine::tgaFlipImage(image.get());
  EXPECT_EQ(pixels(*image), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(image->flipped, 0);
}

TEST(TgaReaderTest, LoadsFromAFile) {
  TgaHeader header;
  const auto path = halcytest::writeFixtureFile("pixel.tga", tga(header).u8(1).u8(2).u8(3).bytes);
  const Tga image(engine::tgaLoad(path), engine::tgaDestroy);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->status, engine::TGA_OK);
  EXPECT_EQ(pixels(*image), (std::vector<int>{3, 2, 1}));
  const auto empty = halcytest::writeFixtureFile("empty.tga", {});
  // A file without content gives null and not an image with an error status, so callers of tgaLoad
  // must test the pointer before they read the status.
  EXPECT_EQ(engine::tgaLoad(empty), nullptr);
  EXPECT_EQ(engine::tgaLoad(empty + "-missing"), nullptr);
  engine::tgaDestroy(nullptr);

  // A bare name resolves through the search paths, as for every resource.
  engine::FileUtils::getInstance()->setSearchPaths({halcytest::folderOf(path)});
  const Tga byName(engine::tgaLoad("pixel.tga"), engine::tgaDestroy);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(pixels(*byName), (std::vector<int>{3, 2, 1}));
  // The search paths live in this singleton; destroying it keeps them from reaching later tests.
  engine::FileUtils::destroyInstance();
}
