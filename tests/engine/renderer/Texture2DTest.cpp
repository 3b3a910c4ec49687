/*
 * Checks what a texture sends to the graphics backend by putting a recording device in its place
 * and reading back the descriptors, uploads and sampler changes it collected. Pixel data enters as
 * raw mipmap levels, as a made or decoded image, or as text drawn by a replaceable renderer
 * callback, and the tests compare the stored format and bytes with what went in. The default alpha
 * format and the text renderer are process-wide settings, so a test that changes one has to see it
 * restored before the next test runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UploadRecorder.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/platform/Device.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace {

using engine::Texture2D;
using engine::backend::PixelFormat;
using enginetest::UploadTexture;
using Bytes = std::vector<unsigned char>;
namespace be = engine::backend;

// An image with whatever format and pixels a case needs.
class MadeImage : public engine::Image {
 public:
  // Fills the base class's fields directly, so no decoder runs and the format need not agree with
  // the pixel data. The extra byte keeps the allocation size above zero when there are no pixels.
  MadeImage(PixelFormat format, const Bytes& pixels, int width, int height, std::string path = "") {
    _pixelFormat = format;
    _width = width;
    _height = height;
    _dataLen = static_cast<int64_t>(pixels.size());
    _data = static_cast<unsigned char*>(std::malloc(pixels.size() + 1));
    std::memcpy(_data, pixels.data(), pixels.size());
    _filePath = std::move(path);
  }
};

class Texture2DTest : public ::testing::Test {
 protected:
  // The default alpha format is static and would otherwise carry over into later tests.
  void TearDown() override { Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO); }

  // The downcast holds because textures made in these tests get their backend texture from the
  // recording device below.
  static UploadTexture* uploads(const Texture2D& texture) {
    return static_cast<UploadTexture*>(texture.getBackendTexture());
  }

  // Built before the test body runs and destroyed after it, so the textures local to a test are
  // created and released while the recording device is in place.
  enginetest::ScopedUploadDevice scoped;
};

// A new texture already owns a backend texture, before any pixels are given. The two sides mark
// the missing format differently: NONE in the backend descriptor, AUTO in the texture itself.
TEST_F(Texture2DTest, StartsWithAnEmptyLinearClampedBackendTexture) {
  Texture2D texture;
  ASSERT_EQ(scoped.device->created.size(), 1u);
  const auto& made = scoped.device->created[0];
  EXPECT_EQ(made.textureFormat, PixelFormat::NONE);
  EXPECT_EQ(made.width, 0u);
  EXPECT_EQ(made.samplerDescriptor.magFilter, be::SamplerFilter::LINEAR);
  EXPECT_EQ(made.samplerDescriptor.sAddressMode, be::SamplerAddressMode::CLAMP_TO_EDGE);
  EXPECT_EQ(texture.getPixelFormat(), PixelFormat::AUTO);
  EXPECT_FALSE(texture.isContain9PatchInfo());
  EXPECT_EQ(texture.getStringForFormat(), nullptr);
}

TEST_F(Texture2DTest, MipmapLevelsHalveDownToOnePixel) {
  // Four bytes a pixel: 16 x 4 takes 256 bytes, 8 x 2 takes 64 and 4 x 1 takes 16. The lengths
  // have to match the halved sizes, since a level carries no width or height of its own.
  Bytes level0(16 * 4 * 4, 1), level1(8 * 2 * 4, 2), level2(4 * 1 * 4, 3);
  Texture2D::MipmapInfo levels[] = {{level0.data(), static_cast<int32_t>(level0.size())},
                                    {level1.data(), static_cast<int32_t>(level1.size())},
                                    {level2.data(), static_cast<int32_t>(level2.size())}};
  Texture2D texture;
  ASSERT_TRUE(texture.initWithMipmaps(levels, 3, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 16, 4));
  const auto& sent = uploads(texture)->uploads;
  ASSERT_EQ(sent.size(), 3u);
  // The columns are width, height and level.
  const size_t expected[3][3] = {{16, 4, 0}, {8, 2, 1}, {4, 1, 2}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].width, expected[i][0]);
    EXPECT_EQ(sent[i].height, expected[i][1]);
    EXPECT_EQ(sent[i].level, expected[i][2]);
  }
  // The descriptor goes out once: the format never changed between levels.
  ASSERT_EQ(uploads(texture)->descriptors.size(), 1u);
  EXPECT_EQ(uploads(texture)->descriptors[0].samplerDescriptor.minFilter,
            be::SamplerFilter::LINEAR_MIPMAP_NEAREST);
  EXPECT_TRUE(texture.getContentSizeInPixels().equals(engine::Size(16, 4)));
  EXPECT_EQ(texture.getMaxS(), 1.0f);

  // Halving stops at one pixel: a 1 x 1 texture given three levels uploads 1 x 1 three times and
  // not a size of zero.
  Texture2D one;
  Bytes pixel(4, 9);
  Texture2D::MipmapInfo tiny[] = {{pixel.data(), 4}, {pixel.data(), 4}, {pixel.data(), 4}};
  ASSERT_TRUE(one.initWithMipmaps(tiny, 3, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 1, 1));
  for (const auto& upload : uploads(one)->uploads) {
    EXPECT_EQ(upload.width, 1u);
    EXPECT_EQ(upload.height, 1u);
  }
  // With a single level there is nothing to choose between, so the minifying filter stays plain
  // LINEAR.
  Texture2D single;
  ASSERT_TRUE(single.initWithMipmaps(tiny, 1, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 1, 1));
  EXPECT_EQ(uploads(single)->descriptors[0].samplerDescriptor.minFilter, be::SamplerFilter::LINEAR);
}

// The three refusals are a level count of zero, a format that is not accepted for upload, and
// AUTO, which names no actual layout. They share one texture, so the checks at the end also show
// that a refused call leaves its format and size as they were at construction.
TEST_F(Texture2DTest, RefusedUploadsChangeNothing) {
  Bytes pixel(4, 9);
  Texture2D::MipmapInfo level{pixel.data(), 4};
  Texture2D texture;
  EXPECT_FALSE(texture.initWithMipmaps(&level, 0, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 1, 1));
  EXPECT_FALSE(texture.initWithMipmaps(&level, 1, PixelFormat::ETC, PixelFormat::ETC, 1, 1));
  EXPECT_FALSE(texture.initWithMipmaps(&level, 1, PixelFormat::AUTO, PixelFormat::AUTO, 1, 1));
  EXPECT_TRUE(uploads(texture)->uploads.empty());
  EXPECT_EQ(texture.getPixelFormat(), PixelFormat::AUTO);
  EXPECT_EQ(texture.getPixelsWide(), 0);
}

// The requested RGBA8888 is ignored: the block goes up as it came and the texture reports the
// compressed format. One DXT1 block covers 4 x 4 pixels in 8 bytes, which is the length expected
// here.
TEST_F(Texture2DTest, CompressedLevelsGoUpUnconverted) {
  Bytes block(8, 0x55);
  Texture2D::MipmapInfo level{block.data(), 8};
  Texture2D texture;
  ASSERT_TRUE(texture.initWithMipmaps(&level, 1, PixelFormat::S3TC_DXT1, PixelFormat::RGBA8888, 4, 4));
  ASSERT_EQ(uploads(texture)->uploads.size(), 1u);
  EXPECT_EQ(uploads(texture)->uploads[0].compressedLength, 8u);
  EXPECT_EQ(texture.getPixelFormat(), PixelFormat::S3TC_DXT1);
}

// One row of the conversion table: a one-pixel image in imageFormat, the format asked for, and the
// format and bytes that must reach the backend.
struct ImageFormatCase {
  const char* name;
  PixelFormat imageFormat;
  Bytes pixels;
  PixelFormat requested;
  PixelFormat stored;
  Bytes uploaded;
};

class Texture2DImageFormats : public Texture2DTest, public ::testing::WithParamInterface<ImageFormatCase> {};

// The stored format is checked on the texture and on its backend texture, because both keep one
// and they have to agree with the uploaded bytes.
TEST_P(Texture2DImageFormats, ChoosesTheRenderFormat) {
  const auto& c = GetParam();
  MadeImage image(c.imageFormat, c.pixels, 1, 1);
  Texture2D texture;
  ASSERT_TRUE(texture.initWithImage(&image, c.requested));
  EXPECT_EQ(texture.getPixelFormat(), c.stored);
  ASSERT_EQ(uploads(texture)->uploads.size(), 1u);
  EXPECT_EQ(uploads(texture)->uploads[0].bytes, c.uploaded);
  EXPECT_EQ(uploads(texture)->getTextureFormat(), c.stored);
}

// The 16-bit pixels are read low byte first. 0xFFFF as RGB565 shifts 31 up to 248 and 63 up to
// 252, leaving the low bits zero, while RGBA4444 spreads a nibble of 15 to the full 255. {0x01,
// 0xF8} is 0xF801: red 31 gives 248 and the alpha bit gives 255. The format asked for is not
// binding: A8 stays A8 when RGBA8888 is requested, and RGBA asked for as RGB565 stays RGBA8888,
// whereas RGB888 is honoured by dropping alpha.
const ImageFormatCase kImageFormats[] = {
    {"I8", PixelFormat::I8, {9}, PixelFormat::AUTO, PixelFormat::RGBA8888, {9, 9, 9, 255}},
    {"AI88", PixelFormat::AI88, {9, 77}, PixelFormat::AUTO, PixelFormat::RGBA8888, {9, 9, 9, 77}},
    {"RGB565",
     PixelFormat::RGB565,
     {0xFF, 0xFF},
     PixelFormat::AUTO,
     PixelFormat::RGBA8888,
     {248, 252, 248, 255}},
    {"RGBA4444",
     PixelFormat::RGBA4444,
     {0x0F, 0xF0},
     PixelFormat::AUTO,
     PixelFormat::RGBA8888,
     {255, 0, 0, 255}},
    {"RGB5A1", PixelFormat::RGB5A1, {0x01, 0xF8}, PixelFormat::NONE, PixelFormat::RGBA8888, {248, 0, 0, 255}},
    {"RGB888", PixelFormat::RGB888, {1, 2, 3}, PixelFormat::AUTO, PixelFormat::RGB888, {1, 2, 3}},
    {"A8StaysA8", PixelFormat::A8, {66}, PixelFormat::RGBA8888, PixelFormat::A8, {66}},
    {"RgbaAsked565GoesUpAsRgba",
     PixelFormat::RGBA8888,
     {1, 2, 3, 4},
     PixelFormat::RGB565,
     PixelFormat::RGBA8888,
     {1, 2, 3, 4}},
    {"RgbaAskedRgb888",
     PixelFormat::RGBA8888,
     {1, 2, 3, 4},
     PixelFormat::RGB888,
     PixelFormat::RGB888,
     {1, 2, 3}},
};

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which
// limits what a new row may be called.
INSTANTIATE_TEST_SUITE_P(Texture2D, Texture2DImageFormats, ::testing::ValuesIn(kImageFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Texture2DTest, ImageUsesTheDefaultAlphaFormat) {
  Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGB888);
  MadeImage image(PixelFormat::RGBA8888, {1, 2, 3, 4}, 1, 1);
  Texture2D texture;
  // Without a format argument the default set above decides, so the RGBA pixel is stored as
  // RGB888.
  ASSERT_TRUE(texture.initWithImage(&image));
  EXPECT_EQ(texture.getPixelFormat(), PixelFormat::RGB888);
}

TEST_F(Texture2DTest, OversizedImageFailsAfterTakingItsPath) {
  // One pixel past the limit is the smallest width that must fail. The height of 1 keeps the
  // buffer to a single row.
  const int tooWide = engine::Configuration::getInstance()->getMaxTextureSize() + 1;
  MadeImage image(PixelFormat::RGBA8888, Bytes(static_cast<size_t>(tooWide) * 4), tooWide, 1,
                  "/tmp/wide.png");
  Texture2D texture;
  EXPECT_FALSE(texture.initWithImage(&image));
  // The path is taken over before the size is checked, so it is set even though the call fails and
  // nothing is uploaded.
  EXPECT_EQ(texture.getPath(), "/tmp/wide.png");
  EXPECT_TRUE(uploads(texture)->uploads.empty());
  EXPECT_FALSE(texture.initWithImage(nullptr));
}

// A refusal at the upload stage has to come back through initWithImage as false and not be lost on
// the way.
TEST_F(Texture2DTest, ImageWhoseUploadIsRefusedReportsFailure) {
  // PVRTC data without a format-table entry cannot be uploaded.
  MadeImage image(PixelFormat::PVRTC4, Bytes(32, 0), 8, 8);
  Texture2D texture;
  EXPECT_FALSE(texture.initWithImage(&image));
}

TEST_F(Texture2DTest, DecodedImageUploadsItsPremultipliedPixels) {
  const Bytes straight = {200, 100, 50, 128};
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(straight.data(), 4, 1, 1, 8));
  // Has to come before initWithImage, which takes both the pixels and the premultiplied flag from
  // the image. Alpha 128 is about half, so 200, 100 and 50 become 100, 50 and 25, and alpha itself
  // is unchanged.
  image.premultiplyAlpha();
  Texture2D texture;
  ASSERT_TRUE(texture.initWithImage(&image));
  EXPECT_TRUE(texture.hasPremultipliedAlpha());
  EXPECT_EQ(uploads(texture)->uploads[0].bytes, (Bytes{100, 50, 25, 128}));
}

TEST_F(Texture2DTest, TextAsksTheRendererWithAlignmentCodeAndScaledFont) {
  int askedAlign = 0;
  engine::FontDefinition asked;
  // Stands in for the platform's text drawing. It stores the arguments in locals captured by
  // reference, so it must be uninstalled before this test returns.
  engine::Device::setTextRenderer([&](const char*, const engine::FontDefinition& definition, int align,
                                      int& width, int& height, bool& premultiplied) {
    askedAlign = align;
    asked = definition;
    width = 2;
    height = 1;
    premultiplied = true;
    // Two RGBA pixels, one opaque white and one fully transparent. Converted to A8 only their
    // alpha is left, giving 255 and 0.
    const Bytes bitmap = {255, 255, 255, 255, 0, 0, 0, 0};
    engine::Data data;
    data.copy(bitmap.data(), static_cast<int64_t>(bitmap.size()));
    return data;
  });
  Texture2D::setDefaultAlphaPixelFormat(PixelFormat::A8);
  engine::FontDefinition definition;
  definition.fontSize = 12;
  definition.alignment = engine::TextHAlignment::RIGHT;
  definition.vertAlignment = engine::TextVAlignment::CENTER;
  definition.shadow.shadowEnabled = true;
  Texture2D texture;
  ASSERT_TRUE(texture.initWithString("Hi", definition));
  // The vertical alignment is the high hex digit and the horizontal one the low digit: CENTER is 3
  // and RIGHT is 2, hence 0x32.
  EXPECT_EQ(askedAlign, 0x32);
  EXPECT_EQ(asked.fontSize, 12);
  // The shadow was enabled in the definition passed in, but is switched off in the copy that
  // reaches the renderer.
  EXPECT_FALSE(asked.shadow.shadowEnabled);
  // The bitmap went up converted to the default alpha format.
  EXPECT_EQ(texture.getPixelFormat(), PixelFormat::A8);
  EXPECT_EQ(uploads(texture)->uploads[0].bytes, (Bytes{255, 0}));
  EXPECT_TRUE(texture.hasPremultipliedAlpha());

  const struct {
    engine::TextHAlignment h;
    engine::TextVAlignment v;
    int code;
  } codes[] = {{engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP, 0x11},
               {engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER, 0x33},
               {engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM, 0x22}};
  for (const auto& c : codes) {
    Texture2D text;
    // This overload builds the definition from separate arguments and cuts the font size to a
    // whole number, so 10.7 arrives as 10 and is not rounded to 11.
    ASSERT_TRUE(text.initWithString("x", "Sans", 10.7f, engine::Size(), c.h, c.v));
    EXPECT_EQ(askedAlign, c.code);
    EXPECT_EQ(asked.fontSize, 10);
  }
  // Removes the callback while the locals it refers to still exist.
  engine::Device::setTextRenderer(nullptr);
}

// An empty string, a null pointer and an empty bitmap all end in false, and none of them leaves an
// upload behind.
TEST_F(Texture2DTest, TextFailsWithoutTextOrBitmap) {
  Texture2D texture;
  EXPECT_FALSE(texture.initWithString("", engine::FontDefinition{}));
  EXPECT_FALSE(texture.initWithString(nullptr, engine::FontDefinition{}));
  // A font of no size draws nothing: the empty bitmap is a failure.
  EXPECT_FALSE(texture.initWithString("text", engine::FontDefinition{}));
  EXPECT_TRUE(uploads(texture)->uploads.empty());
}

TEST_F(Texture2DTest, FilterChangesAreSentOnlyWhenTheModeFlips) {
  Texture2D texture;
  // A new texture is already smooth, so this call changes nothing and sends nothing. Of the two
  // alias calls that follow, only the first is a change.
  texture.setAntiAliasTexParameters();
  EXPECT_TRUE(uploads(texture)->samplers.empty());
  texture.setAliasTexParameters();
  texture.setAliasTexParameters();
  ASSERT_EQ(uploads(texture)->samplers.size(), 1u);
  // Refers to an entry in the recorder's own list, so it is read before the next sampler change
  // adds another.
  const auto& alias = uploads(texture)->samplers[0];
  EXPECT_EQ(alias.magFilter, be::SamplerFilter::NEAREST);
  EXPECT_EQ(alias.minFilter, be::SamplerFilter::NEAREST);
  // A filter change does not name an address mode; DONT_CARE is sent in its place.
  EXPECT_EQ(alias.sAddressMode, be::SamplerAddressMode::DONT_CARE);
  // Mipmaps have to exist before the switch back, because the smooth minifying filter is then the
  // mipmapped one and not plain LINEAR.
  texture.generateMipmap();
  texture.setAntiAliasTexParameters();
  ASSERT_EQ(uploads(texture)->samplers.size(), 2u);
  EXPECT_EQ(uploads(texture)->samplers[1].minFilter, be::SamplerFilter::LINEAR_MIPMAP_NEAREST);
  EXPECT_TRUE(texture.hasMipmaps());
}

TEST_F(Texture2DTest, AlphaCompanionMarksPremultiplied) {
  Texture2D texture;
  // Setting null leaves the texture without a companion and must not mark it premultiplied.
  texture.setAlphaTexture(nullptr);
  EXPECT_FALSE(texture.hasPremultipliedAlpha());
  EXPECT_FALSE(texture.hasAlphaTexture());
  auto* alpha = new Texture2D();
  texture.setAlphaTexture(alpha);
  // One reference is the test's own from new and the other is the texture's. The release below
  // gives up the first, and the companion lives on through the second.
  EXPECT_EQ(alpha->getReferenceCount(), 2u);
  alpha->release();
  EXPECT_TRUE(texture.hasPremultipliedAlpha());
  EXPECT_TRUE(texture.hasAlphaTexture());
}

TEST_F(Texture2DTest, CapInsetsPerFrameFallBackToTheDefault) {
  Texture2D texture;
  // A made-up address that serves only as a lookup key. It must never be dereferenced, so the
  // texture may compare it but not retain it or read through it.
  auto* frame = reinterpret_cast<engine::SpriteFrame*>(0x10);
  // A null frame sets the default insets, which a frame without its own entry then gets.
  texture.addSpriteFrameCapInset(nullptr, engine::Rect(1, 2, 3, 4));
  ASSERT_TRUE(texture.isContain9PatchInfo());
  EXPECT_TRUE(texture.getSpriteFrameCapInset(frame).equals(engine::Rect(1, 2, 3, 4)));
  texture.addSpriteFrameCapInset(frame, engine::Rect(5, 6, 7, 8));
  EXPECT_TRUE(texture.getSpriteFrameCapInset(frame).equals(engine::Rect(5, 6, 7, 8)));
  EXPECT_TRUE(texture.getSpriteFrameCapInset(nullptr).equals(engine::Rect(1, 2, 3, 4)));
  // Removing the frame's entry uncovers the default again; the default itself stays.
  texture.removeSpriteFrameCapInset(frame);
  EXPECT_TRUE(texture.getSpriteFrameCapInset(frame).equals(engine::Rect(1, 2, 3, 4)));
}

TEST_F(Texture2DTest, UpdatesAndAdoptedBackendTextures) {
  Texture2D texture;
  // An area of width 0 is refused, while a null data pointer alone is not, as the next call shows.
  EXPECT_FALSE(texture.updateWithData(nullptr, 0, 0, 0, 4));
  EXPECT_TRUE(texture.updateWithData(nullptr, 1, 2, 3, 4));
  EXPECT_EQ(uploads(texture)->subUploads.at(0), (std::vector<size_t>{1, 2, 3, 4, 0}));

  be::TextureDescriptor descriptor;
  descriptor.width = 30;
  descriptor.height = 20;
  auto* target = scoped.device->newTexture(descriptor);
  ASSERT_TRUE(texture.initWithBackendTexture(target, true));
  // The texture adds its own reference to the adopted target, so the caller still has to release
  // the one it got from newTexture.
  EXPECT_EQ(target->getReferenceCount(), 2u);
  target->release();
  EXPECT_EQ(texture.getBackendTexture(), target);
  // The size comes from the adopted texture's descriptor, not from any upload.
  EXPECT_EQ(texture.getPixelsWide(), 30);
  EXPECT_TRUE(texture.getContentSize().equals(engine::Size(30, 20)));
  EXPECT_TRUE(texture.hasPremultipliedAlpha());
}

TEST_F(Texture2DTest, DrawInRectQueuesAStripWithTheTexturesExtents) {
  Bytes pixels(4 * 2 * 4, 0);
  Texture2D texture;
  ASSERT_TRUE(texture.initWithData(pixels.data(), 32, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 4, 2,
                                   engine::Size(4, 2), false));
  // Halving maxS both narrows the drawn strip and stops its u coordinate at 0.5, so the visible
  // half is not stretched.
  texture.setMaxS(0.5f);
  texture.drawAtPoint(engine::Vec2(10, 20), 3.0f);
  const auto& command = texture.getCustomCommand();
  EXPECT_EQ(command.getGlobalOrder(), 3.0f);
  EXPECT_EQ(command.getPrimitiveType(), be::PrimitiveType::TRIANGLE_STRIP);
  const auto& blend = command.getPipelineDescriptor().blendDescriptor;
  EXPECT_TRUE(blend.blendEnabled);
  EXPECT_EQ(blend.sourceRGBBlendFactor, be::BlendFactor::SRC_ALPHA);
  EXPECT_EQ(blend.destinationRGBBlendFactor, be::BlendFactor::ONE_MINUS_SRC_ALPHA);
  // The cast gives null if the vertex buffer did not come from the recording device, and the
  // assertion then stops the test before the buffer is read.
  auto* buffer = dynamic_cast<halcytest::RecordingBuffer*>(command.getVertexBuffer());
  ASSERT_NE(buffer, nullptr);
  // Four vertices of x, y, u and v: 16 floats, or 64 bytes. The bottom two come first with v = 1
  // and the top two follow with v = 0, since v runs downwards.
  float vertices[16];
  ASSERT_EQ(buffer->bytes.size(), sizeof(vertices));
  std::memcpy(vertices, buffer->bytes.data(), sizeof(vertices));
  // Width 4 x maxS 0.5 = 2, height 2 x maxT 1 = 2.
  const float expected[16] = {10, 20, 0, 1, 12, 20, 0.5f, 1, 10, 22, 0, 0, 12, 22, 0.5f, 0};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(vertices[i], expected[i]) << i;
  const auto* layout = command.getPipelineDescriptor().programState->getVertexLayout();
  // A stride of 16 with the texture coordinates at byte 8 matches the four floats a vertex, the
  // first two being the position.
  EXPECT_EQ(layout->getStride(), 16u);
  EXPECT_EQ(layout->getAttributes().at("a_texCoord").offset, 8u);
}

TEST_F(Texture2DTest, BitsPerPixelAndNamesFollowTheFormatTable) {
  // AUTO has no pixel size of its own and reports 0.
  EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::AUTO), 0);
  EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::A8), 8);
  Bytes pixels = {1, 2};
  Texture2D texture;
  // Raw data asked for in its own format is kept as it is, so the two bytes still count as 16 bits
  // a pixel, unlike an RGB5A1 image, which is expanded to RGBA8888.
  ASSERT_TRUE(texture.initWithData(pixels.data(), 2, PixelFormat::RGB5A1, PixelFormat::RGB5A1, 1, 1,
                                   engine::Size(1, 1)));
  EXPECT_STREQ(texture.getStringForFormat(), "RGB5A1");
  EXPECT_EQ(texture.getBitsPerPixelForFormat(), 16);
  // Pins the size of the format table: adding or removing a format means changing this number.
  EXPECT_EQ(Texture2D::getPixelFormatInfoMap().size(), 12u);
}

}  // namespace
