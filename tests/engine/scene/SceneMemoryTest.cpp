// What a screen held goes back to the system once the screen has gone: the
// GPU layer keeps freed heap memory for the next frames' reuse, and a screen
// of many large textures (a page of long texts) left behind would otherwise
// stay resident for as long as the process runs. Drawn for real with the
// director's frames on the GPU layer.
#include <vector>

#include "PixelFixture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "support/ProcessFigures.h"

namespace scenetest {
namespace {

constexpr int kTextures = 40;
constexpr int kTextureWidth = 1024;
constexpr int kTextureHeight = 512;
constexpr long kTextureKb = kTextureWidth * kTextureHeight * 4 / 1024;

long residentKb() { return halcytest::ProcessFigures::now().residentKb; }

using SceneMemoryTest = PixelTest;

TEST_F(SceneMemoryTest, AScreenThatWentGivesTheMemoryOfItsTexturesBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator holds freed memory in its quarantine and gives it back by its own rules";
#endif
  engine::Scene* screen = engine::Scene::create();
  std::vector<unsigned char> pixels(static_cast<size_t>(kTextureWidth) * kTextureHeight * 4);
  for (int i = 0; i < kTextures; ++i) {
    // Each its own picture, as each text of a page is.
    for (size_t p = 0; p < pixels.size(); p += 4096) pixels[p] = static_cast<unsigned char>(i + p);
    auto* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()),
                                      engine::backend::PixelFormat::RGBA8888,
                                      engine::backend::PixelFormat::RGBA8888, kTextureWidth, kTextureHeight,
                                      engine::Size(kTextureWidth, kTextureHeight)));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    texture->release();
    sprite->setScale(0.01f);
    sprite->setPosition(static_cast<float>(i), 32.0f);
    screen->addChild(sprite);
  }
  pixels = {};
  director->runWithScene(screen);
  for (int i = 0; i < 5; ++i) director->mainLoop();
  const long held = residentKb();

  // The next screen is made while the last still shows, as a screen's button
  // makes it: what it allocates lies above what the last one freed.
  engine::Scene* next = engine::Scene::create();
  for (int i = 0; i < 200; ++i) next->addChild(engine::Node::create());
  director->replaceScene(next);
  for (int i = 0; i < 8; ++i) director->mainLoop();
  const long after = residentKb();
  EXPECT_LT(after, held - kTextures * kTextureKb / 2)
      << "resident " << held / 1024 << " MB with the screen, " << after / 1024 << " MB after it went";
}

}  // namespace
}  // namespace scenetest
