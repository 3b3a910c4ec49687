// The Metal backend's command buffer on the GPU layer: frames are presented
// and read back, draws land on the exact pixels, viewports and scissors turn
// from the engine's bottom-left origin into Metal's top-left one, and a fourth
// frame in flight waits for the first.
#include <atomic>
#include <functional>
#include <thread>

#include "MetalFixture.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/metal/DepthStencilStateMTL.h"
#include "engine/renderer/metal/Utils.h"
#include "engine/renderer/shaders/VertexShaders2D.h"

namespace metaltest {
namespace {

struct RectCase {
  const char* name;
  bool scissorEnabled;
  float x, y, width, height;  // engine coordinates: viewport or scissor
  int left, top, coveredWidth, coveredHeight;
};

// A 100 x 100 target: the engine's y counts from the bottom, Metal's from the top.
const RectCase kViewportCases[] = {
    {"viewport", false, 0, 10, 50, 20, 0, 70, 50, 20},
    {"full viewport", false, 0, 0, 100, 100, 0, 0, 100, 100},
    {"viewport off the top", false, 10, 90, 20, 20, 10, -10, 20, 20},
};

const RectCase kScissorCases[] = {
    {"scissor", true, 10, 10, 20, 20, 10, 70, 20, 20},
    {"scissor outside the target", true, 200, 10, 20, 20, 0, 0, 0, 0},
    {"scissor disabled", false, 10, 10, 20, 20, 0, 0, 100, 100},
    {"scissor clipped at the corner", true, -5, 90, 20, 20, 0, 0, 15, 10},
    {"scissor truncated", true, 10.7f, 10.2f, 20.6f, 20.5f, 10, 69, 21, 20},
};

class MetalCommandBufferTest : public MetalTest {
 protected:
  // Draws a white quad over the whole viewport of a cleared 100 x 100 target,
  // with the case's viewport or scissor.
  Image drawFullTarget(be::CommandBufferMTL* commands, be::RenderPipelineMTL* pipeline,
                       be::TextureMTL* target, be::ProgramState* state, const RectCase& c, bool viewport);
  // Writes the reference value wherever it draws.
  static be::DepthStencilDescriptor stencilMarking() {
    be::DepthStencilDescriptor mark;
    mark.stencilTestEnabled = true;
    mark.frontFaceStencil = {be::StencilOperation::KEEP,
                             be::StencilOperation::KEEP,
                             be::StencilOperation::REPLACE,
                             be::CompareFunction::ALWAYS,
                             0xFF,
                             0xFF};
    mark.backFaceStencil = mark.frontFaceStencil;
    return mark;
  }
  // Draws only where the stencil holds the reference value, writing nothing.
  static be::DepthStencilDescriptor stencilTesting() {
    be::DepthStencilDescriptor test = stencilMarking();
    test.frontFaceStencil = {be::StencilOperation::KEEP,
                             be::StencilOperation::KEEP,
                             be::StencilOperation::KEEP,
                             be::CompareFunction::EQUAL,
                             0xFF,
                             0};
    test.backFaceStencil = test.frontFaceStencil;
    return test;
  }
};

Image MetalCommandBufferTest::drawFullTarget(be::CommandBufferMTL* commands, be::RenderPipelineMTL* pipeline,
                                             be::TextureMTL* target, be::ProgramState* state,
                                             const RectCase& c, bool viewport) {
  commands->beginFrame();
  openDraw(commands, pipeline, clearingPass(target), state, {}, 100, 100);
  if (viewport) {
    commands->setViewport(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.width),
                          static_cast<int>(c.height));
  } else {
    commands->setScissorRect(c.scissorEnabled, c.x, c.y, c.width, c.height);
  }
  // Clip space -1..1 with an identity matrix: the whole viewport.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  state->setUniform(state->getUniformLocation(be::Uniform::MVP_MATRIX), identity, sizeof(identity));
  commands->setVertexBuffer(vertexBufferOf({quad(-1, -1, 1, 1, kWhite)}));
  commands->setIndexBuffer(quadIndexBuffer());
  commands->setProgramState(state);
  commands->drawElements(be::PrimitiveType::TRIANGLE, be::IndexFormat::U_SHORT, 6, 0);
  commands->endRenderPass();
  commands->endFrame();
  return readBack(target);
}

// Draws the pass's screen content for a frame and captures it.
Image captureFrame(be::CommandBufferMTL* commands, const std::function<void()>& draw) {
  Image image;
  std::thread::id thread;
  commands->beginFrame();
  draw();
  commands->captureScreen([&](const unsigned char* bytes, int width, int height) {
    image = imageOf(bytes, static_cast<size_t>(width), static_cast<size_t>(height));
    thread = std::this_thread::get_id();
  });
  commands->endFrame();
  EXPECT_EQ(thread, std::this_thread::get_id()) << "read-backs complete on the main thread";
  return image;
}

TEST_F(MetalCommandBufferTest, ClearedFrameIsPresentedAndReadsBack) {
  auto* commands = newCommandBuffer();
  device->setFrameBufferOnly(false);
  const Image image = captureFrame(commands, [&] {
    commands->beginRenderPass(clearingPass(nullptr, {51, 102, 153, 255}));
    commands->endRenderPass();
  });
  EXPECT_EQ(image.width, kWidth);
  EXPECT_EQ(image.height, kHeight);
  EXPECT_TRUE(image.covers(0, 0, kWidth, kHeight, {51, 102, 153, 255}, {}));
  EXPECT_EQ(presents, 1);
  // The capture puts the layer back to display-only once its copy is made.
  EXPECT_TRUE(layer->framebufferOnly());

  // The window shows the frame.
  ASSERT_FALSE(windowPixels.empty());
  EXPECT_EQ(windowPixels.front(), (Rgba{51, 102, 153, 255}));
}

TEST_F(MetalCommandBufferTest, FrameThatDrewNothingPresentsNoDrawable) {
  // A frame the director leaves undrawn draws nothing on the command buffer:
  // the window keeps showing the last frame drawn, not a drawable an older
  // frame left behind.
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  commands->beginRenderPass(clearingPass(nullptr, {51, 102, 153, 255}));
  commands->endRenderPass();
  commands->endFrame();
  commands->beginFrame();
  commands->endFrame();
  commands->beginFrame();
  commands->endFrame();
  EXPECT_EQ(presents, 1);
  EXPECT_EQ(commands->getFrameSemaphore().getCount(), be::CommandBufferMTL::kMaxFramesInFlight);
}

TEST_F(MetalCommandBufferTest, ColouredQuadCoversItsPixels) {
  auto* commands = newCommandBuffer();
  auto* state = newState(be::ProgramType::POSITION_COLOR);
  const Image image = captureFrame(commands, [&] {
    drawQuads(commands, newPipeline(), clearingPass(nullptr), state, {quad(2, 1, 5, 4, {10, 200, 30, 255})});
  });
  // Engine y 1..4 of a 6-pixel-high screen are rows 2..4 from the top.
  EXPECT_TRUE(image.covers(2, 2, 3, 3, {10, 200, 30, 255}, kBlack));
}

TEST_F(MetalCommandBufferTest, TexturedQuadShowsTheTextureUprightWithVertexColour) {
  auto* commands = newCommandBuffer();
  auto* texture = textureOf(2, 2, {kRed, kGreen, kBlue, kWhite});
  auto* state = newState(be::ProgramType::POSITION_TEXTURE_COLOR);
  state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, texture);
  const Image image = captureFrame(commands, [&] {
    drawQuads(commands, newPipeline(), clearingPass(nullptr), state,
              {quad(0, 0, 4, 4, {255, 255, 128, 255})});
  });
  // The quad spans rows 2..5; each texel covers 2 x 2 pixels, tinted by half blue.
  EXPECT_EQ(image.at(0, 2), kRed);
  EXPECT_EQ(image.at(3, 3), kGreen);
  EXPECT_EQ(image.at(1, 4), (Rgba{0, 0, 128, 255}));
  EXPECT_EQ(image.at(2, 5), (Rgba{255, 255, 128, 255}));
  EXPECT_EQ(image.at(4, 2), kBlack);
  EXPECT_EQ(image.at(0, 1), kBlack);
}

