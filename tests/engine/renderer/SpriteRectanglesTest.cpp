// Sprites that stand straight are drawn by Mesa's software rasteriser on its
// path for rectangles, which fills, samples and blends with arithmetic of its
// own, wherever a tile holds nothing else; a tile that also holds a slanted
// triangle is drawn on the general path. The same sprites (tinted, faded,
// scaled, at fractional positions, sampling nearest and linear texels, many
// enough to be drawn in several parts) and plain colours are drawn once over a straight
// background and once over a slanted one of the same colour: each pixel must
// be the same both times.
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/MetalFixture.h"

namespace metaltest {
namespace {

constexpr int kViewWidth = 192;
constexpr int kViewHeight = 128;
constexpr Rgba kBackground{40, 60, 90, 255};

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
    // A ringed disc fading out at its edge, and a chequer of soft colours.
    const auto disc = [](int x, int y) {
      const int r2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
      const auto alpha = static_cast<uint8_t>(r2 < 100 ? 255 : r2 < 200 ? 160 : r2 < 256 ? 70 : 0);
      return Rgba{255, static_cast<uint8_t>(r2 > 120 ? 200 : 90), 40, alpha};
    };
    const auto chequer = [](int x, int y) {
      return (x + y) % 2 == 0 ? Rgba{250, 130, 17, 200} : Rgba{3, 77, 190, 255};
    };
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
};

TEST_F(SpriteRectanglesTest, StraightSpritesShowTheSamePixelsOnEitherPathOfTheRasteriser) {
  const std::vector<Rgba> straight = frameOver(0);
  const std::vector<Rgba> slanted = frameOver(45);
  ASSERT_EQ(straight.size(), static_cast<size_t>(kViewWidth * kViewHeight));
  ASSERT_EQ(slanted.size(), straight.size());
  int differing = 0;
  for (size_t i = 0; i < straight.size(); ++i) {
    if (straight[i] == slanted[i]) continue;
    if (++differing <= 5) {
      ADD_FAILURE() << "pixel (" << i % kViewWidth << ", " << i / kViewWidth << " from the bottom) is "
                    << straight[i] << " over the straight background, " << slanted[i]
                    << " over the slanted one";
    }
  }
  EXPECT_EQ(differing, 0);
  // The sprites do show: not every pixel is the background's.
  int background = 0;
  for (const Rgba& pixel : straight) background += pixel == kBackground ? 1 : 0;
  EXPECT_LT(background, kViewWidth * kViewHeight / 2);
}

}  // namespace
}  // namespace metaltest
