// Textures of the Metal backend: pixel data in the engine's formats reaches
// the GPU as Metal lays it out, samplers follow the backend's settings, and
// read-backs deliver the rows in the order asked for.
#include <functional>
#include <thread>

#include "MetalFixture.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/metal/TextureCubeMTL.h"
#include "engine/renderer/metal/Utils.h"

namespace metaltest {
namespace {

using MetalTextureTest = MetalTest;

// One call of getUploadBytesPerRow and the row length it must return.
struct RowCase {
  be::PixelFormat format;
  size_t width;
  // Bits of a pixel as it is stored on the GPU, not as it comes in. RGB888 is therefore listed
  // with 32, the same as RGBA8888.
  uint8_t bitsPerElement;
  // Partly filled blocks count as whole ones: a DXT1 row 10 pixels wide has 3 blocks of 8 bytes,
  // 24 in all. The 0 for PVRTC4 and ETC means that no row length is given for them.
  size_t bytesPerRow;
};

// S3TC rows are rows of 4 x 4 blocks: 8 bytes per DXT1 block, 16 for DXT3 and DXT5.
const RowCase kRowCases[] = {
    {be::PixelFormat::S3TC_DXT1, 10, 4, 24}, {be::PixelFormat::S3TC_DXT3, 10, 8, 48},
    {be::PixelFormat::S3TC_DXT5, 10, 8, 48}, {be::PixelFormat::S3TC_DXT1, 4, 4, 8},
    {be::PixelFormat::RGBA8888, 10, 32, 40}, {be::PixelFormat::RGB888, 10, 32, 40},
    {be::PixelFormat::A8, 10, 8, 10},        {be::PixelFormat::BGRA8888, 3, 32, 12},
    {be::PixelFormat::PVRTC4, 16, 4, 0},     {be::PixelFormat::ETC, 16, 4, 0},
};

// Plain formats take width * bits / 8, so 10 pixels of 32 bits make 40 bytes. Block formats first
// round the width up to whole blocks.
TEST_F(MetalTextureTest, UploadRowLengthsFollowTheFormat) {
  for (const auto& c : kRowCases) {
    EXPECT_EQ(be::TextureMTL::getUploadBytesPerRow(c.format, c.width, c.bitsPerElement), c.bytesPerRow)
        << "format " << static_cast<int>(c.format) << " width " << c.width;
  }
}

// Uploads three bytes a pixel and reads four back. The caller's buffer stays tightly packed at 4 *
// 2 * 3 = 24 bytes, although the texture reports 32 bits a pixel and 16 bytes a row.
TEST_F(MetalTextureTest, Rgb888RowsAreWidenedWithOpaqueAlpha) {
  auto* texture = newTexture(4, 2, be::PixelFormat::RGB888);
  EXPECT_EQ(texture->getBitsPerElement(), 32);
  EXPECT_EQ(texture->getBytesPerRow(), 16u);
  std::vector<uint8_t> rgb(24);
  // The values 1 to 24 are all different, so a swapped channel or a shifted pixel shows. None of
  // them is 255, so the alpha checked below cannot have come from the source.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i + 1);
  texture->updateData(rgb.data(), 4, 2, 0);

  std::vector<uint8_t> stored;
  texture->getBytes(0, 0, 4, 2, true, [&](const unsigned char* bytes, size_t width, size_t height) {
    stored.assign(bytes, bytes + width * height * 4);
  });
  // Eight pixels of four bytes. The loop below indexes up to stored[31], so the size has to be
  // right before it starts.
  ASSERT_EQ(stored.size(), 32u);
  // Pixel 1, for example, must hold source bytes 3 to 5, the values 4, 5 and 6, followed by an
  // alpha of 255.
  for (size_t pixel = 0; pixel < 8; ++pixel) {
    EXPECT_EQ(stored[pixel * 4], rgb[pixel * 3]);
    EXPECT_EQ(stored[pixel * 4 + 1], rgb[pixel * 3 + 1]);
    EXPECT_EQ(stored[pixel * 4 + 2], rgb[pixel * 3 + 2]);
    EXPECT_EQ(stored[pixel * 4 + 3], 255);
  }
}

// A 4 x 4 block of one colour: both end points the same RGB565 value, every index 0.
std::vector<uint8_t> colourBlock(uint16_t rgb565) {
  // The colours are stored low byte first: 0xF800 becomes 00 F8 00 F8, then four bytes of indices.
  // With equal end points DXT1 uses its mode with a transparent entry, but that is index 3, so
  // index 0 stays opaque.
  return {static_cast<uint8_t>(rgb565),
          static_cast<uint8_t>(rgb565 >> 8),
          static_cast<uint8_t>(rgb565),
          static_cast<uint8_t>(rgb565 >> 8),
          0,
          0,
          0,
          0};
}

// DXT3 and DXT5 put an alpha block of 8 bytes before the colour block.
std::vector<uint8_t> alphaBlock(be::PixelFormat format) {
  // DXT3 stores four bits of alpha for each of the 16 pixels, which makes 8 bytes; all bits set is
  // fully opaque.
  if (format == be::PixelFormat::S3TC_DXT3) return std::vector<uint8_t>(8, 0xFF);
  return {255, 255, 0, 0, 0, 0, 0, 0};  // DXT5: both alpha end points 255, indices 0
}

// Compressed data is checked by drawing it into an RGBA8888 target and reading that back, which
// shows what the GPU makes of the blocks and where it puts them.
TEST_F(MetalTextureTest, S3tcUploadsDrawTheirBlocksInPlace) {
  // 12 x 8 pixels: two rows of three blocks, each block its own colour.
  const uint16_t colours[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xFFE0, 0x0000};
  // Each RGB565 channel used is either all zeros or all ones, so it expands to exactly 0 or 255
  // and the colours can be compared without a tolerance.
  const Rgba expected[6] = {kRed, kGreen, kBlue, kWhite, {255, 255, 0, 255}, kBlack};
  for (const be::PixelFormat format :
       {be::PixelFormat::S3TC_DXT1, be::PixelFormat::S3TC_DXT3, be::PixelFormat::S3TC_DXT5}) {
    SCOPED_TRACE("format " + std::to_string(static_cast<int>(format)));
    std::vector<uint8_t> data;
    for (const uint16_t colour : colours) {
      // DXT1 has no separate alpha block. Its six blocks take 48 bytes, while those of the other
      // two formats take 96.
      if (format != be::PixelFormat::S3TC_DXT1) {
        const auto alpha = alphaBlock(format);
        data.insert(data.end(), alpha.begin(), alpha.end());
      }
      const auto block = colourBlock(colour);
      data.insert(data.end(), block.begin(), block.end());
    }
    auto* texture = newTexture(12, 8, format);
    ASSERT_NE(texture->getMTLTexture(), nullptr);
    texture->updateCompressedData(data.data(), 12, 8, data.size(), 0);

    auto* target = newTexture(12, 8, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
    auto* state = newState(be::ProgramType::POSITION_TEXTURE, 12, 8);
    state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, texture);
    auto* commands = newCommandBuffer();
    commands->beginFrame();
    // The quad covers the 12 x 8 target exactly, one texel to a pixel, so the position of a block
    // in the texture is its position in the image.
    drawQuads(commands, newPipeline(), clearingPass(target), state, {quad(0, 0, 12, 8)}, {}, 12, 8);
    commands->endFrame();
    const Image image = readBack(target);
    for (int block = 0; block < 6; ++block) {
      // Blocks run left to right, then down: block 4 has its corner at (4, 4). Checking that pixel
      // and the opposite one at (7, 7) catches a block that is shifted or has a wrong row length.
      const int left = (block % 3) * 4, top = (block / 3) * 4;
      EXPECT_EQ(image.at(left, top), expected[block]) << "block " << block;
      EXPECT_EQ(image.at(left + 3, top + 3), expected[block]) << "block " << block;
    }
  }
}

// An upload that reaches past the edge is dropped as a whole, not clipped to the part that fits.
TEST_F(MetalTextureTest, UploadsThatDoNotFitAreIgnored) {
  auto* texture = textureOf(4, 4, std::vector<Rgba>(16, kBlue));
  std::vector<Rgba> red(16, kRed);
  // Column 1 plus 4 columns ends at 5 in a texture 4 wide; the next call does the same with the
  // rows. Had either been clipped, red pixels would show in the blue.
  texture->updateSubData(1, 0, 4, 4, 0, reinterpret_cast<uint8_t*>(red.data()));
  texture->updateSubData(0, 1, 4, 4, 0, reinterpret_cast<uint8_t*>(red.data()));
  EXPECT_TRUE(readBack(texture).covers(0, 0, 4, 4, kBlue, kBlue));

  // This one ends at column 4 and row 3, so it fits and changes just its own four pixels.
  texture->updateSubData(2, 1, 2, 2, 0, reinterpret_cast<uint8_t*>(red.data()));
  EXPECT_TRUE(readBack(texture).covers(2, 1, 2, 2, kRed, kBlue));
}

// The texture object exists even when Metal has no such format, so getMTLTexture can be null.
// Uploading and making mipmaps must cope with that, and hasMipmaps does not prove that there are
// levels to sample.
TEST_F(MetalTextureTest, FormatsWithoutAMetalFormGetNoTexture) {
  auto* texture = newTexture(4, 4, be::PixelFormat::RGB565);
  EXPECT_EQ(texture->getMTLTexture(), nullptr);
  std::vector<uint8_t> data(32, 0xAB);
  texture->updateData(data.data(), 4, 4, 0);
  texture->generateMipmaps();
  EXPECT_TRUE(texture->hasMipmaps());  // the flag is set; there is nothing to fill
}

// The fifth argument of getBytes chooses the order of the rows: true delivers the top row first,
// false the bottom row.
TEST_F(MetalTextureTest, ReadBackDeliversTopOrBottomRowFirst) {
  auto* texture = textureOf(2, 2, {kRed, kGreen, kBlue, kWhite});
  std::vector<Rgba> topFirst, bottomFirst;
  std::thread::id thread;
  texture->getBytes(0, 0, 2, 2, true, [&](const unsigned char* bytes, size_t, size_t) {
    topFirst = imageOf(bytes, 2, 2).pixels;
  });
  texture->getBytes(0, 0, 2, 2, false, [&](const unsigned char* bytes, size_t, size_t) {
    bottomFirst = imageOf(bytes, 2, 2).pixels;
    thread = std::this_thread::get_id();
  });
  EXPECT_EQ(topFirst, (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite}));
  // Only the rows change places; within a row the pixels still run from left to right.
  EXPECT_EQ(bottomFirst, (std::vector<Rgba>{kBlue, kWhite, kRed, kGreen}));
  // The callback runs on the calling thread. A default-constructed id stands for no thread, so the
  // comparison also fails if the callback was not called at all.
  EXPECT_EQ(thread, std::this_thread::get_id());