TEST_F(MetalCommandBufferTest, StencilledDrawCoversOnlyTheMarkedPixels) {
  auto* commands = newCommandBuffer();
  auto* pipeline = newPipeline();
  auto* state = newState(be::ProgramType::POSITION_COLOR);
  be::RenderPassDescriptor pass = clearingPass(nullptr);
  pass.stencilTestEnabled = true;
  pass.needClearStencil = true;
  pass.clearStencilValue = 0;

  const be::DepthStencilDescriptor mark = stencilMarking();
  const be::DepthStencilDescriptor test = stencilTesting();
  be::BlendDescriptor noColour;
  noColour.writeMask = be::ColorWriteMask::NONE;

  const Image image = captureFrame(commands, [&] {
    commands->setStencilReferenceValue(1);
    commands->setDepthStencilState(device->createDepthStencilState(mark));
    drawQuads(commands, pipeline, pass, state, {quad(0, 0, 3, 6, kWhite)}, noColour);
    commands->setDepthStencilState(device->createDepthStencilState(test));
    // Not a clear: the pass with the marks continues.
    pass.needClearStencil = false;
    pass.needClearColor = false;
    drawQuads(commands, pipeline, pass, state, {quad(0, 0, 8, 6, kRed)});
  });
  EXPECT_TRUE(image.covers(0, 0, 3, kHeight, kRed, kBlack));
}

