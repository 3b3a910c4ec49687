// Labels drawn for real on the Metal backend over the GPU layer, read back and
// compared with reference images.
//
// Run with HALCY_WRITE_REFERENCES=1 to rewrite the references under
// tests/data/text/ from this rendering (then look at them before committing).
#include "support/TestEnvironment.h"
#include <cstdlib>
#include <string>

#include "TextFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/MetalFixture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/BuildPaths.h"

namespace metaltest {
namespace {

using engine::Label;

constexpr int kTargetWidth = 160;
constexpr int kTargetHeight = 64;

class LabelPixelTest : public MetalDirectorTest {
 protected:
  LabelPixelTest() : MetalDirectorTest(kTargetWidth, kTargetHeight) {}

  void SetUp() override {
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    drawOneUnitAPixel();
    renderer = director->getRenderer();
    target =
        newTexture(kTargetWidth, kTargetHeight, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  }

  void TearDown() override {
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    MetalDirectorTest::TearDown();
    engine::FileUtils::destroyInstance();
  }

  // One frame of the node over a dark grey target; its pixels, top row first.
  Image drawFrame(engine::Node* root) {
    renderer->beginFrame();
    renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr);
    renderer->setViewPort(0, 0, kTargetWidth, kTargetHeight);
    renderer->clear(engine::ClearFlag::COLOR, {0.2f, 0.2f, 0.2f, 1.0f}, 1.0f, 0, -1000.0f);
    root->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
    return readBack(target);
  }

  // Compares with tests/data/text/<name>.png, rewriting it first when asked.
  void expectMatchesReference(const Image& image, const std::string& name) {
    const std::string path = halcytest::testDataDirectory() + "text/" + name + ".png";
    ASSERT_EQ(image.width, kTargetWidth);
    ASSERT_EQ(image.height, kTargetHeight);
    if (std::getenv("HALCY_WRITE_REFERENCES") != nullptr) {
      std::vector<unsigned char> rgba;
      // The frame is drawn over an opaque clear, so its colours are what shows;
      // the reference keeps them opaque so that loading it changes nothing.
      for (const Rgba& pixel : image.pixels) rgba.insert(rgba.end(), {pixel.r, pixel.g, pixel.b, 255});
      auto* written = new engine::Image();
      written->initWithRawData(rgba.data(), static_cast<int64_t>(rgba.size()), image.width, image.height, 8);
      written->saveToFile(path, false);
      written->release();
    }
    auto* reference = new engine::Image();
    ASSERT_TRUE(reference->initWithImageFile(path)) << path;
    ASSERT_EQ(reference->getWidth(), image.width);
    ASSERT_EQ(reference->getHeight(), image.height);
    // Opaque references may load as three bytes a pixel.
    const auto stride = static_cast<size_t>(reference->getDataLen()) / image.pixels.size();
    ASSERT_GE(stride, 3u);
    int differing = 0;
    const unsigned char* bytes = reference->getData();
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const Rgba a = image.pixels[i];
      const unsigned char* r = bytes + i * stride;
      if (std::abs(a.r - r[0]) > 8 || std::abs(a.g - r[1]) > 8 || std::abs(a.b - r[2]) > 8) {
        ++differing;
      }
    }
    reference->release();
    EXPECT_LE(differing, image.width * image.height / 200) << name;
  }

  // Pixels close to the colour.
  static int count(const Image& image, Rgba colour, int tolerance = 24) {
    int found = 0;
    for (const Rgba& pixel : image.pixels) {
      if (std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
          std::abs(pixel.b - colour.b) <= tolerance) {
        ++found;
      }
    }
    return found;
  }

  // The bounding columns and rows (top first) of pixels near the colour.
  struct Box {
    int left = kTargetWidth, top = kTargetHeight, right = -1, bottom = -1;
  };
  static Box boxOf(const Image& image, Rgba colour) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const Rgba pixel = image.at(x, y);
        if (std::abs(pixel.r - colour.r) <= 24 && std::abs(pixel.g - colour.g) <= 24 &&
            std::abs(pixel.b - colour.b) <= 24) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
      }
    }
    return box;
  }

  engine::Renderer* renderer = nullptr;
  be::TextureMTL* target = nullptr;
};

constexpr Rgba kGrey{51, 51, 51, 255};