  // A rectangle of it.
  Image corner;
  // The callback receives the size of the rectangle, 1 x 1, not that of the texture. The pixel at
  // (1, 1) is the white one at the bottom right.
  texture->getBytes(1, 1, 1, 1, true, [&](const unsigned char* bytes, size_t width, size_t height) {
    corner = imageOf(bytes, width, height);
  });
  EXPECT_EQ(corner.pixels, std::vector<Rgba>{kWhite});
}

// The upload is in the texture's own byte order, blue first, but a read-back is in RGBA order.
// Callers need not look at the format to interpret the bytes.
TEST_F(MetalTextureTest, BgraTexturesReadBackInRgbaOrder) {
  auto* texture = newTexture(1, 1, be::PixelFormat::BGRA8888);
  // Three different colour values, so that red and blue left unswapped would be noticed.
  uint8_t bgra[4] = {30, 20, 10, 255};
  texture->updateData(bgra, 1, 1, 0);
  EXPECT_EQ(readBack(texture).pixels, std::vector<Rgba>{(Rgba{10, 20, 30, 255})});
}

// Metal samples an alpha-only format as 0 for red, green and blue, and the program writes that to
// the target as it is.
TEST_F(MetalTextureTest, AlphaOnlyTexturesSampleAsBlackWithAlpha) {
  auto* texture = newTexture(1, 1, be::PixelFormat::A8);
  uint8_t alpha = 128;
  texture->updateData(&alpha, 1, 1, 0);
  auto* target = newTexture(2, 2, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  auto* state = newState(be::ProgramType::POSITION_TEXTURE, 2, 2);
  state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, texture);
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  // The white clear makes it visible that the quad was drawn. A result of exactly {0, 0, 0, 128}
  // also shows that nothing was blended with the white beneath it.
  drawQuads(commands, newPipeline(), clearingPass(target, kWhite), state, {quad(0, 0, 2, 2)}, {}, 2, 2);
  commands->endFrame();
  EXPECT_TRUE(readBack(target).covers(0, 0, 2, 2, {0, 0, 0, 128}, {}));
}

// DONT_CARE means "as last set", while a value outside the enumeration gets a fixed fallback. The
// two halves of the test keep these cases apart.
TEST_F(MetalTextureTest, SamplerKeepChoicesReuseTheLastSettings) {
  auto* texture = newTexture(2, 2);
  texture->updateSamplerDescriptor({be::SamplerFilter::LINEAR, be::SamplerFilter::LINEAR_MIPMAP_NEAREST,
                                    be::SamplerAddressMode::CLAMP_TO_EDGE,
                                    be::SamplerAddressMode::MIRROR_REPEAT});
  const auto first = texture->getMTLSamplerState();
  texture->updateSamplerDescriptor({be::SamplerFilter::DONT_CARE, be::SamplerFilter::DONT_CARE,
                                    be::SamplerAddressMode::DONT_CARE, be::SamplerAddressMode::DONT_CARE});
  // A new sampler state is made although every setting was kept, so an unchanged pointer cannot be
  // counted on after an update.
  ASSERT_NE(texture->getMTLSamplerState(), first);
  const mtl::SamplerDescriptor& kept = texture->getMTLSamplerState()->descriptor();
  EXPECT_EQ(kept.magFilter, mtl::SamplerMinMagFilter::Linear);
  EXPECT_EQ(kept.minFilter, mtl::SamplerMinMagFilter::Linear);
  EXPECT_EQ(kept.sAddressMode, mtl::SamplerAddressMode::ClampToEdge);
  EXPECT_EQ(kept.tAddressMode, mtl::SamplerAddressMode::MirrorRepeat);
  // The mipmap part of LINEAR_MIPMAP_NEAREST is dropped: the sampler filters linearly within a
  // level but does not use the others.
  EXPECT_EQ(kept.mipFilter, mtl::SamplerMipFilter::NotMipmapped);

  // The settings in force are Linear and MirrorRepeat for the two values unknown here, so Nearest
  // and Repeat below can only be fallbacks, not settings that were kept.
  texture->updateSamplerDescriptor({be::SamplerFilter::NEAREST_MIPMAP_LINEAR,
                                    static_cast<be::SamplerFilter>(9), be::SamplerAddressMode::REPEAT,
                                    static_cast<be::SamplerAddressMode>(7)});
  const mtl::SamplerDescriptor& other = texture->getMTLSamplerState()->descriptor();
  EXPECT_EQ(other.magFilter, mtl::SamplerMinMagFilter::Nearest);
  EXPECT_EQ(other.minFilter, mtl::SamplerMinMagFilter::Nearest);
  EXPECT_EQ(other.sAddressMode, mtl::SamplerAddressMode::Repeat);
  EXPECT_EQ(other.tAddressMode, mtl::SamplerAddressMode::Repeat);
}

// The pixel centres fall at u = 0.25, 0.75, 1.25 and 1.75, and repeating brings the last two back
// to 0.25 and 0.75. Clamping would make both of them green.
TEST_F(MetalTextureTest, SamplerAddressModeRepeatsTheTextureOnScreen) {
  auto* texture = textureOf(2, 1, {kRed, kGreen});
  texture->updateSamplerDescriptor({be::SamplerFilter::NEAREST, be::SamplerFilter::NEAREST,
                                    be::SamplerAddressMode::REPEAT, be::SamplerAddressMode::REPEAT});
  auto* target = newTexture(4, 1, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  auto* state = newState(be::ProgramType::POSITION_TEXTURE, 4, 1);
  state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, texture);
  auto q = quad(0, 0, 4, 1);
  q.tr.texCoords.u = q.br.texCoords.u = 2;  // twice across
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  drawQuads(commands, newPipeline(), clearingPass(target), state, {q}, {}, 4, 1);
  commands->endFrame();
  EXPECT_EQ(readBack(target).pixels, (std::vector<Rgba>{kRed, kGreen, kRed, kGreen}));
}

// Tracks both the flag and the pixels of level 1, since the flag alone does not show whether a
// level was filled.
TEST_F(MetalTextureTest, MipmapsAreMadeOnceAndNeverForRenderTargets) {
  auto* texture = textureOf(4, 4, std::vector<Rgba>(16, kBlue));
  EXPECT_FALSE(texture->hasMipmaps());
  texture->generateMipmaps();
  EXPECT_TRUE(texture->hasMipmaps());
  Rgba level1{};
  // Reads one pixel of the 2 x 2 level straight from the Metal texture, with a row length of 4
  // bytes for the single pixel.
  texture->getMTLTexture()->getBytes(&level1, 4, mtl::regionMake2D(0, 0, 1, 1), 1);
  EXPECT_EQ(level1, kBlue);

  // A second call makes nothing: level 1 keeps what was put there since.
  std::vector<Rgba> red(4, kRed);
  texture->updateSubData(0, 0, 2, 2, 1, reinterpret_cast<uint8_t*>(red.data()));
  // Level 0 is still blue, so making the levels again would turn level 1 blue and the red below
  // would be lost.
  texture->generateMipmaps();
  texture->getMTLTexture()->getBytes(&level1, 4, mtl::regionMake2D(0, 0, 1, 1), 1);
  EXPECT_EQ(level1, kRed);

  auto* target = newTexture(4, 4, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  target->generateMipmaps();
  EXPECT_FALSE(target->hasMipmaps());
  // BGRA8888 is left without mipmaps too, although it is not a render target here.
  auto* bgra = newTexture(4, 4, be::PixelFormat::BGRA8888);
  bgra->generateMipmaps();
  EXPECT_FALSE(bgra->hasMipmaps());

  // An upload to another level counts as mipmaps.
  auto* uploaded = newTexture(4, 4);
  // The fifth argument is the level. Level 1 of a 4 x 4 texture is 2 x 2, so four pixels fill it.
  uploaded->updateSubData(0, 0, 2, 2, 1, reinterpret_cast<uint8_t*>(red.data()));
  EXPECT_TRUE(uploaded->hasMipmaps());
}

// Usage is fixed when the texture is made: only a render target gets the flag for rendering, on
// top of the one for sampling. The level count of 3 is for sizes 4, 2 and 1.
TEST_F(MetalTextureTest, RenderTargetsAreRenderableAndSampleable) {
  auto* colour = newTexture(4, 4, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  EXPECT_EQ(colour->getMTLTexture()->usage(), mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget);
  auto* depth = newTexture(4, 4, be::PixelFormat::D24S8, be::TextureUsage::RENDER_TARGET);
  ASSERT_NE(depth->getMTLTexture(), nullptr);
  // The depth-stencil format follows the configuration, as for every depth-stencil target.
  EXPECT_EQ(depth->getMTLTexture()->pixelFormat(), be::Utils::getDefaultDepthStencilFormat());
  EXPECT_EQ(newTexture(4, 4)->getMTLTexture()->usage(), mtl::TextureUsageShaderRead);
  // The full mipmap chain is there from the start.
  EXPECT_EQ(colour->getMTLTexture()->mipmapLevelCount(), 3u);
}

// The backend object stays the same while the Metal texture inside it is replaced, so a pointer
// from getMTLTexture should not be kept across updateTextureDescriptor.
TEST_F(MetalTextureTest, RedescribingATextureMakesANewOne) {
  auto* texture = textureOf(2, 2, std::vector<Rgba>(4, kRed));
  be::TextureDescriptor descriptor;
  descriptor.textureFormat = be::PixelFormat::RGB888;
  descriptor.width = 3;
  descriptor.height = 1;
  texture->updateTextureDescriptor(descriptor);
  EXPECT_EQ(texture->getMTLTexture()->width(), 3u);
  EXPECT_EQ(texture->getBitsPerElement(), 32);
  // Three pixels at the stored 4 bytes each, not the 9 bytes of the RGB888 source row.
  EXPECT_EQ(texture->getBytesPerRow(), 12u);

  // A format without a Metal form keeps the texture there was.
  descriptor.textureFormat = be::PixelFormat::RGBA4444;
  // A width other than the current 3, so that the check below can tell the kept texture from a new
  // one.
  descriptor.width = 8;
  texture->updateTextureDescriptor(descriptor);
  EXPECT_EQ(texture->getMTLTexture()->width(), 3u);
}

// Fills six faces with six different colours and then reads slice 0.
TEST_F(MetalTextureTest, CubeFacesUploadWholeAndSliceZeroReadsBack) {
  be::TextureDescriptor descriptor;
  descriptor.textureType = be::TextureType::TEXTURE_CUBE;
  descriptor.textureFormat = be::PixelFormat::RGBA8888;
  descriptor.width = descriptor.height = 2;
  auto* cube = keep(dynamic_cast<be::TextureCubeMTL*>(device->newTexture(descriptor)));
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(cube->getMTLTexture(), nullptr);
  EXPECT_EQ(cube->getMTLTexture()->textureType(), mtl::TextureType::TypeCube);
  const Rgba faces[6] = {kRed, kGreen, kBlue, kWhite, kBlack, {1, 2, 3, 4}};
  for (int face = 0; face < 6; ++face) {
    std::vector<Rgba> pixels(4, faces[face]);
    // No size is passed, so the buffer must hold a complete face, here 2 * 2 pixels.
    cube->updateFaceData(static_cast<be::TextureCubeFace>(face), pixels.data());
  }
  // Slice 0 is the first face; the later faces went to slices of their own.
  Image slice0;
  // If the faces had all gone to the same slice, the last one written, {1, 2, 3, 4}, would be read
  // here instead of red.
  cube->getBytes(0, 0, 2, 2, true, [&](const unsigned char* bytes, size_t width, size_t height) {
    slice0 = imageOf(bytes, width, height);
  });
  EXPECT_TRUE(slice0.covers(0, 0, 2, 2, kRed, kRed));
  cube->generateMipmaps();
  EXPECT_TRUE(cube->hasMipmaps());
}

// A frame's record tells a texture drawn as before by its version, so
// whatever changes the pixels it draws must change the version.
TEST_F(MetalTextureTest, EveryChangeToWhatATextureDrawsGivesItANewVersion) {
  // Both kinds of texture share size and format, so the same four pixels serve as a 2D image or as
  // one face of the cube.
  be::TextureDescriptor flat;
  flat.textureFormat = be::PixelFormat::RGBA8888;
  flat.width = flat.height = 2;
  be::TextureDescriptor cube = flat;
  cube.textureType = be::TextureType::TEXTURE_CUBE;
  std::vector<Rgba> pixels(4, kRed);
  be::SamplerDescriptor nearest;
  nearest.magFilter = nearest.minFilter = be::SamplerFilter::NEAREST;
  // One way of changing a texture; the name appears in the failure message.
  struct Change {
    const char* name;
    std::function<void(be::TextureBackend*, const be::TextureDescriptor&)> make;
  };
  const Change changes[] = {
      {"new bytes",
       [&](be::TextureBackend* t, const be::TextureDescriptor&) {
         // The two kinds have different upload calls and no common one, so the cast decides which
         // is used.
         if (auto* face = dynamic_cast<be::TextureCubemapBackend*>(t)) {
           face->updateFaceData(be::TextureCubeFace::POSITIVE_X, pixels.data());
         } else {
           dynamic_cast<be::Texture2DBackend*>(t)->updateData(reinterpret_cast<uint8_t*>(pixels.data()), 2, 2,
                                                              0);
         }
       }},
      {"another sampler",
       [&](be::TextureBackend* t, const be::TextureDescriptor&) { t->updateSamplerDescriptor(nearest); }},
      {"described again",
       [](be::TextureBackend* t, const be::TextureDescriptor& d) { t->updateTextureDescriptor(d); }},
      {"mipmaps made", [](be::TextureBackend* t, const be::TextureDescriptor&) { t->generateMipmaps(); }},
  };
  // The changes are applied one after another to the same texture, and each is compared with the
  // version just before it, so every single step must give a new one.
  for (const be::TextureDescriptor* descriptor : {&flat, &cube}) {
    auto* texture = keep(device->newTexture(*descriptor));
    ASSERT_NE(texture, nullptr);
    const char* kind = descriptor == &cube ? "cube" : "2D";
    // Versions must differ between textures as well, even newly made ones with equal descriptions.
    // Otherwise exchanging one for the other would look like drawing the same texture again.
    EXPECT_NE(texture->getContentVersion(), keep(device->newTexture(*descriptor))->getContentVersion())
        << kind << ": two textures share a version";
    for (const Change& change : changes) {
      const uint64_t before = texture->getContentVersion();
      // Describing the texture again passes the descriptor it was made with, so even a description
      // with equal values has to change the version.
      change.make(texture, *descriptor);
      EXPECT_NE(texture->getContentVersion(), before) << kind << ": " << change.name;
    }
  }
}

// An unknown type gives a null pointer, not a 2D texture as a substitute, so a caller that passes
// on a type from elsewhere has to check the result.
TEST_F(MetalTextureTest, DeviceMakesTexturesOnlyOfKnownTypes) {
  be::TextureDescriptor descriptor;
  descriptor.width = descriptor.height = 2;
  descriptor.textureType = static_cast<be::TextureType>(2);
  EXPECT_EQ(device->newTexture(descriptor), nullptr);
}

}  // namespace
}  // namespace metaltest