// A pass that only clears the screen's stencil leaves the clear to the next
// pass testing against it: the marks of the frame before must be gone there.
TEST_F(MetalCommandBufferTest, AStencilClearOfAPassThatDrawsNothingReachesTheNextStencilledPass) {
  auto* commands = newCommandBuffer();
  auto* pipeline = newPipeline();
  auto* state = newState(be::ProgramType::POSITION_COLOR);
  const be::DepthStencilDescriptor mark = stencilMarking();
  const be::DepthStencilDescriptor test = stencilTesting();

  be::RenderPassDescriptor marking = clearingPass(nullptr);
  marking.stencilTestEnabled = true;
  marking.needClearStencil = true;
  be::RenderPassDescriptor clearOnly = clearingPass(nullptr);
  clearOnly.stencilTestEnabled = true;
  clearOnly.needClearStencil = true;
  clearOnly.clearStencilValue = 0;
  clearOnly.drawsNothing = true;
  be::RenderPassDescriptor testing = clearingPass(nullptr);
  testing.stencilTestEnabled = true;

  for (const bool clearedBetween : {false, true}) {
    SCOPED_TRACE(clearedBetween ? "cleared by a pass that draws nothing" : "not cleared");
    captureFrame(commands, [&] {
      commands->setStencilReferenceValue(1);
      commands->setDepthStencilState(device->createDepthStencilState(mark));
      drawQuads(commands, pipeline, marking, state, {quad(0, 0, 3, 6, kWhite)});
    });
    const Image image = captureFrame(commands, [&] {
      if (clearedBetween) {
        commands->beginRenderPass(clearOnly);
        commands->endRenderPass();
      }
      commands->setStencilReferenceValue(1);
      commands->setDepthStencilState(device->createDepthStencilState(test));
      drawQuads(commands, pipeline, testing, state, {quad(0, 0, 8, 6, kRed)});
    });
    EXPECT_TRUE(image.covers(0, 0, clearedBetween ? 0 : 3, kHeight, kRed, kBlack));
  }
}

TEST_F(MetalCommandBufferTest, ViewportsAndScissorsTurnToTopLeftRectangles) {
  auto* commands = newCommandBuffer();
  auto* pipeline = newPipeline();
  auto* target = newTexture(100, 100, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  auto* state = newState(be::ProgramType::POSITION_COLOR);
  for (const auto& c : kViewportCases) {
    SCOPED_TRACE(c.name);
    const Image image = drawFullTarget(commands, pipeline, target, state, c, true);
    const int top = std::max(c.top, 0);
    EXPECT_TRUE(image.covers(c.left, top, c.coveredWidth, c.coveredHeight + c.top - top, kWhite, kBlack));
  }
  for (const auto& c : kScissorCases) {
    SCOPED_TRACE(c.name);
    const Image image = drawFullTarget(commands, pipeline, target, state, c, false);
    EXPECT_TRUE(image.covers(c.left, c.top, c.coveredWidth, c.coveredHeight, kWhite, kBlack));
  }
}

TEST_F(MetalCommandBufferTest, EqualPassDescriptorsShareOneEncoder) {
  auto* commands = newCommandBuffer();
  auto* target = newTexture(4, 4, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  commands->beginFrame();
  EXPECT_EQ(commands->getRenderCommandEncoder(), nullptr);
  be::RenderPassDescriptor pass = clearingPass(target);
  commands->beginRenderPass(pass);
  const auto first = commands->getRenderCommandEncoder();
  ASSERT_NE(first, nullptr);
  commands->endRenderPass();
  commands->beginRenderPass(pass);
  EXPECT_EQ(commands->getRenderCommandEncoder(), first);
  pass.needClearColor = false;
  commands->beginRenderPass(pass);
  EXPECT_NE(commands->getRenderCommandEncoder(), first);
  commands->endFrame();
  EXPECT_EQ(commands->getRenderCommandEncoder(), nullptr);
}

TEST_F(MetalCommandBufferTest, LargerPrimitiveTypesDrawTriangles) {
  auto* commands = newCommandBuffer();
  auto* pipeline = newPipeline();
  auto* state = newState(be::ProgramType::POSITION_COLOR);
  const Image image = captureFrame(commands, [&] {
    openDraw(commands, pipeline, clearingPass(nullptr), state);
    // Six vertices: the quad's corners as two separate triangles.
    const auto q = quad(0, 0, 4, 6, kBlue);
    const std::vector<engine::V3F_C4B_T2F_Quad> corners = {{q.tl, q.bl, q.tr, q.br},
                                                           {q.tr, q.bl, q.tl, q.tl}};
    commands->setVertexBuffer(vertexBufferOf(corners));
    commands->setProgramState(state);
    commands->drawArrays(static_cast<be::PrimitiveType>(7), 0, 6);
    commands->endRenderPass();
  });
  EXPECT_TRUE(image.covers(0, 0, 4, kHeight, kBlue, kBlack));
}

TEST_F(MetalCommandBufferTest, OnlyTheFirstTextureOfALocationIsBound) {
  // The texture at index 0 is white, so the result is the one at index 1.
  const char* fragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * texture2D(u_texture1, v_texCoord); }
)";
  auto* program = keep(device->newProgram(engine::VS_POSITION_TEXTURE_COLOR, fragment));
  auto* state = newState(program);
  const be::UniformLocation second = state->getUniformLocation("u_texture1");
  ASSERT_EQ(second.fragmentLocation, 1);
  state->setTexture(state->getUniformLocation("u_texture"), 0, textureOf(1, 1, {kWhite}));
  state->setTextureArray(second, {1, 2}, {textureOf(1, 1, {kGreen}), textureOf(1, 1, {kRed})});
  auto* commands = newCommandBuffer();
  const Image image = captureFrame(commands, [&] {
    drawQuads(commands, newPipeline(), clearingPass(nullptr), state, {quad(0, 0, 8, 6)});
  });
  EXPECT_TRUE(image.covers(0, 0, kWidth, kHeight, kGreen, kGreen));
}

