// Cap insets of the nine-slice sprite: defaults, clamping, trimmed frames,
// nine-patch images, rendering types and the gray state.
#include "engine/2d/SpriteFrame.h"
#include "engine/scene/SpriteFixture.h"
#include "engine/ui/Scale9Sprite.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::Scale9Sprite;

::testing::AssertionResult rectNear(const Rect& actual, const Rect& expected) {
  // Rectangles that pass through normalised coordinates and back pick up rounding errors, so the
  // four parts are compared with an absolute tolerance instead of exactly.
  const float tolerance = 1e-3f;
  if (std::abs(actual.origin.x - expected.origin.x) < tolerance &&
      std::abs(actual.origin.y - expected.origin.y) < tolerance &&
      std::abs(actual.size.width - expected.size.width) < tolerance &&
      std::abs(actual.size.height - expected.size.height) < tolerance)
    return ::testing::AssertionSuccess();
  // The failure text gives the actual rectangle only; the expected one appears in the failing
  // expression.
  return ::testing::AssertionFailure() << "(" << actual.origin.x << ", " << actual.origin.y << ", "
                                       << actual.size.width << ", " << actual.size.height << ")";
}

// Sprites here are sliced from generated textures, so each expected inset can be worked out from
// the image size alone.
class Scale9SpriteTest : public scenetest::SpriteTest {
 protected:
  // The frame covers the whole texture with nothing trimmed, so the insets are measured directly
  // in the image. Trimmed frames are built separately, in their own test.
  Scale9Sprite* ofTexture(int width, int height, const Rect& insets) {
    auto* frame = engine::SpriteFrame::createWithTexture(texture(width, height),
                                                         Rect(0, 0, static_cast<float>(width),
                                                              static_cast<float>(height)));
    return Scale9Sprite::createWithSpriteFrame(frame, insets);
  }
};

TEST_F(Scale9SpriteTest, InsetsAreDefaultedAndClampedToTheImage) {
  // The asked rectangle is the centre part, and the right and bottom insets are what remains: in
  // the second case 90 - 10 - 50 = 30 and 60 - 5 - 40 = 15. A centre that is too wide is cut so
  // that one point remains, 90 - 10 - 79 = 1, and one that is too tall likewise. An origin beyond
  // the image falls back to 0 while the size is kept, giving 90 - 10 = 80 and 60 - 10 = 50.
  const struct {
    const char* name;
    Rect asked;
    float left, top, right, bottom;
  } cases[] = {
      {"zero gives thirds", Rect::ZERO, 30, 20, 30, 20},
      {"as asked", Rect(10, 5, 50, 40), 10, 5, 30, 15},
      {"too wide", Rect(10, 10, 200, 5), 10, 10, 79, 45},
      {"too tall", Rect(10, 10, 5, 100), 10, 10, 75, 49},
      {"origin past the image", Rect(100, 70, 10, 10), 0, 0, 80, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scale9Sprite* sprite = ofTexture(90, 60, c.asked);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), c.left);
    EXPECT_FLOAT_EQ(sprite->getInsetTop(), c.top);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), c.right);
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), c.bottom);
    // The cap insets must agree with the four single values: the rectangle is what they leave of
    // the 90 × 60 image.
    EXPECT_TRUE(rectNear(sprite->getCapInsets(), Rect(c.left, c.top, 90 - c.left - c.right, 60 - c.top - c.bottom)));
    EXPECT_EQ(sprite->getRenderMode(), engine::Sprite::RenderMode::SLICE9);
  }
}

TEST_F(Scale9SpriteTest, InsetsOfATrimmedFrameBecomeTheCentreOfItsTrimmedRectangle) {
  // The caller's insets refer to the untrimmed 100 × 100 image, and the centre to the 80 × 80 part
  // that is left. Without an offset 10 points are cut on each side, so 20 becomes 10. With (4, 6)
  // the left cut is 14 and the top cut is 4, so the corner becomes 20 - 14 = 6 and 20 - 4 = 16.
  // The size of the centre stays the same.
  const struct {
    Vec2 offset;
    Rect center;
  } cases[] = {
      {Vec2(0, 0), Rect(10, 10, 60, 60)},
      // The trimmed part sits 4 right and 6 up of the untrimmed centre.
      {Vec2(4, 6), Rect(6, 16, 60, 60)},
  };
  for (const auto& c : cases) {
    auto* frame = engine::SpriteFrame::createWithTexture(texture(100, 100), Rect(10, 10, 80, 80), false, c.offset,
                                                         Size(100, 100));
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame, Rect(20, 20, 60, 60));
    ASSERT_NE(sprite, nullptr);
    // The original size is that of the untrimmed image, not the 80 × 80 that is drawn.
    EXPECT_EQ(sprite->getOriginalSize(), Size(100, 100));
    EXPECT_TRUE(rectNear(sprite->getCenterRect(), c.center));
  }
}

TEST_F(Scale9SpriteTest, NinePatchInsetsWinOverTheCallersAndCutTheMarkerBorder) {
  engine::Texture2D* patch = texture(34, 34);
  // No frame is named, so the inset belongs to the texture as a whole. It has to be registered
  // before the sprite is made, because the sprite looks for it while initialising.
  patch->addSpriteFrameCapInset(nullptr, Rect(8, 8, 16, 16));
  auto* frame = engine::SpriteFrame::createWithTexture(patch, Rect(0, 0, 34, 34));
  // These insets would give a left and top of 1. The checks for 8 below show that the texture's
  // own values were used.
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame, Rect(1, 1, 2, 2));
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->isNinePatch());
  // The marker border takes one pixel from each side, so 34 becomes 32.
  EXPECT_TRUE(rectNear(sprite->getTextureRect(), Rect(1.3f, 1.3f, 32, 32)));
  EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 8.0f);
  EXPECT_FLOAT_EQ(sprite->getInsetTop(), 8.0f);

  // Re-initialising with a plain image no longer takes caller insets.
  auto* plain = engine::SpriteFrame::createWithTexture(texture(30, 30), Rect(0, 0, 30, 30));
  sprite->initWithSpriteFrame(plain, Rect(5, 5, 5, 5));
  EXPECT_TRUE(sprite->isNinePatch());
  EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 8.0f);
}

