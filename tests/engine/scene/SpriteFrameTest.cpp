// Sprite frames: pixels and points, the "none" markers, clones and textures
// loaded from a file name on demand.
#include <cmath>

#include "SpriteFixture.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::Vec2;

TEST_F(SpriteTest, FrameKeepsPixelsAndPointsUnderAContentScale) {
  // Set before the texture and the frame are made, because the frame converts its rect from points
  // to pixels as it is created.
  director->setContentScaleFactor(2.0f);
  auto* tex = texture(128, 128);
  // This overload takes points: at a scale of 2 the rect (10, 20, 30, 40) is (20, 40, 60, 80) in
  // pixels. With no size given, the original size is that of the rect.
  SpriteFrame* frame = SpriteFrame::createWithTexture(tex, Rect(10, 20, 30, 40));
  EXPECT_TRUE(frame->getRectInPixels().equals(Rect(20, 40, 60, 80)));
  EXPECT_TRUE(frame->getRect().equals(Rect(10, 20, 30, 40)));
  EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(Size(60, 80)));
  EXPECT_TRUE(frame->getOriginalSize().equals(Size(30, 40)));
  EXPECT_TRUE(frame->getOffset().equals(Vec2::ZERO));
  EXPECT_FALSE(frame->hasAnchorPoint());
  EXPECT_FALSE(frame->hasCenterRect());
  EXPECT_EQ(frame->getTexture(), tex);

  // Each setter names its unit and the other unit follows: the pixel offset (4, -6) reads as (2,
  // -3) in points, while setRect below takes points and doubles them.
  frame->setOffsetInPixels(Vec2(4, -6));
  EXPECT_TRUE(frame->getOffset().equals(Vec2(2, -3)));
  frame->setRect(Rect(1, 1, 2, 2));
  EXPECT_TRUE(frame->getRectInPixels().equals(Rect(2, 2, 4, 4)));
  frame->setCenterRectInPixels(Rect(2, 4, 6, 8));
  EXPECT_TRUE(frame->getCenterRect().equals(Rect(1, 2, 3, 4)));
}

// The two create overloads fail differently. The short one returns a frame that was never
// initialised, with a zero rect and no texture; the long one returns null. A null check alone
// therefore does not reveal a failed short create.
TEST_F(SpriteTest, FrameOfAMissingFileStaysAsConstructed) {
  SpriteFrame* frame = SpriteFrame::create("/no/such/sheet.png", Rect(0, 0, 4, 4));
  ASSERT_NE(frame, nullptr);
  // The markers of "none" come only from the initialisers.
  EXPECT_TRUE(frame->hasAnchorPoint());
  EXPECT_TRUE(frame->getAnchorPoint().equals(Vec2::ZERO));
  EXPECT_TRUE(frame->hasCenterRect());
  EXPECT_TRUE(frame->getRect().equals(Rect::ZERO));
  EXPECT_EQ(frame->getTexture(), nullptr);
  EXPECT_EQ(SpriteFrame::create("/no/such/sheet.png", Rect(0, 0, 4, 4), false, Vec2::ZERO, Size(4, 4)),
            nullptr);
}

TEST_F(SpriteTest, CloneDropsAnchorCentreAndFileButKeepsThePolygon) {
  auto* tex = texture(32, 32);
  SpriteFrame* frame = SpriteFrame::createWithTexture(tex, Rect(1, 2, 3, 4), true, Vec2(1, 1), Size(5, 6));
  frame->setAnchorPoint(Vec2(0.5f, 0.5f));
  frame->setCenterRectInPixels(Rect(1, 1, 1, 1));
  engine::V3F_C4B_T2F_Quad quad;
  engine::PolygonInfo polygon;
  // Passes the address of a local quad, so the quad has to outlive this polygon.
  polygon.setQuad(&quad);
  frame->setPolygonInfo(polygon);
  SpriteFrame* copy = frame->clone();
  ASSERT_NE(copy, frame);
  EXPECT_FALSE(copy->hasAnchorPoint());
  EXPECT_FALSE(copy->hasCenterRect());
  EXPECT_TRUE(copy->isRotated());
  EXPECT_TRUE(copy->getRectInPixels().equals(Rect(1, 2, 3, 4)));
  EXPECT_TRUE(copy->getOffsetInPixels().equals(Vec2(1, 1)));
  EXPECT_TRUE(copy->getOriginalSizeInPixels().equals(Size(5, 6)));
  EXPECT_EQ(copy->getTexture(), tex);
  EXPECT_TRUE(copy->hasPolygonInfo());
  // The clone's polygon has vertices of its own, so it does not depend on the local quad.
  EXPECT_TRUE(copy->getPolygonInfo().isVertsOwner());
}

TEST_F(SpriteTest, FrameFromAFileAsksTheTextureCacheEachTime) {
  const std::string path = halcytest::makeTemporaryFolder("frame") + "frame.png";
  auto* image = new engine::Image();
  // 2 x 2 pixels at four bytes each make the 16 bytes passed below.
  const unsigned char pixels[16] = {};
  ASSERT_TRUE(image->initWithRawData(pixels, 16, 2, 2, 8));
  ASSERT_TRUE(image->saveToFile(path, false));
  image->release();
  SpriteFrame* frame = SpriteFrame::create(path, Rect(0, 0, 2, 2), false, Vec2::ZERO, Size(2, 2));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTextureFilename(), path);
  engine::Texture2D* first = frame->getTexture();
  ASSERT_NE(first, nullptr);
  // Once the texture has left the cache, the next getTexture has to load the file again. The old
  // pointer is not used after this point.
  director->getTextureCache()->removeTexture(first);
  engine::Texture2D* second = frame->getTexture();
  ASSERT_NE(second, nullptr);
  // Not kept by the frame: removed from the cache, it was loaded again.
  EXPECT_EQ(director->getTextureCache()->getTextureForKey(path), second);
  // NaN is the marker for "no anchor point", set here because this initialiser succeeded; the
  // uninitialised frame of a missing file has zero instead.
  EXPECT_TRUE(std::isnan(frame->getAnchorPoint().x));
}

}  // namespace
}  // namespace scenetest