TEST_F(LabelPixelTest, ATrueTypeLabelDrawsItsShadowOutlineAndTextInThatOrder) {
  Label* label = Label::createWithTTF("Hi!", enginetest::kBundleFont, 36);
  ASSERT_NE(label, nullptr);
  label->setTextColor(engine::Color4B(255, 255, 255, 255));
  label->enableOutline(engine::Color4B(0, 0, 255, 255), 2);
  label->enableShadow(engine::Color4B(0, 255, 0, 255), engine::Size(4, -4));
  label->setAnchorPoint(engine::Vec2::ZERO);
  label->setPosition(20, 8);
  const Image image = drawFrame(label);

  EXPECT_EQ(label->getLabelType(), engine::LabelType::TTF);
  EXPECT_EQ(label->getLabelEffectType(), engine::LabelEffect::OUTLINE);
  EXPECT_GT(count(image, kWhite), 60);
  EXPECT_GT(count(image, kBlue), 60);
  EXPECT_GT(count(image, kGreen), 30);
  // The shadow lies down and to the right of the outlined text.
  const Box text = boxOf(image, kBlue);
  const Box shadow = boxOf(image, kGreen);
  EXPECT_GT(shadow.right, text.right);
  EXPECT_GT(shadow.bottom, text.bottom);
  // Nothing is drawn left of the label's origin.
  for (int y = 0; y < kTargetHeight; ++y) ASSERT_EQ(image.at(10, y), kGrey) << y;
  expectMatchesReference(image, "outline_shadow");
}

TEST_F(LabelPixelTest, WrappedJapaneseTextFillsTwoLinesInItsBox) {
  // 日本語のテキスト, wrapped in a box four characters wide.
  Label* label = Label::createWithTTF(
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88",
      enginetest::kBundleFont, 20, engine::Size(90, 60), engine::TextHAlignment::CENTER,
      engine::TextVAlignment::CENTER);
  ASSERT_NE(label, nullptr);
  label->setTextColor(engine::Color4B(255, 255, 0, 255));
  label->setAnchorPoint(engine::Vec2::ZERO);
  label->setPosition(35, 2);
  EXPECT_EQ(label->getStringNumLines(), 2);
  const Image image = drawFrame(label);
  const Box box = boxOf(image, Rgba{255, 255, 0, 255});
  EXPECT_GE(box.left, 35);
  EXPECT_LE(box.right, 35 + 90);
  // Two lines of 20-point glyphs stand more than 30 pixels high.
  EXPECT_GT(box.bottom - box.top, 30);
  expectMatchesReference(image, "japanese_wrapped");
}

TEST_F(LabelPixelTest, ASystemFontLabelDrawsItsTextureAndItsShadow) {
  Label* label = Label::createWithSystemFont("Sys", "Helvetica", 32);
  label->setTextColor(engine::Color4B(255, 0, 0, 255));
  label->enableShadow(engine::Color4B(0, 0, 255, 255), engine::Size(3, -3));
  label->setAnchorPoint(engine::Vec2::ZERO);
  label->setPosition(20, 12);
  const Image image = drawFrame(label);
  EXPECT_EQ(label->getLabelType(), engine::LabelType::STRING_TEXTURE);
  ASSERT_NE(label->getTextSprite(), nullptr);
  const engine::Size size = label->getContentSize();
  EXPECT_GT(size.width, 30);
  EXPECT_GE(size.height, 32);
  EXPECT_GT(count(image, kRed), 80);
  EXPECT_GT(count(image, kBlue), 20);
  const Box text = boxOf(image, kRed);
  const Box shadow = boxOf(image, kBlue);
  EXPECT_GT(shadow.right, text.right);
  EXPECT_GT(shadow.bottom, text.bottom);
  EXPECT_GE(text.left, 20);
  expectMatchesReference(image, "system_font");
}

TEST_F(LabelPixelTest, ALabelAtlasShowsTheCellOfEachCharacter) {
  // Four 8 × 8 cells, red, green, blue and white, for the letters a to d.
  const Rgba cells[] = {kRed, kGreen, kBlue, kWhite};
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 8; ++y) {
    for (const Rgba& cell : cells) {
      for (int x = 0; x < 8; ++x) pixels.insert(pixels.end(), {cell.r, cell.g, cell.b, cell.a});
    }
  }
  auto* texture = new engine::Texture2D();
  ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()),
                                    engine::Texture2D::PixelFormat::RGBA8888,
                                    engine::Texture2D::PixelFormat::RGBA8888, 32, 8, engine::Size(32, 8)));
  engine::LabelAtlas* label = engine::LabelAtlas::create();
  ASSERT_TRUE(label->initWithString("dcba", texture, 8, 8, 'a'));
  texture->release();
  label->setScale(2.0f);
  label->setAnchorPoint(engine::Vec2::ZERO);
  label->setPosition(16, 16);
  const Image image = drawFrame(label);
  // Read at the centres of the four doubled cells (rows from the top).
  const int row = kTargetHeight - 1 - 24;
  EXPECT_EQ(image.at(24, row), kWhite);
  EXPECT_EQ(image.at(40, row), kBlue);
  EXPECT_EQ(image.at(56, row), kGreen);
  EXPECT_EQ(image.at(72, row), kRed);
  EXPECT_EQ(image.at(88, row), kGrey);
  EXPECT_EQ(image.at(24, kTargetHeight - 1 - 40), kGrey);
  expectMatchesReference(image, "label_atlas");
}

}  // namespace
}  // namespace metaltest
