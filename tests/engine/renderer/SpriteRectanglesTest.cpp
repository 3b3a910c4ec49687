// Sprites that stand straight are drawn by Mesa's software rasteriser on its
// path for rectangles, which fills, samples and blends with arithmetic of its
// own, wherever a tile holds nothing else; a tile that also holds a slanted
// triangle is drawn on the general path. The same sprites (tinted, faded,
// scaled, at fractional positions, sampling nearest and linear texels, many
// enough to be drawn in several parts) and plain colours are drawn once over a straight
// background and once over a slanted one of the same colour: each pixel must
// be the same both times.
//
// A batch whose vertices are all opaque white is drawn with the program that
// leaves out the multiply by the vertex colour. Sprites of those kinds, white
// ones beside tinted and faded ones of the same textures, are drawn once with
// that program offered and once with it taken out of the cache, so that every
// batch is drawn with the multiply: each pixel must be the same.
#include <vector>

#include "engine/2d/LayerColor.h"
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
constexpr Rgba kBackground{40, 60, 90, 255};

// A ringed disc fading out at its edge, and a chequer of soft colours.
Rgba disc(int x, int y) {
  const int r2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
  const auto alpha = static_cast<uint8_t>(r2 < 100 ? 255 : r2 < 200 ? 160 : r2 < 256 ? 70 : 0);
  return Rgba{255, static_cast<uint8_t>(r2 > 120 ? 200 : 90), 40, alpha};
}

Rgba chequer(int x, int y) { return (x + y) % 2 == 0 ? Rgba{250, 130, 17, 200} : Rgba{3, 77, 190, 255}; }

// The number of pixels that differ between two frames; the first few fail the test.
int differingPixels(const std::vector<Rgba>& a, const char* aName, const std::vector<Rgba>& b, const char* bName) {
  EXPECT_EQ(a.size(), static_cast<size_t>(kViewWidth * kViewHeight));
  EXPECT_EQ(b.size(), a.size());
  if (b.size() != a.size()) return -1;
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (++differing <= 5) {
      ADD_FAILURE() << "pixel (" << i % kViewWidth << ", " << i / kViewWidth << " from the bottom) is " << a[i]
                    << " " << aName << ", " << b[i] << " " << bName;
    }
  }
  return differing;
}

class SpriteRectanglesTest : public MetalDirectorTest {
 protected:
  SpriteRectanglesTest() : MetalDirectorTest(kViewWidth, kViewHeight) {}

  void SetUp() override {
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    showTheViewInAWindowOfItsSize();
  }

  static engine::Texture2D* filtered(engine::Texture2D* texture, bool nearest) {
    if (nearest) {
      texture->setAliasTexParameters();
    } else {
      texture->setAntiAliasTexParameters();
    }
    return texture;
  }

  // The window's pixels of a frame of the sprites over a background turned
  // by the angle, bottom row first.
  std::vector<Rgba> frameOver(float backgroundAngle) {
    engine::Scene* scene = engine::Scene::create();
    auto* background = engine::Sprite::createWithTexture(imageOf(1, 1, [](int, int) { return kBackground; }));
    // Turned or not, it covers the whole view.
    background->setScale(2.0f * (kViewWidth + kViewHeight));
    background->setRotation(backgroundAngle);
    background->setPosition(kViewWidth / 2.0f, kViewHeight / 2.0f);
    scene->addChild(background);
    engine::Texture2D* images[] = {filtered(imageOf(16, 16, disc), true),
                                   filtered(imageOf(8, 8, chequer), false)};
    for (int i = 0; i < 400; ++i) {
      auto* sprite = engine::Sprite::createWithTexture(images[i % 2]);
      sprite->setAnchorPoint(engine::Vec2(0, 0));
      // Spread over the view, on whole, half and odd fractions of pixels.
      sprite->setPosition(
          static_cast<float>((i * 37) % (kViewWidth - 24)) + static_cast<float>(i % 7) * 0.13f,
          static_cast<float>((i * 53) % (kViewHeight - 24)) + static_cast<float>(i % 4) * 0.25f);
      sprite->setScale(i % 5 == 0 ? 1.5f : i % 5 == 1 ? 0.75f : 1.0f);
      if (i % 3 == 0) sprite->setColor(engine::Color3B(255, 180, 90));
      if (i % 4 == 1) sprite->setOpacity(static_cast<uint8_t>(90 + i % 120));
      scene->addChild(sprite);
    }
    // Plain colours, opaque and translucent, between and over the sprites.
    for (int i = 0; i < 12; ++i) {
      auto* panel = engine::LayerColor::create(
          engine::Color4B(static_cast<uint8_t>(30 + i * 19), static_cast<uint8_t>(200 - i * 13), 120,
                          static_cast<uint8_t>(i % 3 == 0 ? 255 : 60 + i * 15)),
          static_cast<float>(10 + i * 3), static_cast<float>(8 + i * 2));
      panel->setPosition(static_cast<float>(i * 15) + 0.5f, static_cast<float>((i * 29) % 100));
      scene->addChild(panel, i % 2 == 0 ? 1 : 0);
    }
    showWhole(scene);
    return windowPixels;
  }

  // Runs of ten sprites of one texture, scaled, some turned; every third run
  // all white, the others with tinted and faded sprites among them.
  std::vector<Rgba> whiteAndColouredRuns() {
    engine::Scene* scene = engine::Scene::create();
    engine::Texture2D* images[] = {filtered(imageOf(16, 16, disc), true),
                                   filtered(imageOf(8, 8, chequer), false)};
    for (int i = 0; i < 300; ++i) {
      auto* sprite = engine::Sprite::createWithTexture(images[i / 10 % 2]);
      sprite->setAnchorPoint(engine::Vec2(0, 0));
      sprite->setPosition(
          static_cast<float>((i * 37) % (kViewWidth - 24)) + static_cast<float>(i % 7) * 0.13f,
          static_cast<float>((i * 53) % (kViewHeight - 24)) + static_cast<float>(i % 4) * 0.25f);
      sprite->setScale(i % 4 == 0 ? 1.5f : i % 4 == 1 ? 0.75f : 1.0f);
      if (i % 9 == 0) sprite->setRotation(30.0f);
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

TEST_F(SpriteRectanglesTest, StraightSpritesShowTheSamePixelsOnEitherPathOfTheRasteriser) {
  const std::vector<Rgba> straight = frameOver(0);
  const std::vector<Rgba> slanted = frameOver(45);
  EXPECT_EQ(differingPixels(straight, "over the straight background", slanted, "over the slanted one"), 0);
  // The sprites do show: not every pixel is the background's.
  int background = 0;
  for (const Rgba& pixel : straight) background += pixel == kBackground ? 1 : 0;
  EXPECT_LT(background, kViewWidth * kViewHeight / 2);
}

TEST_F(SpriteRectanglesTest, WhiteBatchesShowTheSamePixelsAsWithTheColoursMultiply) {
  namespace be = engine::backend;
  const std::vector<Rgba> plain = whiteAndColouredRuns();
  be::Program* white = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR_WHITE);
  ASSERT_NE(white, nullptr);
  be::ProgramCache::getInstance()->removeProgram(white);
  ASSERT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR_WHITE), nullptr);
  const std::vector<Rgba> multiplied = whiteAndColouredRuns();
  EXPECT_EQ(differingPixels(plain, "with the plain program", multiplied, "with the multiply"), 0);
  int background = 0;
  for (const Rgba& pixel : plain) background += pixel == plain.front() ? 1 : 0;
  EXPECT_LT(background, kViewWidth * kViewHeight / 2);
}

}  // namespace
}  // namespace metaltest