TEST_F(Scale9SpriteTest, InsetsSetWhileSimpleApplyWhenSlicingReturns) {
  Scale9Sprite* sprite = ofTexture(90, 60, Rect::ZERO);
  // In the simple type the centre is the whole image, so nothing is sliced and the normalised
  // rectangle is the full unit square.
  sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
  EXPECT_TRUE(rectNear(sprite->getCenterRectNormalized(), Rect(0, 0, 1, 1)));
  // The new inset is stored and can be read back, but the centre in use must not change until
  // slicing returns.
  sprite->setInsetLeft(9);
  EXPECT_TRUE(rectNear(sprite->getCenterRectNormalized(), Rect(0, 0, 1, 1)));
  EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 9.0f);
  sprite->setRenderingType(Scale9Sprite::RenderingType::SLICE);
  // Only the left inset changed; the others keep their thirds. The centre is therefore 90 - 9 - 30
  // = 51 wide and 60 - 20 - 20 = 20 high.
  EXPECT_TRUE(rectNear(sprite->getCenterRect(), Rect(9, 20, 51, 20)));

  // The on and off switch is a second way to the same two modes, and it must preserve the insets
  // in the same manner.
  sprite->setScale9Enabled(false);
  EXPECT_FALSE(sprite->isScale9Enabled());
  EXPECT_FALSE(sprite->isStretchEnabled());
  EXPECT_TRUE(rectNear(sprite->getCenterRectNormalized(), Rect(0, 0, 1, 1)));
  sprite->setScale9Enabled(true);
  EXPECT_TRUE(sprite->isScale9Enabled());
  EXPECT_TRUE(rectNear(sprite->getCenterRect(), Rect(9, 20, 51, 20)));
}

TEST_F(Scale9SpriteTest, TheGrayStateSwitchesShadersOnlyOnAChange) {
  Scale9Sprite* sprite = ofTexture(30, 30, Rect::ZERO);
  // Program states are compared by pointer, so a needless rebuild with equal contents would be
  // noticed.
  const auto* normal = sprite->getProgramState();
  // Asking for the state already in force must do nothing; the same is checked for gray further
  // down.
  sprite->setState(Scale9Sprite::State::NORMAL);
  EXPECT_EQ(sprite->getProgramState(), normal);
  sprite->setState(Scale9Sprite::State::GRAY);
  const auto* gray = sprite->getProgramState();
  EXPECT_NE(gray, normal);
  sprite->setState(Scale9Sprite::State::GRAY);
  EXPECT_EQ(sprite->getProgramState(), gray);
  EXPECT_EQ(sprite->getState(), Scale9Sprite::State::GRAY);
  sprite->setState(Scale9Sprite::State::NORMAL);
  // The test asks only that the gray program is gone. It does not require the very first program
  // state to come back, so a new one is allowed.
  EXPECT_NE(sprite->getProgramState(), gray);
}

TEST_F(Scale9SpriteTest, PreferredSizeCopiesAndResizableCopiesKeepTheSlicing) {
  Scale9Sprite* sprite = ofTexture(90, 60, Rect(10, 10, 20, 20));
  // The preferred size stretches what is drawn, while the original size and the insets go on
  // describing the image.
  sprite->setPreferredSize(Size(300, 200));
  EXPECT_EQ(sprite->getContentSize(), Size(300, 200));
  EXPECT_EQ(sprite->getOriginalSize(), Size(90, 60));
  EXPECT_EQ(sprite->getSprite(), sprite);

  // The new sprite starts from the image and not from the stretched size: its right inset is 90 -
  // 5 - 10 = 75, where a width of 300 would have given 285.
  Scale9Sprite* resized = sprite->resizableSpriteWithCapInsets(Rect(5, 5, 10, 10));
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->getOriginalSize(), Size(90, 60));
  EXPECT_FLOAT_EQ(resized->getInsetRight(), 75.0f);

  Scale9Sprite* copy = Scale9Sprite::create();
  // The state is changed before copying so that the copy has something other than the normal state
  // to take over.
  sprite->setState(Scale9Sprite::State::GRAY);
  sprite->copyTo(copy);
  EXPECT_EQ(copy->getContentSize(), Size(300, 200));
  // The copy carries the sprite's own insets; making the resizable one did not alter them.
  EXPECT_TRUE(rectNear(copy->getCapInsets(), Rect(10, 10, 20, 20)));
  EXPECT_EQ(copy->getState(), Scale9Sprite::State::GRAY);
}

TEST_F(Scale9SpriteTest, MissingImagesAndFramesGiveNull) {
  // A failed creation gives null and not an empty sprite, so callers have to test the result
  // before using it.
  EXPECT_EQ(Scale9Sprite::create("no-such-file.png"), nullptr);
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
  // Creating without an image is a valid case of its own: the sprite exists, is set to slicing,
  // and can be filled later, as the copy test does.
  Scale9Sprite* empty = Scale9Sprite::create();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getRenderingType(), Scale9Sprite::RenderingType::SLICE);
}

}  // namespace
}  // namespace uitest
