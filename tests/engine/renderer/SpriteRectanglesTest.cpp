// Sprites that stand straight are drawn by Mesa's software rasteriser on its
// path for rectangles, which fills, samples and blends with arithmetic of its
// own, wherever a tile holds nothing else; a tile that also holds a slanted
// triangle is drawn on the general path. The same sprites (tinted, faded,
// scaled, at fractional positions, sampling nearest and linear texels, many
// enough to be drawn in several parts) and plain colours are drawn once over a straight
// background and once over a slanted one of the same colour: each pixel must
// be the same both times.
//
// Untinted sprites that fall texel on pixel, from images sampled nearest, are
// drawn from a copy of their image in the drawables' byte order, which the
// rasteriser fills on its fixed-point path. Such sprites (at their own size,
// flipped or not, from whole images of even and odd sizes and from a part of
// a sheet, on whole pixels, at fractions, with a pixel centre exactly between
// two texels, hanging over each edge, over and under translucent ones, and
// moved in a frame that draws only around them) among tinted, faded, scaled
// and turned ones are drawn once with those copies and once without: each
// pixel must be the same.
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
#include "engine/base/Director.h"
#include "engine/renderer/MetalFixture.h"
#include "engine/renderer/Renderer.h"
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

  // Sprites at their own size over a cleared view, and among them some that
  // are not; then one of them moved by a fraction of a pixel. The window's
  // pixels of both frames, bottom row first.
  std::vector<Rgba> texelsOnPixels() {
    engine::Scene* scene = engine::Scene::create();
    engine::Texture2D* disc16 = filtered(imageOf(16, 16, disc), true);
    engine::Texture2D* chequer11 = filtered(imageOf(11, 7, chequer), true);
    engine::Texture2D* sheet =
        filtered(imageOf(16, 12,
                         [](int x, int y) {
                           return Rgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 20), 150,
                                       static_cast<uint8_t>(x < 8 ? 255 : 120)};
                         }),
                 true);
    engine::Texture2D* softChequer = filtered(imageOf(8, 8, chequer), false);
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 360; ++i) {
      engine::Sprite* sprite = i % 3 == 0 ? engine::Sprite::createWithTexture(disc16)
                               : i % 3 == 1
                                   ? engine::Sprite::createWithTexture(chequer11)
                                   : engine::Sprite::createWithTexture(sheet, engine::Rect(3, 2, 9, 6));
      sprite->setAnchorPoint(engine::Vec2(0, 0));
      // Whole pixels, sixty-fourths, and exactly half a pixel on either axis.
      const float fractionX = i % 10 == 4 ? 0.5f : static_cast<float>(i % 64) / 64.0f;
      const float fractionY = i % 10 == 7 ? 0.5f : static_cast<float>((i * 7) % 64) / 64.0f;
      sprite->setPosition(static_cast<float>((i * 37) % (kViewWidth + 10) - 10) + fractionX,
                          static_cast<float>((i * 53) % (kViewHeight + 10) - 10) + fractionY);
      if (i % 5 == 1) sprite->setFlippedX(true);
      if (i % 7 == 2) sprite->setFlippedY(true);
      if (i % 17 == 3) sprite->setColor(engine::Color3B(255, 180, 90));
      if (i % 19 == 5) sprite->setOpacity(140);
      if (i % 23 == 6) sprite->setScale(2.0f);
      if (i % 29 == 8) sprite->setRotation(90.0f);
      if (i % 31 == 9) sprite->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
      scene->addChild(sprite);
      sprites.push_back(sprite);
      if (i % 41 == 0) {
        auto* soft = engine::Sprite::createWithTexture(softChequer);
        soft->setAnchorPoint(engine::Vec2(0, 0));
        soft->setPosition(sprite->getPosition());
        scene->addChild(soft);
      }
    }
    showWhole(scene);
    std::vector<Rgba> both = windowPixels;
    sprites[12]->setPosition(sprites[12]->getPosition() + engine::Vec2(3.25f, -1.75f));
    director->mainLoop();
    EXPECT_FALSE(director->getRenderer()->getLastDamage().whole);
    both.insert(both.end(), windowPixels.begin(), windowPixels.end());
    return both;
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

// Under the 2D projection and the 3D one, whose divide by depth is the same
// for every sprite of the scene's plane.
class SpriteRectanglesProjectionTest : public SpriteRectanglesTest,
                                       public ::testing::WithParamInterface<engine::Director::Projection> {};

TEST_P(SpriteRectanglesProjectionTest, SpritesThatFallTexelOnPixelShowTheSamePixelsFromTheDrawableOrderCopy) {
  director->setProjection(GetParam());
  engine::Renderer* renderer = director->getRenderer();
  const uint64_t before = renderer->getDrawnFromDrawableOrderCopies();
  const std::vector<Rgba> fromCopies = texelsOnPixels();
  const uint64_t drawnFromCopies = renderer->getDrawnFromDrawableOrderCopies() - before;
  renderer->allowDrawableOrderCopies(false);
  const std::vector<Rgba> fromImages = texelsOnPixels();
  renderer->allowDrawableOrderCopies(true);
  EXPECT_EQ(renderer->getDrawnFromDrawableOrderCopies() - before, drawnFromCopies);
  // The copies were drawn from.
  EXPECT_GE(drawnFromCopies, 2u);
  const std::size_t frame = static_cast<std::size_t>(kViewWidth * kViewHeight);
  ASSERT_EQ(fromCopies.size(), 2 * frame);
  ASSERT_EQ(fromImages.size(), 2 * frame);
  for (std::size_t f = 0; f < 2; ++f) {
    const std::vector<Rgba> copies(fromCopies.begin() + static_cast<std::ptrdiff_t>(f * frame),
                                   fromCopies.begin() + static_cast<std::ptrdiff_t>((f + 1) * frame));
    const std::vector<Rgba> images(fromImages.begin() + static_cast<std::ptrdiff_t>(f * frame),
                                   fromImages.begin() + static_cast<std::ptrdiff_t>((f + 1) * frame));
    EXPECT_EQ(differingPixels(copies, "from the copies", images, "from the images"), 0) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, SpriteRectanglesProjectionTest,
                         ::testing::Values(engine::Director::Projection::_2D,
                                           engine::Director::Projection::_3D),
                         [](const ::testing::TestParamInfo<engine::Director::Projection>& info) {
                           return info.param == engine::Director::Projection::_2D ? "flat" : "perspective";
                         });

}  // namespace
}  // namespace metaltest
