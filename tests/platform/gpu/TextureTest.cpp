// Texture uploads, read-backs, copies and mipmaps, per pixel format.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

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

// Levels past the first get storage only when something uses them; what the
// earlier levels hold survives, and each use reads back what was put there.
TEST_F(TextureTest, LevelsGetStorageAtTheirFirstUseAndKeepWhatEarlierLevelsHold) {
  auto pattern = [](size_t count, uint8_t seed) {
    std::vector<Rgba> texels(count);
    for (size_t i = 0; i < count; ++i) texels[i] = {uint8_t(seed + i), uint8_t(seed * 2 + i), uint8_t(i * 3), 255};
    return texels;
  };
  auto newMipmapped = [&] {
    return device_->newTexture(
        mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 8, 8, true));
  };
  auto levelBytes = [](const std::shared_ptr<mtl::Texture>& texture, size_t level) {
    const size_t side = 8 >> level;
    std::vector<Rgba> back(side * side, Rgba{1, 2, 3, 4});
    texture->getBytes(back.data(), side * 4, mtl::regionMake2D(0, 0, side, side), level);
    return back;
  };
  const auto base = pattern(64, 10), second = pattern(16, 90), third = pattern(4, 170);

  // An upload covering the whole first level is all a sprite sheet ever gets.
  auto sheet = newMipmapped();
  ASSERT_EQ(sheet->mipmapLevelCount(), 4u);
  EXPECT_EQ(sheet->preparedLevelCount(), 1u);
  sheet->replaceRegion(mtl::regionMake2D(0, 0, 8, 8), 0, base.data(), 8 * 4);
  EXPECT_EQ(sheet->preparedLevelCount(), 1u);
  EXPECT_EQ(levelBytes(sheet, 0), base);
  EXPECT_EQ(sample(sheet), base);

  struct Case {
    const char* use;
    std::function<void(const std::shared_ptr<mtl::Texture>&)> apply;
    size_t prepared;
    size_t level;
    std::vector<Rgba> expected;  // empty: the level's contents are not compared
  };
  const Case cases[] = {
      {"upload to level 1",
       [&](const auto& t) { t->replaceRegion(mtl::regionMake2D(0, 0, 4, 4), 1, second.data(), 4 * 4); }, 2, 1,
       second},
      {"upload to level 2 first",
       [&](const auto& t) { t->replaceRegion(mtl::regionMake2D(0, 0, 2, 2), 2, third.data(), 2 * 4); }, 3, 2,
       third},
      {"copy into level 1",
       [&](const auto& t) {
         auto source = makeTexture(4, 4);
         source->replaceRegion(mtl::regionMake2D(0, 0, 4, 4), 0, second.data(), 4 * 4);
         auto commands = queue_->commandBuffer();
         auto blit = commands->blitCommandEncoder();
         blit->copyFromTexture(source, 0, 0, {0, 0, 0}, {4, 4, 1}, t, 0, 1, {0, 0, 0});
         blit->endEncoding();
         commands->commit();
       },
       2, 1, second},
      {"draw into level 2",
       [&](const auto& t) {
         mtl::RenderPassDescriptor pass;
         pass.colorAttachments[0].texture = t;
         pass.colorAttachments[0].level = 2;
         pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
         pass.colorAttachments[0].clearColor = {0, 0, 0, 1};
         auto commands = queue_->commandBuffer();
         auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
         drawStrip(*encoder, makePipeline(kColorVertexShader, kColorFragmentShader),
                   quad(-1, 1, 1, -1, {200, 100, 50, 255}));
         encoder->endEncoding();
         commands->commit();
       },
       3, 2, std::vector<Rgba>(4, Rgba{200, 100, 50, 255})},
      {"mipmaps made from level 0",
       [&](const auto& t) {
         auto commands = queue_->commandBuffer();
         auto blit = commands->blitCommandEncoder();
         blit->generateMipmapsForTexture(t);
         blit->endEncoding();
         commands->commit();
       },
       4, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    auto texture = newMipmapped();
    texture->replaceRegion(mtl::regionMake2D(0, 0, 8, 8), 0, base.data(), 8 * 4);
    c.apply(texture);
    EXPECT_EQ(texture->preparedLevelCount(), c.prepared);
    EXPECT_EQ(levelBytes(texture, 0), base);
    if (!c.expected.empty()) {
      EXPECT_EQ(levelBytes(texture, c.level), c.expected);
    }
  }
}

