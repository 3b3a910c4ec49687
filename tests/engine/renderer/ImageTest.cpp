/*
 * Checks how Image decodes files, detects formats, converts alpha and saves, using small pictures
 * with known pixels. Encoded inputs are made by the external convert program, and some saved files
 * are read back by it too, so an error shared by the engine's own reader and writer cannot cancel
 * out. Other inputs are byte arrays built or patched in place, for lengths and header fields an
 * encoder would not produce. The decoding table runs as a parameterised suite, one test for each
 * row, and the remaining tests share the fixture's temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "engine/renderer/Image.h"
#include "support/TestEnvironment.h"

namespace {

using engine::Image;
using engine::backend::PixelFormat;
using enginetest::Bytes;
using enginetest::makeImageFile;

// Copies the pixels, so one comparison covers both length and contents and the result stays the
// same when the image is changed later.
Bytes pixelsOf(const Image& image) { return Bytes(image.getData(), image.getData() + image.getDataLen()); }

class ImageTest : public ::testing::Test {
 protected:
  // File names are appended to this directly, with no separator added.
  std::string folder = halcytest::makeTemporaryFolder("images");
};

// Straight RGBA: a semi-transparent orange and an opaque green.
const Bytes kStraight = {200, 100, 50, 128, 0, 255, 0, 255};
// The same after (C * (A + 1)) >> 8.
const Bytes kPremultiplied = {100, 50, 25, 128, 0, 255, 0, 255};

// One picture a single row high. The name doubles as the file name, and where output is empty its
// extension tells convert which format to write. The number of bytes in pixels must match width
// and layout, since convert reads them as raw data.
struct DecodeCase {
  const char* name;
  Bytes pixels;
  int width;
  const char* layout;
  const char* output;
  const char* options;
  PixelFormat format;
  bool premultiplied;
  Bytes expected;
};

// Combines the folder of ImageTest with a table row as the parameter.
class ImageDecodeTable : public ImageTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ImageDecodeTable, DecodesToKnownBytes) {
  const DecodeCase& c = GetParam();
  const std::string path = makeImageFile(folder, c.name, c.pixels, c.width, 1, c.layout, c.output, c.options);
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getFilePath(), path);
  EXPECT_EQ(image.getWidth(), c.width);
  EXPECT_EQ(image.getHeight(), 1);
  EXPECT_EQ(image.getPixelFormat(), c.format);
  EXPECT_EQ(image.hasPremultipliedAlpha(), c.premultiplied);
  EXPECT_EQ(pixelsOf(image), c.expected);
}

// The rows differ in how the decoder must convert: one-bit grey is widened to 0 and 255, and
// 16-bit channels are cut to 8 before the result is compared. Grey with alpha stays
// unpremultiplied, so 10 at alpha 128 is still 10. The grey JPEG uses 128 because that is the zero
// level of the JPEG transform, which leaves nothing to round.
const DecodeCase kDecodeCases[] = {
    {"rgba.png", kStraight, 2, "rgba", "PNG32:", "", PixelFormat::RGBA8888, true, kPremultiplied},
    {"rgb.png",
     {200, 100, 50, 1, 2, 3},
     2,
     "rgb",
     "PNG24:",
     "",
     PixelFormat::RGB888,
     false,
     {200, 100, 50, 1, 2, 3}},
    {"grey.png",
     {0, 77, 255},
     3,
     "gray",
     "",
     "-define png:color-type=0 -define png:bit-depth=8",
     PixelFormat::I8,
     false,
     {0, 77, 255}},
    {"grey1bit.png",
     {0, 255, 0, 255},
     4,
     "gray",
     "",
     "-define png:color-type=0 -define png:bit-depth=1",
     PixelFormat::I8,
     false,
     {0, 255, 0, 255}},
    {"greyalpha.png",
     {10, 10, 10, 128, 200, 200, 200, 255},
     2,
     "rgba",
     "",
     "-define png:color-type=4 -define png:bit-depth=8",
     PixelFormat::AI88,
     false,
     {10, 128, 200, 255}},
    // A palette with a transparency chunk comes out as premultiplied RGBA.
    {"palette.png",
     {200, 100, 50, 255, 0, 255, 0, 0},
     2,
     "rgba",
     "PNG8:",
     "",
     PixelFormat::RGBA8888,
     true,
     {200, 100, 50, 255, 0, 0, 0, 0}},
    {"deep.png", kStraight, 2, "rgba", "PNG64:", "", PixelFormat::RGBA8888, true, kPremultiplied},
    {"lossless.webp",
     {200, 100, 50, 1, 2, 3},
     2,
     "rgb",
     "",
     "-define webp:lossless=true",
     PixelFormat::RGB888,
     false,
     {200, 100, 50, 1, 2, 3}},
    {"grey.jpg", Bytes(8, 128), 8, "gray", "", "-type Grayscale", PixelFormat::I8, false, Bytes(8, 128)},
};

// Test names may hold only letters, digits and underscores, so grey.png becomes grey_png. They
// must also be unique within the suite, and so must the names in the table.
INSTANTIATE_TEST_SUITE_P(Image, ImageDecodeTable, ::testing::ValuesIn(kDecodeCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
});

TEST_F(ImageTest, ColourJpegDecodesToRgb) {
  Bytes pixels;
  // With one colour throughout, each block has only its average to store, so compression cannot
  // mix neighbouring pixels.
  for (int i = 0; i < 64; ++i) pixels.insert(pixels.end(), {200, 100, 50});
  const std::string path = makeImageFile(folder, "solid.jpg", pixels, 8, 8, "rgb", "", "-quality 95");
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getFileType(), Image::Format::JPG);
  EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
  EXPECT_FALSE(image.hasPremultipliedAlpha());
  ASSERT_EQ(image.getDataLen(), 8 * 8 * 3);
  // A flat block survives the DCT exactly.
  EXPECT_EQ(pixelsOf(image), pixels);
}

TEST_F(ImageTest, WebpWithAlphaIsPremultipliedRgba) {
  // The exact option keeps the encoder from changing the colour stored under alpha 0.
  const std::string path = makeImageFile(folder, "alpha.webp", {200, 100, 50, 255, 0, 0, 0, 0}, 2, 1, "rgba",
                                         "", "-define webp:lossless=true -define webp:exact=true");
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getFileType(), Image::Format::WEBP);
  EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  // Opaque pixels keep their colour; fully transparent ones become black.
  EXPECT_EQ(pixelsOf(image), (Bytes{200, 100, 50, 255, 0, 0, 0, 0}));
}

// Most formats appear as a pair around their shortest accepted length: PNG needs 9 bytes, JPEG 5,
// WebP 13, PVR 52 and KTX 4. PNG, JPEG and WebP therefore need at least one byte beyond the
// signature itself.
TEST_F(ImageTest, DetectionLooksAtBytesWithTheirMinimumLengths) {
  struct Detect {
    Bytes bytes;
    Image::Format format;
  };
  Bytes png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  // The two PVR layouts carry their mark in different places, at the start or at byte 44, and both
  // need the full 52 bytes.
  Bytes pvr3(52, 0);
  pvr3[0] = 0x50, pvr3[1] = 0x56, pvr3[2] = 0x52, pvr3[3] = 0x03;
  Bytes pvr2(52, 0);
  pvr2[44] = 'P', pvr2[45] = 'V', pvr2[46] = 'R', pvr2[47] = '!';
  const Detect cases[] = {
      {png, Image::Format::UNKNOWN},
      {[&] {
         Bytes b = png;
         b.push_back(0);
         return b;
       }(),
       Image::Format::PNG},
      {{0xFF, 0xD8, 0xFF, 0xE0}, Image::Format::UNKNOWN},
      {{0xFF, 0xD8, 0xFF, 0xE0, 0}, Image::Format::JPG},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, Image::Format::UNKNOWN},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 0}, Image::Format::WEBP},
      {pvr3, Image::Format::PVR},
      {pvr2, Image::Format::PVR},
      {Bytes(pvr3.begin(), pvr3.begin() + 51), Image::Format::UNKNOWN},
      {{'D', 'D', 'S', ' '}, Image::Format::S3TC},
      {{'D', 'D', 'X', ' '}, Image::Format::UNKNOWN},
      {{0xAB, 'K', 'T', 'X'}, Image::Format::ATITC},
      {{0xAB, 'K', 'T'}, Image::Format::UNKNOWN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Image::detectFormat(c.bytes.data(), static_cast<int64_t>(c.bytes.size())), c.format)
        << "length " << c.bytes.size();
  }
}

TEST_F(ImageTest, UndecodableBytesFail) {
  Image image;
  // The signature is right but one byte too short to be detected, so no JPEG decoding is reached.
  const Bytes shortJpeg = {0xFF, 0xD8, 0xFF, 0xE0};
  EXPECT_FALSE(image.initWithImageData(shortJpeg.data(), 4));
  EXPECT_FALSE(image.initWithImageData(nullptr, 10));
  EXPECT_FALSE(image.initWithImageData(shortJpeg.data(), 0));
  // A truncated PNG makes libpng's reader fail, not the process.
  const std::string path = makeImageFile(folder, "cut.png", kStraight, 2, 1, "rgba", "PNG32:");
  Bytes cut = enginetest::readBytes(path);
  // The first half still holds the PNG signature, so the data is recognised and the failure comes
  // from the reader.
  cut.resize(cut.size() / 2);
  Image truncated;
  EXPECT_FALSE(truncated.initWithImageData(cut.data(), static_cast<int64_t>(cut.size())));
  // The segment announces 0x10 = 16 bytes, counting its two length bytes, but only 7 are there.
  // The data is long enough to be detected as JPEG, so the decoder itself has to fail.
  Bytes badJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
  Image broken;
  EXPECT_FALSE(broken.initWithImageData(badJpeg.data(), static_cast<int64_t>(badJpeg.size())));
  Image missing;
  EXPECT_FALSE(missing.initWithImageFile(folder + "none.png"));
}

// Headers of real small files made to claim 10,000 × 10,000 pixels: refused
// before anything of that size is allocated, while the sizes just inside the
// limit still count as decodable.
TEST_F(ImageTest, PicturesClaimingMorePixelsThanAnyPhotoAreRefused) {
  EXPECT_TRUE(Image::isDecodableSize(8192, 8192));
  // The limit is on the product and not on either side, so one very long row is accepted.
  EXPECT_TRUE(Image::isDecodableSize(Image::kMaxDecodedPixels, 1));
  // One row more than 8192 x 8192 = 67,108,864 pixels is already too much.
  EXPECT_FALSE(Image::isDecodableSize(8192, 8193));
  EXPECT_FALSE(Image::isDecodableSize(0, 10));
  // The product is 2 to the power 80, which does not fit in 64 bits, so the check must not depend
  // on a plain multiplication.
  EXPECT_FALSE(Image::isDecodableSize(1LL << 40, 1LL << 40));

  // Overwrites a field in place, most significant byte first: 10000 is 0x2710, written as 00 00 27
  // 10 in four bytes or 27 10 in two. The field must lie inside the data, as nothing is resized.
  const auto putBigEndian = [](Bytes& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
  };
  Bytes png = enginetest::readBytes(makeImageFile(folder, "big.png", kStraight, 2, 1, "rgba", "PNG32:"));
  // The signature and the first chunk with its checksum take 33 bytes, so the patches below stay
  // inside the file.
  ASSERT_GT(png.size(), 33u);
  // Width is at byte 16 and height at byte 20. The checksum has to be renewed afterwards, or the
  // reader could refuse the file for that and the size limit would go untested.
  putBigEndian(png, 16, 10000, 4);
  putBigEndian(png, 20, 10000, 4);
  // The header's checksum covers its type and fields.
  putBigEndian(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)), 4);
  Image bigPng;
  EXPECT_FALSE(bigPng.initWithImageData(png.data(), static_cast<int64_t>(png.size())));
  EXPECT_EQ(bigPng.getData(), nullptr);

  Bytes pixels;
  for (int i = 0; i < 64; ++i) pixels.insert(pixels.end(), {200, 100, 50});
  Bytes jpeg = enginetest::readBytes(makeImageFile(folder, "big.jpg", pixels, 8, 8, "rgb", "", "-quality 95"));
  size_t frame = 0;
  // Looks for the frame header, marked C0 for baseline or C2 for progressive JPEG. Stopping eight
  // bytes before the end keeps the last byte patched below, frame + 8, inside the data.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      frame = i;
      break;
    }
  }
  // Byte 0 belongs to the start-of-image marker, so 0 can stand for not found.
  ASSERT_NE(frame, 0u);
  // Height comes first, after the marker, the segment length and the precision byte; width
  // follows. JPEG has no checksum to renew.
  putBigEndian(jpeg, frame + 5, 10000, 2);
  putBigEndian(jpeg, frame + 7, 10000, 2);
  Image bigJpeg;
  EXPECT_FALSE(bigJpeg.initWithImageData(jpeg.data(), static_cast<int64_t>(jpeg.size())));
  EXPECT_EQ(bigJpeg.getData(), nullptr);
}

TEST_F(ImageTest, PremultiplicationAndItsReverse) {
  Image image;
  const Bytes pixels = {200, 100, 50, 128, 90, 80, 70, 0, 255, 255, 255, 255};
  ASSERT_TRUE(image.initWithRawData(pixels.data(), 12, 3, 1, 8, false));
  image.premultiplyAlpha();
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  // Alpha 128 gives (200 * 129) >> 8 = 100. Alpha 0 gives (90 * 1) >> 8 = 0, so that colour is
  // lost for good, while alpha 255 multiplies by 256 and changes nothing.
  EXPECT_EQ(pixelsOf(image), (Bytes{100, 50, 25, 128, 0, 0, 0, 0, 255, 255, 255, 255}));
  image.reversePremultipliedAlpha();
  EXPECT_FALSE(image.hasPremultipliedAlpha());
  // Alpha 0 is left as it is by the reverse step.
  EXPECT_EQ(pixelsOf(image), (Bytes{200, 100, 50, 128, 0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(ImageTest, RawDataIsCopiedAsRgba) {
  Image image;
  EXPECT_FALSE(image.initWithRawData(kStraight.data(), 8, 0, 1, 8));
  // The length argument does not set the size: 999 is passed, yet the result is 2 * 1 * 4 = 8
  // bytes.
  ASSERT_TRUE(image.initWithRawData(kStraight.data(), 999, 2, 1, 8, true));
  EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_EQ(image.getDataLen(), 8);
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  EXPECT_TRUE(image.hasAlpha());
  EXPECT_EQ(image.getBitPerPixel(), 32);
  EXPECT_FALSE(image.isCompressed());
}

TEST_F(ImageTest, PngRoundTripKeepsSemiTransparentColours) {
  // Decoding premultiplies; saving must write straight colours again, or
  // every save and load would darken semi-transparent pixels.
  const std::string source = makeImageFile(folder, "source.png", kStraight, 2, 1, "rgba", "PNG32:");
  Image loaded;
  ASSERT_TRUE(loaded.initWithImageFile(source));
  ASSERT_TRUE(loaded.hasPremultipliedAlpha());
  const std::string saved = folder + "saved.png";
  ASSERT_TRUE(loaded.saveToFile(saved, false));
  // Stored as 100 at alpha 128, the red must be written as 200 again; convert reads the file
  // without the engine's own decoder.
  EXPECT_EQ(enginetest::decodeWithConvert(saved), kStraight);
  // The image itself is left premultiplied.
  EXPECT_EQ(pixelsOf(loaded), kPremultiplied);
  Image again;
  ASSERT_TRUE(again.initWithImageFile(saved));
  // A second load gives the same bytes as the first, so repeated saving and loading does not
  // drift.
  EXPECT_EQ(pixelsOf(again), kPremultiplied);
}

TEST_F(ImageTest, SavingToRgbDropsAlphaAfterUnpremultiplying) {
  Image image;
  // The last argument states that the bytes are premultiplied already; saving relies on that flag
  // to know that the colours must be divided back.
  ASSERT_TRUE(image.initWithRawData(kPremultiplied.data(), 8, 2, 1, 8, true));
  const std::string saved = folder + "rgb.png";
  ASSERT_TRUE(image.saveToFile(saved, true));
  // convert reports alpha 255 for a file without an alpha channel. Had the alpha been dropped
  // first, the red would have stayed at 100.
  EXPECT_EQ(enginetest::decodeWithConvert(saved), (Bytes{200, 100, 50, 255, 0, 255, 0, 255}));
}

TEST_F(ImageTest, JpegIsWrittenWithStraightColours) {
  Bytes premultiplied;
  for (int i = 0; i < 64; ++i) premultiplied.insert(premultiplied.end(), {100, 50, 25, 128});
  Image image;
  ASSERT_TRUE(image.initWithRawData(premultiplied.data(), 256, 8, 8, 8, true));
  // The upper-case extension must still select the JPEG writer.
  const std::string saved = folder + "photo.JPG";
  ASSERT_TRUE(image.saveToFile(saved));
  Image loaded;
  ASSERT_TRUE(loaded.initWithImageFile(saved));
  EXPECT_EQ(loaded.getPixelFormat(), PixelFormat::RGB888);
  const Bytes pixels = pixelsOf(loaded);
  // This has to stop the test on a mismatch, because the loop reads three bytes at a time.
  ASSERT_EQ(pixels.size(), 8u * 8 * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    // The margin of 2 allows for rounding in the colour conversion and compression; a
    // premultiplied red of 100 would be far outside it.
    EXPECT_NEAR(pixels[i], 200, 2);
    EXPECT_NEAR(pixels[i + 1], 100, 2);
    EXPECT_NEAR(pixels[i + 2], 50, 2);
  }
}

// Exposes the pixel format for formats no decoder here produces.
class FormatImage : public Image {
 public:
  // Changes only the label; the pixel bytes and their length stay as they were.
  void setFormat(PixelFormat format) { _pixelFormat = format; }
};

TEST_F(ImageTest, SaveChoosesWriterByLowerCasedExtension) {
  FormatImage image;
  ASSERT_TRUE(image.initWithRawData(kStraight.data(), 8, 2, 1, 8));
  EXPECT_TRUE(image.saveToFile(folder + "a.PNG"));
  EXPECT_TRUE(image.saveToFile(folder + "b.jpg"));
  // The JPEG writer answers to jpg alone, so the longer spelling is refused like an unknown
  // extension.
  EXPECT_FALSE(image.saveToFile(folder + "c.jpeg"));
  EXPECT_FALSE(image.saveToFile(folder + "d.bmp"));
  EXPECT_FALSE(image.saveToFile(folder + "noextension"));
  // Saving does not create the folder named in the path.
  EXPECT_FALSE(image.saveToFile(folder + "missing/e.png"));
  // The same image was saved as PNG above, so the format is now the only reason for refusal.
  image.setFormat(PixelFormat::A8);
  EXPECT_FALSE(image.saveToFile(folder + "f.png"));
}

TEST_F(ImageTest, WriteErrorsReturnFalseInsteadOfEndingTheProcess) {
  // Files that land on /dev/full accept the open and fail every write.
  Bytes pixels(64 * 64 * 4);
  // The values wrap at 256, so pixel 37 * 7 = 259 is stored as 3, and the picture is not one flat
  // colour.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  Image image;
  ASSERT_TRUE(image.initWithRawData(pixels.data(), 0, 64, 64, 8));
  // Both writers are tried because libjpeg and libpng report errors in their own ways, and
  // libjpeg's default handler would exit the process.
  for (const char* name : {"full.jpg", "full.png"}) {
    const std::string path = folder + name;
    // The link gives the device a name with an extension, which saveToFile needs to choose a
    // writer.
    ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
    EXPECT_FALSE(image.saveToFile(path)) << name;
  }
  // The failed attempts must leave the image usable for a further save.
  EXPECT_TRUE(image.saveToFile(folder + "fine.jpg"));
}

}  // namespace
