// A batch whose vertices are all opaque white is drawn with the program that
// leaves out the multiply by the vertex colour. The same sprites (white ones
// beside tinted and faded ones of the same textures, scaled, turned, at
// fractional positions, sampling nearest and linear texels) are drawn once
// with that program offered and once with it taken out of the cache, so that
// every batch is drawn with the colour's multiply: each pixel must be the same.
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/MetalFixture.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramType.h"

namespace metaltest {
namespace {

constexpr int kViewWidth = 192;
constexpr int kViewHeight = 128;

class WhiteSpritesTest : public MetalDirectorTest {
 protected:
  WhiteSpritesTest() : MetalDirectorTest(kViewWidth, kViewHeight) {}

  void SetUp() override {
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    showTheViewInAWindowOfItsSize();
  }

  std::vector<Rgba> frame() {
    engine::Scene* scene = engine::Scene::create();
    const auto disc = [](int x, int y) {
      const int r2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
      const auto alpha = static_cast<uint8_t>(r2 < 100 ? 255 : r2 < 200 ? 160 : r2 < 256 ? 70 : 0);
      return Rgba{255, static_cast<uint8_t>(r2 > 120 ? 200 : 90), 40, alpha};
    };
    const auto chequer = [](int x, int y) {
      return (x + y) % 2 == 0 ? Rgba{250, 130, 17, 200} : Rgba{3, 77, 190, 255};
    };
    engine::Texture2D* nearest = imageOf(16, 16, disc);
    nearest->setAliasTexParameters();
    engine::Texture2D* linear = imageOf(8, 8, chequer);
    linear->setAntiAliasTexParameters();
    for (int i = 0; i < 300; ++i) {
      // Runs of one texture, so that white and coloured sprites share batches.
      auto* sprite = engine::Sprite::createWithTexture(i / 10 % 2 == 0 ? nearest : linear);
      sprite->setAnchorPoint(engine::Vec2(0, 0));
      sprite->setPosition(
          static_cast<float>((i * 37) % (kViewWidth - 24)) + static_cast<float>(i % 7) * 0.13f,
          static_cast<float>((i * 53) % (kViewHeight - 24)) + static_cast<float>(i % 4) * 0.25f);
      sprite->setScale(i % 4 == 0 ? 1.5f : i % 4 == 1 ? 0.75f : 1.0f);
      if (i % 9 == 0) sprite->setRotation(30.0f);
      // Every third run all white; the others mix in tinted and faded sprites.
      if (i / 10 % 3 != 0) {
        if (i % 5 == 0) sprite->setColor(engine::Color3B(255, 180, 90));
        if (i % 7 == 1) sprite->setOpacity(static_cast<uint8_t>(90 + i % 120));
        // White in every channel but one.
        if (i % 11 == 2) sprite->setColor(engine::Color3B(255, 255, 254));
      }
      scene->addChild(sprite);
    }
    showWhole(scene);
    return windowPixels;
  }
};

TEST_F(WhiteSpritesTest, ShowTheSamePixelsAsWithTheColoursMultiply) {
  namespace be = engine::backend;
  const std::vector<Rgba> plain = frame();
  be::ProgramCache* cache = be::ProgramCache::getInstance();
  ASSERT_NE(cache, nullptr);
  ASSERT_NE(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR_WHITE), nullptr);
  cache->removeProgram(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR_WHITE));
  ASSERT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR_WHITE), nullptr);
  const std::vector<Rgba> multiplied = frame();

  ASSERT_EQ(plain.size(), static_cast<size_t>(kViewWidth * kViewHeight));
  ASSERT_EQ(multiplied.size(), plain.size());
  int differing = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == multiplied[i]) continue;
    if (++differing <= 5) {
      ADD_FAILURE() << "pixel (" << i % kViewWidth << ", " << i / kViewWidth << " from the bottom) is "
                    << plain[i] << " with the plain program, " << multiplied[i] << " with the multiply";
    }
  }
  EXPECT_EQ(differing, 0);
  // The sprites do show.
  int background = 0;
  for (const Rgba& pixel : plain) background += pixel == plain.front() ? 1 : 0;
  EXPECT_LT(background, kViewWidth * kViewHeight / 2);
}

}  // namespace
}  // namespace metaltest