// A mipmapping sampler on a texture whose later levels were never used reads
// the first level (the texture is complete), minified or not.
TEST_F(TextureTest, AMipmappingSamplerReadsTheFirstLevelWhileOnlyItIsUsed) {
  auto texture = device_->newTexture(
      mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 16, 16, true));
  const std::vector<Rgba> flat(16 * 16, Rgba{30, 60, 90, 255});
  texture->replaceRegion(mtl::regionMake2D(0, 0, 16, 16), 0, flat.data(), 16 * 4);
  mtl::SamplerDescriptor sampler;
  sampler.minFilter = mtl::SamplerMinMagFilter::Linear;
  sampler.magFilter = mtl::SamplerMinMagFilter::Linear;
  sampler.mipFilter = mtl::SamplerMipFilter::Linear;
  auto target = makeTexture(4, 4);
  auto pipeline = makePipeline(kTextureVertexShader, kTextureFragmentShader);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target);
  encoder->setFragmentTexture(texture, 0);
  encoder->setFragmentSamplerState(device_->newSamplerState(sampler), 0);
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, {255, 255, 255, 255}));
  encoder->endEncoding();
  commands->commit();
  EXPECT_EQ(texture->preparedLevelCount(), 1u);
  for (const Rgba& pixel : readPixels(target)) EXPECT_EQ(pixel, (Rgba{30, 60, 90, 255}));
}

// A render target is drawn into whole and read back as drawn, its one level
// given storage once.
TEST_F(TextureTest, ARenderTargetReadsBackWhatWasDrawn) {
  auto descriptor = mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::BGRA8Unorm, 64, 32, false);
  descriptor.usage = mtl::TextureUsageRenderTarget | mtl::TextureUsageShaderRead;
  auto target = device_->newTexture(descriptor);
  ASSERT_NE(target, nullptr);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target, {0, 0, 1, 1});
  // The left half red, the right half left as cleared.
  drawStrip(*encoder, makePipeline(kColorVertexShader, kColorFragmentShader),
            quad(-1, 1, 0, -1, {255, 0, 0, 255}));
  encoder->endEncoding();
  commands->commit();
  const auto pixels = readPixels(target);
  ASSERT_EQ(pixels.size(), 64u * 32u);
  for (size_t y : {size_t(0), size_t(31)}) {
    EXPECT_EQ(pixels[y * 64 + 0], (Rgba{255, 0, 0, 255})) << y;
    EXPECT_EQ(pixels[y * 64 + 31], (Rgba{255, 0, 0, 255})) << y;
    EXPECT_EQ(pixels[y * 64 + 32], (Rgba{0, 0, 255, 255})) << y;
    EXPECT_EQ(pixels[y * 64 + 63], (Rgba{0, 0, 255, 255})) << y;
  }
  EXPECT_EQ(target->preparedLevelCount(), 1u);
}

// Mesa's software rasteriser draws rectangles on its cheap path only into
// targets it keeps in B, G, R, A byte order, and samples images with its own
// arithmetic there only from textures kept in that order: drawables are made
// so that it keeps them so, images so that it keeps them in R, G, B, A order.
// A target reads back fastest in the order it is kept.
TEST_F(TextureTest, TheSoftwareRasteriserKeepsDrawablesInBgraAndImagesInRgbaOrder) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr) {
    GTEST_SKIP() << "not Mesa's software rasteriser";
  }
  const struct {
    mtl::PixelFormat format;
    GLint keptAs;
  } cases[] = {{mtl::PixelFormat::BGRA8Unorm, GL_BGRA}, {mtl::PixelFormat::RGBA8Unorm, GL_RGBA}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    auto texture = makeTexture(4, 4, c.format);
    ASSERT_NE(texture, nullptr);
    const std::vector<Rgba> texels(16, Rgba{10, 20, 30, 255});
    texture->replaceRegion(mtl::regionMake2D(0, 0, 4, 4), 0, texels.data(), 16);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glTexture(), 0);
    GLint readFormat = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(readFormat, c.keptAs);
  }
}

}  // namespace
}  // namespace gputest
