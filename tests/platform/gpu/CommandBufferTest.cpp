// Command buffers: completion order and thread, and frames presented through a layer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "GpuTestContext.h"

namespace gputest {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class CommandBufferTest : public GpuTest {
 protected:
  // Frames presented to the window, read from its back buffer bottom row first
  // (GL's order), just before the swap.
  std::vector<std::vector<Rgba>> presented_;
  int width_ = 0, height_ = 0;

  std::unique_ptr<mtl::Layer> makeLayer() {
    glfwGetFramebufferSize(window_, &width_, &height_);
    auto layer = std::make_unique<mtl::Layer>();
    layer->setDevice(device_);
    layer->setDrawableSize(width_, height_);
    layer->setPresentHandler([this] {
      std::vector<Rgba> pixels(static_cast<size_t>(width_ * height_));
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      presented_.push_back(std::move(pixels));
      glfwSwapBuffers(window_);
    });
    return layer;
  }
};

TEST_F(CommandBufferTest, ClearedFrameIsPresentedAndReadsBack) {
  auto layer = makeLayer();
  auto drawable = layer->nextDrawable();
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(drawable->texture()->pixelFormat(), mtl::PixelFormat::BGRA8Unorm);
  auto commands = queue_->commandBuffer();
  beginPass(commands, drawable->texture(), {0, 0, 1, 1})->endEncoding();
  commands->presentDrawable(drawable);
  commands->commit();

  ASSERT_EQ(presented_.size(), 1u);
  for (const auto& p : presented_[0]) ASSERT_EQ(p, kBlue);
  // Read as Metal stores a BGRA texture: blue first.
  std::vector<uint8_t> bytes(4);
  drawable->texture()->getBytes(bytes.data(), 4, mtl::regionMake2D(0, 0, 1, 1), 0);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(CommandBufferTest, PresentShowsRowZeroAtTheTopOfTheWindow) {
  auto layer = makeLayer();
  auto drawable = layer->nextDrawable();
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, drawable->texture(), {0, 0, 1, 1});
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, 0, kRed));
  encoder->endEncoding();
  commands->presentDrawable(drawable);
  commands->commit();

  auto texture = readPixels(drawable->texture());
  EXPECT_EQ(texture.front(), kRed);  // top row of the texture
  EXPECT_EQ(texture.back(), kBlue);
  ASSERT_EQ(presented_.size(), 1u);
  EXPECT_EQ(presented_[0].front(), kBlue);  // window's bottom row
  EXPECT_EQ(presented_[0].back(), kRed);    // window's top row
}

