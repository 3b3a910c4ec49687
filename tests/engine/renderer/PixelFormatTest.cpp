/*
 * Pins the pixel format table and the lookups for bit sizes and names to literal values, then
 * checks that a texture takes its bits per element from its descriptor's format, both when built
 * and when the descriptor is updated.
 */
#include <gtest/gtest.h>

#include "engine/renderer/backend/PixelFormat.h"
#include "support/RecordingDevice.h"

using engine::backend::PixelFormat;
namespace be = engine::backend;

TEST(PixelFormatTest, InfoMapHoldsExactlyTheDirectFormats) {
  struct Row {
    PixelFormat format;
    int bits;
    bool compressed;
    bool alpha;
  };
  // Rows are matched to map entries by position, so a new format goes in at the place its enum
  // value gives it, not at the end. A8 and the S3TC formats are expected with the alpha flag
  // false.
  const Row rows[] = {
      {PixelFormat::BGRA8888, 32, false, true}, {PixelFormat::RGBA8888, 32, false, true},
      {PixelFormat::RGB888, 24, false, false},  {PixelFormat::RGB565, 16, false, false},
      {PixelFormat::A8, 8, false, false},       {PixelFormat::I8, 8, false, false},
      {PixelFormat::AI88, 16, false, true},     {PixelFormat::RGBA4444, 16, false, true},
      {PixelFormat::RGB5A1, 16, false, true},   {PixelFormat::S3TC_DXT1, 4, true, false},
      {PixelFormat::S3TC_DXT3, 8, true, false}, {PixelFormat::S3TC_DXT5, 8, true, false},
  };
  const auto& map = be::getPixelFormatInfoMap();
  // Fatal on purpose: the loop below advances the iterator once a row, and a shorter map would
  // take it past the end.
  ASSERT_EQ(map.size(), std::size(rows));
  auto it = map.begin();
  for (const auto& row : rows) {
    // Iteration runs by ascending format value, the order of the rows above.
    ASSERT_EQ(it->first, row.format);
    EXPECT_EQ(it->second.bitsPerPixel, row.bits);
    EXPECT_EQ(it->second.compressed, row.compressed);
    EXPECT_EQ(it->second.alpha, row.alpha);
    ++it;
  }
  EXPECT_EQ(map.count(PixelFormat::PVRTC4), 0u);
  EXPECT_EQ(map.count(PixelFormat::D24S8), 0u);
}

TEST(PixelFormatTest, BitsPerPixelOfNoFormatIsZero) {
  EXPECT_EQ(be::getBitsPerPixelForFormat(PixelFormat::AUTO), 0);
  EXPECT_EQ(be::getBitsPerPixelForFormat(PixelFormat::NONE), 0);
  EXPECT_EQ(be::getBitsPerPixelForFormat(PixelFormat::A8), 8);
  EXPECT_EQ(be::getBitsPerPixelForFormat(PixelFormat::RGB888), 24);
}

TEST(PixelFormatTest, DescriptionStrings) {
  // A format can have table info and still no name: BGRA8888 is in the table above yet gives null,
  // so callers must check before printing. The reverse holds for ATC_INTERPOLATED_ALPHA.
  EXPECT_EQ(be::getStringForFormat(PixelFormat::BGRA8888), nullptr);
  EXPECT_EQ(be::getStringForFormat(PixelFormat::NONE), nullptr);
  EXPECT_EQ(be::getStringForFormat(PixelFormat::AUTO), nullptr);
  EXPECT_EQ(be::getStringForFormat(PixelFormat::D24S8), nullptr);
  EXPECT_STREQ(be::getStringForFormat(PixelFormat::RGBA8888), "RGBA8888");
  EXPECT_STREQ(be::getStringForFormat(PixelFormat::RGB5A1), "RGB5A1");
  EXPECT_STREQ(be::getStringForFormat(PixelFormat::ATC_INTERPOLATED_ALPHA), "ATC_INTERPOLATED_ALPHA");
  EXPECT_STREQ(be::getStringForFormat(PixelFormat::MTL_ABGR4), "MTL_ABGR4");
}

TEST(PixelFormatTest, TextureBackendTakesBitsPerElementFromFormat) {
  be::TextureDescriptor descriptor;
  descriptor.textureFormat = PixelFormat::RGBA8888;
  descriptor.width = 4;
  descriptor.height = 2;
  halcytest::RecordingTexture2D texture(descriptor);
  EXPECT_EQ(texture.getBitsPerElement(), 32);
  EXPECT_EQ(texture.getWidth(), 4u);
  EXPECT_FALSE(texture.hasMipmaps());

  // The texture held 32 bits until here, so reading 0 after the update shows that the old size is
  // replaced, not kept.
  descriptor.textureFormat = static_cast<PixelFormat>(25);
  texture.updateTextureDescriptor(descriptor);
  EXPECT_EQ(texture.getBitsPerElement(), 0);
  descriptor.textureFormat = PixelFormat::AUTO;
  texture.updateTextureDescriptor(descriptor);
  EXPECT_EQ(texture.getBitsPerElement(), 0);
}