TEST_F(MetalCommandBufferTest, CallbackUniformsRunBeforeTheBlockIsSent) {
  auto* state = newState(be::ProgramType::POSITION_UNIFORM_COLOR);
  const be::UniformLocation colour = state->getUniformLocation("u_color");
  int calls = 0;
  state->setCallbackUniform(colour, [&](be::ProgramState* s, const be::UniformLocation& location) {
    ++calls;
    const float yellow[4] = {1, 1, 0, 1};
    s->setUniform(location, yellow, sizeof(yellow));
  });
  auto* commands = newCommandBuffer();
  const Image image = captureFrame(commands, [&] {
    drawQuads(commands, newPipeline(), clearingPass(nullptr), state, {quad(0, 0, 8, 6)});
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(image.covers(0, 0, kWidth, kHeight, {255, 255, 0, 255}, {}));
}

// Holds completions back as a GPU that lags behind would, until released.
class LaggingCommandBuffer : public be::CommandBufferMTL {
 public:
  using CommandBufferMTL::CommandBufferMTL;

  void completeOldestFrame() {
    ASSERT_GT(pending, 0);
    --pending;
    CommandBufferMTL::frameCompleted();
  }
  std::atomic<int> pending{0};

 protected:
  void frameCompleted() override { ++pending; }
};

TEST_F(MetalCommandBufferTest, FourthFrameInFlightWaitsForTheFirstToComplete) {
  auto* commands = keep(new LaggingCommandBuffer(device));
  for (int frame = 0; frame < 3; ++frame) {
    commands->beginFrame();
    commands->endFrame();
  }
  EXPECT_EQ(commands->pending, 3);
  EXPECT_EQ(commands->getFrameSemaphore().getCount(), 0);

  // The fourth frame start touches no GL, so it can wait on another thread.
  std::atomic<bool> started{false};
  std::thread fourth([&] {
    commands->beginFrame();
    started = true;
  });
  while (commands->getFrameSemaphore().getWaitingCount() == 0) std::this_thread::yield();
  EXPECT_FALSE(started);
  commands->completeOldestFrame();
  fourth.join();
  EXPECT_TRUE(started);
  commands->endFrame();

  while (commands->pending > 0) commands->completeOldestFrame();
  EXPECT_EQ(commands->getFrameSemaphore().getCount(), be::CommandBufferMTL::kMaxFramesInFlight);
}

TEST_F(MetalCommandBufferTest, DrawsOutsideAPassAndWithoutProgramStateDoNothing) {
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  // No pass is open: nothing to draw into.
  commands->setViewport(0, 0, 4, 4);
  commands->drawArrays(be::PrimitiveType::TRIANGLE, 0, 3);
  commands->endFrame();

  // Without a pipeline state the draw is skipped; the clear stays.
  const Image image = captureFrame(commands, [&] {
    commands->beginRenderPass(clearingPass(nullptr, kBlue));
    commands->setVertexBuffer(vertexBufferOf({quad(0, 0, 8, 6)}));
    commands->drawArrays(be::PrimitiveType::TRIANGLE, 0, 3);
    commands->endRenderPass();
  });
  EXPECT_TRUE(image.covers(0, 0, kWidth, kHeight, kBlue, kBlue));
}

}  // namespace
}  // namespace metaltest