TEST_F(CommandBufferTest, CompletionHandlersRunInOrderOnTheCommittingThread) {
  auto commands = queue_->commandBuffer();
  EXPECT_EQ(commands->status(), mtl::CommandBufferStatus::NotEnqueued);
  commands->enqueue();
  EXPECT_EQ(commands->status(), mtl::CommandBufferStatus::Enqueued);
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 1; i <= 3; ++i) {
    commands->addCompletedHandler([&, i](mtl::CommandBuffer& done) {
      EXPECT_EQ(done.status(), mtl::CommandBufferStatus::Completed);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  EXPECT_TRUE(order.empty());
  commands->commit();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  // Committing again changes nothing; a late handler runs at once.
  commands->commit();
  commands->addCompletedHandler([&](mtl::CommandBuffer&) { order.push_back(4); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CommandBufferTest, ReadBackThroughABlitCopyIsCompleteInTheHandler) {
  // The read-back pattern: copy into a fresh texture, then read it in the handler,
  // while a frame's render encoder is still open on another command buffer.
  auto source = makeTexture(4, 4);
  auto frame = queue_->commandBuffer();
  auto encoder = beginPass(frame, source, {1, 0, 0, 1});

  auto copy = makeTexture(4, 4);
  auto readBack = queue_->commandBuffer();
  readBack->enqueue();
  auto blit = readBack->blitCommandEncoder();
  blit->copyFromTexture(source, 0, 0, {0, 0, 0}, {4, 4, 1}, copy, 0, 0, {0, 0, 0});
  blit->synchronizeResource(copy);
  blit->endEncoding();
  std::vector<Rgba> pixels;
  readBack->addCompletedHandler([&](mtl::CommandBuffer&) { pixels = readPixels(copy); });
  readBack->commit();
  ASSERT_EQ(pixels.size(), 16u);
  for (const auto& p : pixels) EXPECT_EQ(p, kRed);

  // The open encoder still draws into its own target afterwards.
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, kBlue));
  encoder->endEncoding();
  frame->commit();
  EXPECT_EQ(readPixels(source)[5], kBlue);
  EXPECT_EQ(readPixels(copy)[5], kRed);
}

TEST_F(CommandBufferTest, LayerHandsOutThreeDrawablesInTurnAndFollowsResizes) {
  auto layer = makeLayer();
  auto a = layer->nextDrawable(), b = layer->nextDrawable(), c = layer->nextDrawable(),
       d = layer->nextDrawable();
  EXPECT_NE(a->texture(), b->texture());
  EXPECT_NE(b->texture(), c->texture());
  EXPECT_EQ(a->texture(), d->texture());
  layer->setDrawableSize(800, 600);
  auto resized = layer->nextDrawable();
  EXPECT_EQ(resized->texture()->width(), 800u);
  EXPECT_EQ(resized->texture()->height(), 600u);
  layer->setDrawableSize(0, 600);
  EXPECT_EQ(layer->nextDrawable(), nullptr);
}

// A frame that changed part of the picture draws, in the drawable it is
// given, where it changed and wherever that drawable is behind the frame
// presented last: all of a texture never drawn, else the changes presented
// since it was presented itself.
TEST_F(CommandBufferTest, EachDrawableIsMendedWhereItIsBehindTheLastPresentedFrame) {
  using Rect = mtl::ScissorRect;
  using Rects = std::vector<Rect>;
  const auto sorted = sortedRects;
  auto layer = makeLayer();
  layer->setDrawableSize(16, 16);
  const Rect whole{0, 0, 16, 16};
  struct Step {
    Rect changed;
    Rects drawn;
  };
  const Step steps[] = {
      // Three new textures, drawn whole.
      {{1, 1, 2, 2}, {whole}},
      {{5, 5, 1, 1}, {whole}},
      {{0, 0, 1, 1}, {whole}},
      // The first texture missed the last two changes.
      {{3, 3, 1, 1}, {{0, 0, 1, 1}, {3, 3, 1, 1}, {5, 5, 1, 1}}},
      // The second missed the third and fourth.
      {{7, 7, 2, 1}, {{0, 0, 1, 1}, {3, 3, 1, 1}, {7, 7, 2, 1}}},
      // The third missed the fourth and fifth.
      {{3, 3, 1, 1}, {{3, 3, 1, 1}, {7, 7, 2, 1}}},
      // The same change three times over: each texture then misses only it.
      {{3, 3, 1, 1}, {{3, 3, 1, 1}, {7, 7, 2, 1}}},
      {{3, 3, 1, 1}, {{3, 3, 1, 1}}},
      {{3, 3, 1, 1}, {{3, 3, 1, 1}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.changed.x << ", " << step.changed.y << " " << step.changed.width
                                      << " x " << step.changed.height);
    auto drawable = layer->nextDrawable();
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(sorted(drawable->limitTo(mtl::ScissorRegion(step.changed))), step.drawn);
    EXPECT_EQ(drawable->changedArea(), mtl::ScissorRegion(step.changed));
    drawable->present();
  }
  // A frame presented whole leaves every other texture behind all over, and
  // so do new textures of a new size.
  layer->nextDrawable()->present();
  EXPECT_EQ(sorted(layer->nextDrawable()->limitTo(mtl::ScissorRegion({3, 3, 1, 1}))), Rects{whole});
  layer->setDrawableSize(8, 8);
  EXPECT_EQ(sorted(layer->nextDrawable()->limitTo(mtl::ScissorRegion({3, 3, 1, 1}))), (Rects{{0, 0, 8, 8}}));
}

}  // namespace
}  // namespace gputest
