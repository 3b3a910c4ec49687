// Texture uploads, read-backs, copies and mipmaps, per pixel format.
#include <gtest/gtest.h>

#include <cstring>

#include "GpuTestContext.h"

namespace gputest {
namespace {

class TextureTest : public GpuTest {
 protected:
  // Draws the whole texture into a target of the same size, one texel per pixel.
  std::vector<Rgba> sample(const std::shared_ptr<mtl::Texture>& texture) {
    auto target = makeTexture(texture->width(), texture->height());
    auto pipeline = makePipeline(kTextureVertexShader, kTextureFragmentShader);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setFragmentTexture(texture, 0);
    encoder->setFragmentSamplerState(device_->newSamplerState({}), 0);
    drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, {255, 255, 255, 255}));
    encoder->endEncoding();
    commands->commit();
    return readPixels(target);
  }
};

TEST_F(TextureTest, UncompressedUploadsReadBackAndSampleAsMetalDoes) {
  struct Case {
    mtl::PixelFormat format;
    size_t bytesPerPixel;
    std::vector<uint8_t> texels;  // 2 x 2, in the format's own byte order
    Rgba sampledFirst;            // what a shader reads from the first texel
  };
  const Case cases[] = {
      {mtl::PixelFormat::RGBA8Unorm,
       4,
       {10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {10, 20, 30, 40}},
      {mtl::PixelFormat::BGRA8Unorm,
       4,
       {10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {30, 20, 10, 40}},
      {mtl::PixelFormat::A8Unorm, 1, {200, 1, 2, 3}, {0, 0, 0, 200}},
      {mtl::PixelFormat::R8Unorm, 1, {200, 1, 2, 3}, {200, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    auto texture = makeTexture(3, 3, c.format);
    ASSERT_NE(texture, nullptr);
    // Rows padded by 3 bytes, into the bottom-right 2 x 2 corner.
    const size_t row = 2 * c.bytesPerPixel + 3;
    std::vector<uint8_t> padded(row * 2, 0xEE);
    for (size_t y = 0; y < 2; ++y) {
      std::memcpy(&padded[y * row], &c.texels[y * 2 * c.bytesPerPixel], 2 * c.bytesPerPixel);
    }
    texture->replaceRegion(mtl::regionMake2D(1, 1, 2, 2), 0, padded.data(), row);

    std::vector<uint8_t> back(row * 2, 0xEE);
    texture->getBytes(back.data(), row, mtl::regionMake2D(1, 1, 2, 2), 0);
    EXPECT_EQ(back, padded);
    EXPECT_EQ(sample(texture)[1 * 3 + 1], c.sampledFirst);
  }
}

TEST_F(TextureTest, S3tcUploadsDecodeToTheirBlockColours) {
  // Solid blocks: colour 0 with every index 0 (DXT1 in its opaque four-colour mode).
  auto dxt1 = [](uint16_t color) {
    return std::vector<uint8_t>{uint8_t(color), uint8_t(color >> 8), 0, 0, 0, 0, 0, 0};
  };
  auto dxt3 = [&](uint8_t alphaNibble, uint16_t color) {
    std::vector<uint8_t> block(8, uint8_t(alphaNibble * 0x11));
    auto c = dxt1(color);
    block.insert(block.end(), c.begin(), c.end());
    return block;
  };
  auto dxt5 = [&](uint8_t alpha, uint16_t color) {
    std::vector<uint8_t> block = {alpha, 0, 0, 0, 0, 0, 0, 0};
    auto c = dxt1(color);
    block.insert(block.end(), c.begin(), c.end());
    return block;
  };
  struct Case {
    mtl::PixelFormat format;
    std::vector<uint8_t> first, second;
    Rgba firstColor, secondColor;
  };
  const Case cases[] = {
      {mtl::PixelFormat::BC1_RGBA, dxt1(0xF800), dxt1(0x07E0), {255, 0, 0, 255}, {0, 255, 0, 255}},
      {mtl::PixelFormat::BC2_RGBA, dxt3(0x8, 0x001F), dxt3(0xF, 0xF800), {0, 0, 255, 136}, {255, 0, 0, 255}},
      {mtl::PixelFormat::BC3_RGBA, dxt5(200, 0x07E0), dxt5(255, 0x001F), {0, 255, 0, 200}, {0, 0, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const size_t blockBytes = c.first.size();
    // Two blocks side by side, tightly packed.
    auto wide = makeTexture(8, 4, c.format);
    ASSERT_NE(wide, nullptr);
    std::vector<uint8_t> row = c.first;
    row.insert(row.end(), c.second.begin(), c.second.end());
    wide->replaceRegion(mtl::regionMake2D(0, 0, 8, 4), 0, row.data(), 2 * blockBytes);
    auto pixels = sample(wide);
    EXPECT_EQ(pixels[0], c.firstColor);
    EXPECT_EQ(pixels[3 * 8 + 7], c.secondColor);

    // Two blocks stacked, with padded rows of blocks.
    auto tall = makeTexture(4, 8, c.format);
    std::vector<uint8_t> rows(2 * (blockBytes + 5), 0xEE);
    std::memcpy(&rows[0], c.first.data(), blockBytes);
    std::memcpy(&rows[blockBytes + 5], c.second.data(), blockBytes);
    tall->replaceRegion(mtl::regionMake2D(0, 0, 4, 8), 0, rows.data(), blockBytes + 5);
    pixels = sample(tall);
    EXPECT_EQ(pixels[0], c.firstColor);
    EXPECT_EQ(pixels[7 * 4 + 3], c.secondColor);
  }
}

TEST_F(TextureTest, CubeFacesAreSlicesInMetalOrder) {
  auto cube = device_->newTexture(
      mtl::TextureDescriptor::textureCubeDescriptor(mtl::PixelFormat::RGBA8Unorm, 1, false));
  ASSERT_NE(cube, nullptr);
  for (size_t face = 0; face < 6; ++face) {
    const Rgba texel{uint8_t(face * 40), uint8_t(255 - face * 40), 7, 255};
    cube->replaceRegion(mtl::regionMake2D(0, 0, 1, 1), 0, face, &texel, 4, 4);
  }
  auto pipeline = makePipeline(kColorVertexShader, R"(
uniform samplerCube u_Env;
uniform vec3 u_direction;
void main() { gl_FragColor = textureCube(u_Env, u_direction); }
)");
  ASSERT_NE(pipeline, nullptr);
  struct Case {
    float direction[4];
    size_t face;
  };
  const Case cases[] = {{{1, 0, 0, 0}, 0},  {{-1, 0, 0, 0}, 1}, {{0, 1, 0, 0}, 2},
                        {{0, -1, 0, 0}, 3}, {{0, 0, 1, 0}, 4},  {{0, 0, -1, 0}, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    auto target = makeTexture(1, 1);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setFragmentTexture(cube, 0);
    encoder->setFragmentSamplerState(device_->newSamplerState({}), 0);
    encoder->setFragmentBytes(c.direction, sizeof(c.direction), 1);
    drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, {255, 255, 255, 255}));
    encoder->endEncoding();
    commands->commit();
    EXPECT_EQ(readPixels(target)[0], (Rgba{uint8_t(c.face * 40), uint8_t(255 - c.face * 40), 7, 255}));
  }
}

TEST_F(TextureTest, UploadOutsideTheLevelIsIgnored) {
  auto texture = makeTexture(64, 64);
  std::vector<uint8_t> ones(64 * 64 * 4, 1), twos(64 * 64 * 4, 2);
  texture->replaceRegion(mtl::regionMake2D(0, 0, 64, 64), 0, ones.data(), 64 * 4);
  texture->replaceRegion(mtl::regionMake2D(1, 0, 64, 64), 0, twos.data(), 64 * 4);
  std::vector<uint8_t> back(64 * 64 * 4);
  texture->getBytes(back.data(), 64 * 4, mtl::regionMake2D(0, 0, 64, 64), 0);
  EXPECT_EQ(back, ones);
}

TEST_F(TextureTest, BlitCopiesRegionsAndGeneratesMipmaps) {
  auto source = makeTexture(4, 4);
  std::vector<Rgba> texels(16);
  for (size_t i = 0; i < 16; ++i) texels[i] = {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 255};
  source->replaceRegion(mtl::regionMake2D(0, 0, 4, 4), 0, texels.data(), 16);
  auto destination = makeTexture(4, 4);
  auto mipmapped = device_->newTexture(
      mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 4, 4, true));
  ASSERT_EQ(mipmapped->mipmapLevelCount(), 3u);
  std::vector<Rgba> flat(16, Rgba{40, 80, 120, 255});
  mipmapped->replaceRegion(mtl::regionMake2D(0, 0, 4, 4), 0, flat.data(), 16);

  auto commands = queue_->commandBuffer();
  auto blit = commands->blitCommandEncoder();
  blit->copyFromTexture(source, 0, 0, {1, 1, 0}, {2, 2, 1}, destination, 0, 0, {0, 2, 0});
  blit->generateMipmapsForTexture(mipmapped);
  blit->endEncoding();
  commands->commit();

  auto copied = readPixels(destination);
  EXPECT_EQ(copied[2 * 4 + 0], texels[1 * 4 + 1]);
  EXPECT_EQ(copied[3 * 4 + 1], texels[2 * 4 + 2]);
  Rgba smallest{};
  mipmapped->getBytes(&smallest, 4, mtl::regionMake2D(0, 0, 1, 1), 2);
  EXPECT_EQ(smallest, (Rgba{40, 80, 120, 255}));
}

}  // namespace
}  // namespace gputest
