// Sprites drawn for real: a scene of sprites from a generated sheet, a batch
// node and a nine-slice panel is rendered by the Metal backend on the GPU
// layer, read back and compared with a reference image.
//
// Run with HALCY_WRITE_REFERENCES=1 to rewrite the reference under
// tests/data/sprites/ from this rendering (then look at it before committing).
#include "support/TestEnvironment.h"
#include <cstdlib>
#include <functional>
#include <memory>

#include "SheetMaker.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/MetalFixture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace metaltest {
namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

constexpr int kTargetWidth = 96;
constexpr int kTargetHeight = 64;
const std::string kReference = halcytest::testDataDirectory() + "sprites/scene.png";

class SpriteRenderTest : public MetalTest {
 protected:
  void SetUp() override {
    MetalTest::SetUp();
    director = engine::Director::getInstance();
    renderer = std::make_unique<engine::Renderer>();
    renderer->init();
    renderer->setViewPort(0, 0, kTargetWidth, kTargetHeight);
    engine::Mat4 projection;
    engine::Mat4::createOrthographicOffCenter(0, kTargetWidth, 0, kTargetHeight, -1024, 1024, &projection);
    director->loadMatrix(engine::MATRIX_STACK_TYPE::PROJECTION, projection);
  }

  void TearDown() override {
    // Every texture goes while the GPU context is still current.
    engine::SpriteFrameCache::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    director->getTextureCache()->removeAllTextures();
    renderer.reset();
    MetalTest::TearDown();
  }

  // Runs fn as a callback command at globalOrder.
  void at(float globalOrder, std::function<void()> fn) {
    callbacks.push_back(std::make_unique<engine::CallbackCommand>());
    callbacks.back()->init(globalOrder);
    callbacks.back()->func = std::move(fn);
    renderer->addCommand(callbacks.back().get());
  }

