// RenderTexture on the recording device: texture sizes and formats, clear
// flags, the commands begin and end queue, and where saved files go.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Configuration.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace scenetest {
namespace {

using engine::ClearFlag;
using engine::Rect;
using engine::RenderTargetFlag;
using engine::RenderTexture;
using engine::backend::PixelFormat;

using RenderTextureTest = DrawingTest;

TEST_F(RenderTextureTest, TheTextureIsSizedInPixelsAndShownByASpriteInPoints) {
  director->setContentScaleFactor(2.0f);
  RenderTexture* target = RenderTexture::create(100, 50);
  ASSERT_NE(target, nullptr);
  // The recording device tells the configuration nothing, so sizes that are
  // not powers of two are not taken for granted: only the texture grows.
  ASSERT_FALSE(engine::Configuration::getInstance()->supportsNPOT());
  // At scale 2 the 100 × 50 points become 200 × 100 pixels, and each side is rounded up to the
  // next power of two, 256 × 128. The viewport keeps the 200 × 100 asked for, while the sprite
  // shows the whole texture, 256 / 2 = 128 by 128 / 2 = 64 points.
  EXPECT_EQ(target->getTexture()->getPixelsWide(), 256);
  EXPECT_EQ(target->getTexture()->getPixelsHigh(), 128);
  EXPECT_TRUE(target->getFullViewport().equals(Rect(0, 0, 200, 100)));
  EXPECT_TRUE(target->getSprite()->getContentSize().equals(engine::Size(128, 64)));
  EXPECT_TRUE(target->getTexture()->hasPremultipliedAlpha());
  EXPECT_TRUE(target->getTexture()->isRenderTarget());
  ASSERT_NE(target->getSprite(), nullptr);
  EXPECT_EQ(target->getSprite()->getTexture(), target->getTexture());
  EXPECT_EQ(target->getSprite()->getParent(), target);
  // The texture holds colours already multiplied by alpha, so ordinary alpha blending would darken
  // translucent pixels a second time.
  EXPECT_EQ(target->getSprite()->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(target->getSprite()->isOpacityModifyRGB());
}

TEST_F(RenderTextureTest, TheColourIsAlwaysRgba8888AndOnlyD24S8AddsDepthAndStencil) {
  RenderTexture* asked4444 = RenderTexture::create(8, 8, PixelFormat::RGBA4444);
  EXPECT_EQ(asked4444->getTexture()->getBackendTexture()->getTextureFormat(), PixelFormat::RGBA8888);
  EXPECT_EQ(asked4444->getRenderTargetFlags(), RenderTargetFlag::COLOR);
  EXPECT_EQ(asked4444->getDepthStencilTexture(), nullptr);
  asked4444->setClearFlags(ClearFlag::ALL);
  // Flags for buffers the target does not have are masked out, so ALL shrinks to COLOR when there
  // is no depth and stencil texture.
  EXPECT_EQ(asked4444->getClearFlags(), ClearFlag::COLOR);

  RenderTexture* deep = RenderTexture::create(8, 8, PixelFormat::RGBA8888, PixelFormat::D24S8);
  EXPECT_EQ(deep->getRenderTargetFlags(), RenderTargetFlag::ALL);
  ASSERT_NE(deep->getDepthStencilTexture(), nullptr);
  EXPECT_EQ(deep->getDepthStencilTexture()->getBackendTexture()->getTextureFormat(), PixelFormat::D24S8);
  deep->setClearFlags(ClearFlag::ALL);
  EXPECT_EQ(deep->getClearFlags(), ClearFlag::ALL);
}

TEST_F(RenderTextureTest, BeginWithClearOfAColourClearsOnlyTheColour) {
  RenderTexture* target = RenderTexture::create(8, 8, PixelFormat::RGBA8888, PixelFormat::D24S8);
  // No frame is rendered in this test: the flags and clear values are read from the object, which
  // takes them during the call. Each call also sets the flags afresh, so they match the arguments
  // of the latest one.
  target->beginWithClear(1, 0, 0, 1);
  target->end();
  // The target does have depth and stencil, so COLOR here comes from the form of the call and not
  // from a missing buffer.
  EXPECT_EQ(target->getClearFlags(), ClearFlag::COLOR);
  EXPECT_EQ(target->getClearDepth(), 0.0f);
  EXPECT_EQ(target->getClearStencil(), 0);
  target->beginWithClear(0, 1, 0, 1, 0.5f);
  target->end();
  EXPECT_EQ(target->getClearFlags(), ClearFlag::COLOR | ClearFlag::DEPTH);
  target->beginWithClear(0, 1, 0, 1, 0.5f, 3);
  target->end();
  EXPECT_EQ(target->getClearFlags(), ClearFlag::ALL);
  EXPECT_EQ(target->getClearStencil(), 3);
}

TEST_F(RenderTextureTest, BeginAndEndLeaveTheDirectorsMatricesAsTheyWere) {
  RenderTexture* target = RenderTexture::create(16, 16);
  const engine::Mat4 projection = director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  const engine::Mat4 modelView = director->getMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW);
  // An unusual viewport, so that finding it again at the end shows it was restored and not merely
  // reset to a default.
  renderer->setViewPort(1, 2, 300, 400);
  renderer->beginFrame();
  // The matrices change during this call and are put back by end(), whereas the render target and
  // viewport change only when the queued commands run.
  target->begin();
  // Inside, the window's projection is narrowed to the texture.
  EXPECT_NE(director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION).m[0], projection.m[0]);
  target->end();
  expectMatrixNear(director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION), projection);
  expectMatrixNear(director->getMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW), modelView);
  // The commands have to run before the attachment and viewport are checked; until then they are
  // only queued.
  renderer->render();
  renderer->endFrame();
  // The render ran the begin and end commands: the window is the target again.
  EXPECT_EQ(renderer->getColorAttachment(), nullptr);
  EXPECT_EQ(renderer->getViewPort().x, 1);
  EXPECT_EQ(renderer->getViewPort().height, 400);
}

}  // namespace
}  // namespace scenetest
