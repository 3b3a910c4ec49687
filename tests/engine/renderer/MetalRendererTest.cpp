// The renderer drawing through the Metal backend on the GPU layer: what the
// scene graph queues (clears, batched quads, stencil state callbacks, screen
// captures) ends up as the exact pixels of the presented frame.
#include <memory>
#include <thread>

#include "MetalFixture.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramType.h"

namespace metaltest {
namespace {

class MetalRendererTest : public MetalTest {
 protected:
  void SetUp() override {
    MetalTest::SetUp();
    renderer = std::make_unique<engine::Renderer>();
    renderer->init();
    renderer->setViewPort(0, 0, kWidth, kHeight);
  }
  void TearDown() override {
    renderer.reset();
    MetalTest::TearDown();
  }

  // A sprite-like quad command of its own program state, drawing texture.
  engine::QuadCommand& sprite(be::TextureBackend* texture, const engine::V3F_C4B_T2F_Quad& corners,
                              float globalOrder = 0) {
    quads.push_back(std::make_unique<engine::V3F_C4B_T2F_Quad>(corners));
    commands.push_back(std::make_unique<engine::QuadCommand>());
    auto* state = newState(be::ProgramType::POSITION_TEXTURE_COLOR);
    state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, texture);
    auto& command = *commands.back();
    command.getPipelineDescriptor().programState = state;
    command.init(globalOrder, texture, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, quads.back().get(), 1,
                 engine::Mat4::IDENTITY, 0);
    return command;
  }

  // Runs fn as a callback command at globalOrder.
  void at(float globalOrder, std::function<void()> fn) {
    callbacks.push_back(std::make_unique<engine::CallbackCommand>());
    callbacks.back()->init(globalOrder);
    callbacks.back()->func = std::move(fn);
    renderer->addCommand(callbacks.back().get());
  }

  // Renders one frame of what was queued, captured after the last command.
  Image renderFrame() {
    Image image;
    std::thread::id thread;
    capture.init(1000);
    capture.func = [&](const unsigned char* bytes, int width, int height) {
      image = imageOf(bytes, static_cast<size_t>(width), static_cast<size_t>(height));
      thread = std::this_thread::get_id();
    };
    renderer->addCommand(&capture);
    renderer->render();
    renderer->endFrame();
    EXPECT_EQ(thread, std::this_thread::get_id());
    return image;
  }

  std::unique_ptr<engine::Renderer> renderer;
  std::vector<std::unique_ptr<engine::V3F_C4B_T2F_Quad>> quads;
  std::vector<std::unique_ptr<engine::QuadCommand>> commands;
  std::vector<std::unique_ptr<engine::CallbackCommand>> callbacks;
  engine::CaptureScreenCallbackCommand capture;
};

TEST_F(MetalRendererTest, ClearedFrameWithBatchedSpritesReadsBackExactly) {
  auto* texture = textureOf(2, 2, {kRed, kGreen, kBlue, kWhite});
  renderer->beginFrame();
  renderer->clear(engine::ClearFlag::ALL, {0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0, -100);
  renderer->addCommand(&sprite(texture, quad(0, 2, 4, 6)));
  renderer->addCommand(&sprite(texture, quad(4, 0, 6, 2, {255, 255, 255, 255})));
  const Image image = renderFrame();

  // Both quads share texture, program and blending: one draw.
  EXPECT_EQ(renderer->getDrawnBatches(), 1u);
  const Rgba background{51, 102, 153, 255};
  // The first quad fills the top-left 4 x 4 pixels, 2 x 2 per texel.
  EXPECT_EQ(image.at(0, 0), kRed);
  EXPECT_EQ(image.at(3, 1), kGreen);
  EXPECT_EQ(image.at(1, 3), kBlue);
  EXPECT_EQ(image.at(2, 2), kWhite);
  // The second is 2 x 2 pixels, one texel each, at the bottom.
  EXPECT_EQ(image.at(4, 4), kRed);
  EXPECT_EQ(image.at(5, 4), kGreen);
  EXPECT_EQ(image.at(4, 5), kBlue);
  EXPECT_EQ(image.at(5, 5), kWhite);
  for (const auto& [x, y] : {std::pair{4, 0}, {7, 3}, {0, 4}, {3, 5}, {6, 5}}) {
    EXPECT_EQ(image.at(x, y), background) << x << ", " << y;
  }
  EXPECT_EQ(presents, 1);
}

TEST_F(MetalRendererTest, StencilStateOfCallbacksMasksLaterSprites) {
  auto* white = textureOf(1, 1, {kWhite});
  auto* red = textureOf(1, 1, {kRed});
  renderer->beginFrame();
  renderer->clear(engine::ClearFlag::COLOR | engine::ClearFlag::STENCIL, {0, 0, 0, 1}, 1.0f, 0, -100);
  // Mark the left half, drawing no colour.
  at(-10, [&] {
    renderer->setStencilTest(true);
    renderer->setStencilCompareFunction(be::CompareFunction::ALWAYS, 1, 0xFF);
    renderer->setStencilOperation(be::StencilOperation::KEEP, be::StencilOperation::KEEP,
                                  be::StencilOperation::REPLACE);
    renderer->setStencilWriteMask(0xFF);
  });
  auto& mask = sprite(white, quad(0, 0, 4, 6), -5);
  mask.getPipelineDescriptor().blendDescriptor.writeMask = be::ColorWriteMask::NONE;
  renderer->addCommand(&mask);
  // Then draw the whole screen where the mark is.
  at(0, [&] {
    renderer->setStencilCompareFunction(be::CompareFunction::EQUAL, 1, 0xFF);
    renderer->setStencilOperation(be::StencilOperation::KEEP, be::StencilOperation::KEEP,
                                  be::StencilOperation::KEEP);
    renderer->setStencilWriteMask(0);
  });
  renderer->addCommand(&sprite(red, quad(0, 0, 8, 6), 5));
  at(10, [&] { renderer->setStencilTest(false); });
  const Image image = renderFrame();
  EXPECT_TRUE(image.covers(0, 0, 4, kHeight, kRed, kBlack));
}

TEST_F(MetalRendererTest, RenderTargetsTakeTheFrameAndSampleLikeAnyTexture) {
  auto* target = newTexture(8, 6, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  auto* texture = textureOf(1, 1, {kGreen});
  renderer->beginFrame();
  // Into the target: a green quad over its bottom half, on blue.
  at(-20, [&] { renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr); });
  renderer->clear(engine::ClearFlag::COLOR, {0, 0, 1, 1}, 1.0f, 0, -15);
  renderer->addCommand(&sprite(texture, quad(0, 0, 8, 3), -10));
  at(-5, [&] { renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr, nullptr, nullptr); });
  // Then the target onto the screen: its top row is the top of what was drawn.
  renderer->clear(engine::ClearFlag::COLOR, {0, 0, 0, 1}, 1.0f, 0, -3);
  renderer->addCommand(&sprite(target, quad(0, 0, 8, 6), 0));
  const Image image = renderFrame();

  EXPECT_TRUE(readBack(target).covers(0, 3, 8, 3, kGreen, kBlue));
  EXPECT_TRUE(image.covers(0, 3, 8, 3, kGreen, kBlue));
}

}  // namespace
}  // namespace metaltest