  // Draws the tree into a target of its own and reads it back, top row first.
  Image render(engine::Node* root) {
    auto* target =
        newTexture(kTargetWidth, kTargetHeight, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
    renderer->beginFrame();
    at(-20, [&] { renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr); });
    renderer->clear(engine::ClearFlag::COLOR, {0.1f, 0.1f, 0.1f, 1.0f}, 1.0f, 0, -15);
    root->visit(renderer.get(), engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
    return readBack(target);
  }

  engine::Director* director = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  std::vector<std::unique_ptr<engine::CallbackCommand>> callbacks;
};

// Pixels whose channels differ by more than a few steps, out of all.
int differingPixels(const Image& actual, const engine::Image& reference) {
  int differing = 0;
  const unsigned char* bytes = reference.getData();
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const unsigned char* r = bytes + (y * actual.width + x) * 4;
      const Rgba a = actual.at(x, y);
      const int channels[4][2] = {{a.r, r[0]}, {a.g, r[1]}, {a.b, r[2]}, {a.a, r[3]}};
      for (const auto& pair : channels) {
        if (std::abs(pair[0] - pair[1]) > 8) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

void writeReference(const Image& image) {
  std::vector<unsigned char> bytes;
  for (const Rgba& c : image.pixels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
  auto* png = new engine::Image();
  ASSERT_TRUE(
      png->initWithRawData(bytes.data(), static_cast<int64_t>(bytes.size()), image.width, image.height, 8));
  ASSERT_TRUE(png->saveToFile(kReference, false));
  png->release();
}

TEST_F(SpriteRenderTest, SheetSpritesBatchAndNineSliceMatchTheReference) {
  const std::string folder = halcytest::makeTemporaryFolder("render");
  scenetest::writeSheetTexture(folder + "sheet.png", scenetest::standardSheet());
  scenetest::writeSheet(folder + "sheet.plist",
                        scenetest::sheetDictionary(scenetest::standardSheet(), 3, "sheet.png"));
  auto* frames = engine::SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile(folder + "sheet.plist");
  ASSERT_TRUE(frames->isSpriteFramesWithFileLoaded(folder + "sheet.plist"));
  engine::Texture2D* sheet = frames->getSpriteFrameByName("red.png")->getTexture();
  // Exact texels: the panel's border must not bleed into its centre.
  sheet->setAliasTexParameters();

  engine::Node* root = engine::Node::create();
  // Sprites of their own, one stored turned in the sheet.
  Sprite* red = Sprite::createWithSpriteFrameName("scarlet");
  red->setPosition(Vec2(12, 52));
  root->addChild(red);
  Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
  turned->setPosition(Vec2(44, 52));
  root->addChild(turned);
  Sprite* mirrored = Sprite::createWithSpriteFrameName("turned.png");
  mirrored->setPosition(Vec2(76, 52));
  mirrored->setFlippedY(true);
  root->addChild(mirrored);

  // A batch: green in front of a red child placed behind it, and a tinted sprite.
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(sheet);
  Sprite* green = Sprite::createWithSpriteFrameName("green.png");
  green->setPosition(Vec2(12, 28));
  batch->addChild(green);
  Sprite* behind = Sprite::createWithSpriteFrameName("red.png");
  behind->setPosition(Vec2(16, 8));
  green->addChild(behind, -1);
  Sprite* tinted = Sprite::createWithSpriteFrameName("green.png");
  tinted->setPosition(Vec2(40, 20));
  tinted->setColor(engine::Color3B(0, 128, 0));
  batch->addChild(tinted);
  root->addChild(batch);

  // The 24 x 24 panel stretched to 40 x 24 with its 8-pixel border kept.
  Sprite* panel = Sprite::createWithSpriteFrameName("panel.png");
  panel->setCenterRect(Rect(8, 8, 8, 8));
  panel->setContentSize(Size(40, 24));
  panel->setPosition(Vec2(72, 16));
  root->addChild(panel);

  const Image image = render(root);
  ASSERT_EQ(image.width, kTargetWidth);
  ASSERT_EQ(image.height, kTargetHeight);

  // What the scene means, read at pixel centres (rows from the top).
  auto pixel = [&](int x, int yUp) { return image.at(x, kTargetHeight - 1 - yUp); };
  EXPECT_EQ(pixel(12, 52), kRed);
  EXPECT_EQ(pixel(44, 55), (Rgba{255, 255, 0, 255}));  // the turned image's upper half
  EXPECT_EQ(pixel(44, 48), kBlue);
  EXPECT_EQ(pixel(76, 55), kBlue);  // flipped upside down
  EXPECT_EQ(pixel(12, 28), kGreen);
  EXPECT_EQ(pixel(16, 30), kGreen);                  // where the red child lies under the green parent
  EXPECT_EQ(pixel(24, 30), kRed);                    // where it shows
  EXPECT_EQ(pixel(40, 20), (Rgba{0, 128, 0, 255}));  // tinted
  EXPECT_EQ(pixel(53, 5), kWhite);                   // the panel's corner
  EXPECT_EQ(pixel(72, 16), (Rgba{255, 0, 255, 255}));
  EXPECT_EQ(pixel(83, 16), (Rgba{255, 0, 255, 255}));
  EXPECT_EQ(pixel(84, 16), kWhite);  // its right border, unstretched
  EXPECT_EQ(pixel(72, 27), kWhite);
  EXPECT_EQ(pixel(72, 28), (Rgba{26, 26, 26, 255}));

  if (std::getenv("HALCY_WRITE_REFERENCES") != nullptr) writeReference(image);
  auto* reference = new engine::Image();
  ASSERT_TRUE(reference->initWithImageFile(kReference)) << kReference;
  ASSERT_EQ(reference->getWidth(), kTargetWidth);
  ASSERT_EQ(reference->getHeight(), kTargetHeight);
  ASSERT_EQ(reference->getPixelFormat(), be::PixelFormat::RGBA8888);
  EXPECT_LE(differingPixels(image, *reference), kTargetWidth * kTargetHeight / 200);
  reference->release();
}

}  // namespace
}  // namespace metaltest
