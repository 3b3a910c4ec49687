// Buffers of the Metal backend: a dynamic buffer writes each frame into the
// next of its three GPU buffers, a static one always into its only one.
#include "MetalFixture.h"
#include "engine/renderer/backend/ProgramType.h"

namespace metaltest {
namespace {

using MetalBufferTest = MetalTest;

TEST_F(MetalBufferTest, DynamicBuffersMoveOnAtTheFirstWriteOfEachFrame) {
  auto* commands = newCommandBuffer();
  auto* buffer = keep(
      static_cast<be::BufferMTL*>(device->newBuffer(64, be::BufferType::VERTEX, be::BufferUsage::DYNAMIC)));
  const auto first = buffer->getMTLBuffer();
  ASSERT_NE(first, nullptr);
  const uint32_t value = 7;

  std::vector<std::shared_ptr<mtl::Buffer>> seen;
  for (int frame = 0; frame < 3; ++frame) {
    commands->beginFrame();
    buffer->updateData(&value, sizeof(value));
    // A second write in the frame, full or partial, stays in the same buffer.
    const auto written = buffer->getMTLBuffer();
    buffer->updateSubData(&value, 8, sizeof(value));
    EXPECT_EQ(buffer->getMTLBuffer(), written);
    seen.push_back(written);
    commands->endFrame();
  }
  // The first frame writes into the buffer made with it, so a start makes no
  // second buffer before its second frame.
  EXPECT_EQ(seen[0], first);
  EXPECT_NE(seen[1], first);
  EXPECT_NE(seen[2], first);
  EXPECT_NE(seen[2], seen[1]);
  EXPECT_EQ(*static_cast<const uint32_t*>(seen[0]->contents()), value);

  // A frame without writes keeps drawing from the buffer written last.
  commands->beginFrame();
  commands->endFrame();
  EXPECT_EQ(buffer->getMTLBuffer(), seen[2]);
  // The fourth frame comes back to the first buffer.
  commands->beginFrame();
  buffer->updateData(&value, sizeof(value));
  EXPECT_EQ(buffer->getMTLBuffer(), first);
  commands->endFrame();
}

TEST_F(MetalBufferTest, StaticBuffersNeverChangeTheirGpuBuffer) {
  auto* commands = newCommandBuffer();
  auto* buffer = keep(
      static_cast<be::BufferMTL*>(device->newBuffer(16, be::BufferType::INDEX, be::BufferUsage::STATIC)));
  const auto only = buffer->getMTLBuffer();
  const uint16_t indices[4] = {1, 2, 3, 4};
  for (int frame = 0; frame < 4; ++frame) {
    commands->beginFrame();
    buffer->updateData(indices, sizeof(indices));
    buffer->updateSubData(indices, 8, 4);
    EXPECT_EQ(buffer->getMTLBuffer(), only);
    commands->endFrame();
  }
  EXPECT_EQ(buffer->getSize(), 16u);
  EXPECT_EQ(buffer->getType(), be::BufferType::INDEX);
  const auto* stored = static_cast<const uint16_t*>(only->contents());
  EXPECT_EQ(std::vector<uint16_t>(stored, stored + 8), (std::vector<uint16_t>{1, 2, 3, 4, 1, 2, 0, 0}));
}

TEST_F(MetalBufferTest, DestroyedDynamicBuffersLeaveTheFrameList) {
  auto* a = device->newBuffer(8, be::BufferType::VERTEX, be::BufferUsage::DYNAMIC);
  auto* b = device->newBuffer(8, be::BufferType::VERTEX, be::BufferUsage::DYNAMIC);
  auto* c = device->newBuffer(8, be::BufferType::VERTEX, be::BufferUsage::STATIC);
  EXPECT_EQ(be::BufferMTL::getDynamicBuffers(),
            (std::vector<be::BufferMTL*>{static_cast<be::BufferMTL*>(a), static_cast<be::BufferMTL*>(b)}));
  a->release();
  EXPECT_EQ(be::BufferMTL::getDynamicBuffers(), std::vector<be::BufferMTL*>{static_cast<be::BufferMTL*>(b)});
  // The next frame start walks only what is left.
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  commands->endFrame();
  b->release();
  c->release();
  EXPECT_TRUE(be::BufferMTL::getDynamicBuffers().empty());
}

TEST_F(MetalBufferTest, WritesReachTheGpuBeforeTheDraw) {
  // One dynamic vertex buffer, rewritten every frame as the renderer does.
  auto* commands = newCommandBuffer();
  auto* pipeline = newPipeline();
  auto* state = newState(be::ProgramType::POSITION_COLOR);
  auto* vertices = keep(static_cast<be::BufferMTL*>(
      device->newBuffer(sizeof(engine::V3F_C4B_T2F_Quad), be::BufferType::VERTEX, be::BufferUsage::DYNAMIC)));
  auto* indices = quadIndexBuffer();
  for (const Rgba colour : {kRed, kGreen, kBlue, kWhite}) {
    commands->beginFrame();
    const auto q = quad(0, 0, 8, 6, colour);
    vertices->updateData(&q, sizeof(q));
    openDraw(commands, pipeline, clearingPass(nullptr), state);
    commands->setVertexBuffer(vertices);
    commands->setIndexBuffer(indices);
    commands->setProgramState(state);
    commands->drawElements(be::PrimitiveType::TRIANGLE, be::IndexFormat::U_SHORT, 6, 0);
    commands->endRenderPass();
    Image image;
    commands->captureScreen([&](const unsigned char* bytes, int width, int height) {
      image = imageOf(bytes, static_cast<size_t>(width), static_cast<size_t>(height));
    });
    commands->endFrame();
    EXPECT_TRUE(image.covers(0, 0, kWidth, kHeight, colour, colour));
  }
}

}  // namespace
}  // namespace metaltest
