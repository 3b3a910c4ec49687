/*
 * Checks how the renderer merges triangle commands into draw calls and where it places their data
 * in its vertex and index buffers. Each test queues fixture meshes, calls render and compares the
 * recording device's log or buffer bytes with what is expected. In a drawElements entry the last
 * two numbers are the index count and the byte offset into the index buffer. Renders within a
 * frame fill the buffers onwards from where the last one stopped, and endFrame sends the next
 * frame back to the first pair.
 */
#include <cstring>

#include "RendererFixture.h"
#include "engine/math/Mat4.h"

namespace be = engine::backend;
using halcytest::RendererFixture;

namespace {

class RendererBatchingTest : public RendererFixture {};

TEST_F(RendererBatchingTest, ConsecutiveCommandsOfOneMaterialDrawOnce) {
  auto* sheet = newTexture();
  for (int i = 0; i < 3; ++i) renderer->addCommand(mesh(sheet).init(0));
  renderer->render();
  // Three quads of 6 indices become one draw of 18.
  EXPECT_EQ(draws(), (std::vector<std::string>{"drawElements 3 0 18 0"}));
  EXPECT_EQ(renderer->getDrawnBatches(), 1u);
  // This counter adds up indices, not stored vertices: the three quads have only 12 of those.
  EXPECT_EQ(renderer->getDrawnVertices(), 18u);
}

TEST_F(RendererBatchingTest, SpriteLabelSpriteSpriteDrawsThreeTimes) {
  auto* sheet = newTexture();
  auto* glyphs = newTexture();
  renderer->addCommand(mesh(sheet).init(0));
  renderer->addCommand(mesh(glyphs, be::ProgramType::TEXT_NORMAL).init(0));
  // This sprite has the same material as the first, but the label between them keeps them apart:
  // batching may not change the drawing order.
  renderer->addCommand(mesh(sheet).init(0));
  renderer->addCommand(mesh(sheet).init(0));
  renderer->render();
  // Offsets are in bytes of 16-bit indices.
  EXPECT_EQ(draws(), (std::vector<std::string>{"drawElements 3 0 6 0", "drawElements 3 0 6 12",
                                               "drawElements 3 0 12 24"}));
}

TEST_F(RendererBatchingTest, MaterialBreaksBatchesButCustomProgramsNeverJoin) {
  auto* sheet = newTexture();
  renderer->addCommand(mesh(sheet).init(0));
  renderer->addCommand(mesh(sheet).init(0, engine::Mat4::IDENTITY, engine::BlendFunc::ADDITIVE));
  // A command without a built-in program counts as a custom program.
  auto& custom = mesh(sheet, be::ProgramType::CUSTOM_PROGRAM);
  renderer->addCommand(custom.init(0));
  renderer->addCommand(mesh(sheet).init(0));
  renderer->addCommand(mesh(sheet).init(0));
  renderer->render();
  EXPECT_TRUE(custom.command.isSkipBatching());
  // The plain, additive and custom commands take one draw each, and the last two sprites share the
  // fourth.
  EXPECT_EQ(draws().size(), 4u);
}

TEST_F(RendererBatchingTest, VerticesAreUploadedInWorldSpaceWithIndicesRebased) {
  auto* sheet = newTexture();
  auto& first = mesh(sheet, be::ProgramType::POSITION_TEXTURE_COLOR, 3, 3);
  auto& second = mesh(sheet, be::ProgramType::POSITION_TEXTURE_COLOR, 3, 3);
  // Vertex 1 of the second mesh lands behind the three vertices of the first, at 3 + 1 = 4 in the
  // uploaded array.
  second.vertices[1].vertices = {1.0f, 2.0f, 3.0f};
  engine::Mat4 moved;
  engine::Mat4::createTranslation(10.0f, 20.0f, 0.0f, &moved);
  renderer->addCommand(first.init(0));
  renderer->addCommand(second.init(0, moved));
  renderer->render();

  const auto& vertexBytes = device->buffers.at("vb0")->bytes;
  engine::V3F_C4B_T2F uploaded[6];
  std::memcpy(uploaded, vertexBytes.data(), sizeof(uploaded));
  // The translation is applied before upload: (1, 2, 3) moved by (10, 20, 0) is (11, 22, 3).
  // Commands with different transforms can share a draw because of this.
  EXPECT_FLOAT_EQ(uploaded[4].vertices.x, 11.0f);
  EXPECT_FLOAT_EQ(uploaded[4].vertices.y, 22.0f);
  EXPECT_FLOAT_EQ(uploaded[4].vertices.z, 3.0f);
  // The command's own vertices are untouched.
  EXPECT_FLOAT_EQ(second.vertices[1].vertices.x, 1.0f);

  uint16_t indices[6];
  std::memcpy(indices, device->buffers.at("ib0")->bytes.data(), sizeof(indices));
  // Both meshes number their vertices 0, 1, 2. The second set is shifted by the 3 vertices before
  // it, or it would draw the first mesh again.
  EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RendererBatchingTest, LaterFlushesOfAFrameAppendBehindEarlierOnes) {
  auto* sheet = newTexture();
  renderer->addCommand(mesh(sheet).init(0));
  renderer->render();
  renderer->addCommand(mesh(sheet).init(0));
  renderer->render();
  // The second camera's quad goes behind the first one in the same buffers.
  EXPECT_EQ(device->log.matching("updateSubData"),
            (std::vector<std::string>{"updateSubData vb0 0 96", "updateSubData ib0 0 12",
                                      "updateSubData vb0 96 96", "updateSubData ib0 12 12"}));
  // Each quad takes 4 * 24 = 96 vertex bytes and 6 * 2 = 12 index bytes, so the second draw starts
  // at byte 12.
  EXPECT_EQ(draws(), (std::vector<std::string>{"drawElements 3 0 6 0", "drawElements 3 0 6 12"}));
  renderer->endFrame();
  // Clearing here leaves only the new frame's uploads to match, which must start at offset 0
  // again.
  device->log.clear();
  renderer->addCommand(mesh(sheet).init(0));
  renderer->render();
  EXPECT_EQ(device->log.matching("updateSubData vb0"), (std::vector<std::string>{"updateSubData vb0 0 96"}));
}

TEST_F(RendererBatchingTest, FullBufferPairSwitchesToTheNextAndExactFitStays) {
  auto* sheet = newTexture();
  // Four commands of 16384 vertices fill a pair exactly.
  constexpr int kQuarter = engine::Renderer::VBO_SIZE / 4;
  // 4 * 16384 is exactly 65536, so the last command must still count as fitting.
  for (int i = 0; i < 4; ++i) renderer->addCommand(mesh(sheet, 6, kQuarter, 6).init(0));
  renderer->render();
  EXPECT_TRUE(device->log.matching("newBuffer").empty());
  EXPECT_EQ(device->log.matching("setVertexBuffer"), (std::vector<std::string>{"setVertexBuffer vb0"}));

  // One more vertex this frame does not fit: the next pair is made and used.
  device->log.clear();
  renderer->addCommand(mesh(sheet, 6, 3, 3).init(0));
  renderer->render();
  // A new pair has full size whatever the command needs: 65536 * 24 = 1572864 vertex bytes and
  // 98304 * 2 = 196608 index bytes.
  EXPECT_EQ(device->log.matching("newBuffer"),
            (std::vector<std::string>{"newBuffer vb1 1572864 1", "newBuffer ib1 196608 1"}));
  EXPECT_EQ(device->log.matching("setVertexBuffer"), (std::vector<std::string>{"setVertexBuffer vb1"}));
  // The three vertices go to the start of the new buffer, 3 * 24 = 72 bytes.
  EXPECT_EQ(device->log.matching("updateSubData vb1"), (std::vector<std::string>{"updateSubData vb1 0 72"}));

  // The next frame starts again at the first pair and keeps both.
  renderer->endFrame();
  device->log.clear();
  renderer->addCommand(mesh(sheet, 6, 3, 3).init(0));
  renderer->render();
  EXPECT_EQ(device->log.matching("setVertexBuffer"), (std::vector<std::string>{"setVertexBuffer vb0"}));
  EXPECT_TRUE(device->log.matching("newBuffer").empty());
}

TEST_F(RendererBatchingTest, IndexLimitAlsoSwitchesPairs) {
  auto* sheet = newTexture();
  // This command uses only 3 vertices but every index of the pair, so the next one has vertex room
  // and no index room.
  renderer->addCommand(mesh(sheet, 6, 3, engine::Renderer::INDEX_VBO_SIZE).init(0));
  renderer->addCommand(mesh(sheet, 6, 3, 3).init(0));
  renderer->render();
  EXPECT_EQ(device->log.matching("setVertexBuffer"),
            (std::vector<std::string>{"setVertexBuffer vb0", "setVertexBuffer vb1"}));
}

TEST_F(RendererBatchingTest, OversizedCommandIsRefusedWithoutOverrun) {
  auto* sheet = newTexture();
  auto& huge = mesh(sheet, 6, engine::Renderer::VBO_SIZE + 1, 3);
  // Adding 3 keeps the count a multiple of three; a smaller excess would be cut away with the
  // incomplete triangle and the command would fit.
  auto& tooManyIndices = mesh(sheet, 6, 3, engine::Renderer::INDEX_VBO_SIZE + 3);
  renderer->addCommand(mesh(sheet).init(0));
  // The refused commands sit between two that fit, to show that they neither use space nor split
  // the batch.
  renderer->addCommand(huge.init(0));
  renderer->addCommand(tooManyIndices.init(0));
  renderer->addCommand(mesh(sheet).init(0));
  testing::internal::CaptureStdout();
  renderer->render();
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("65537 vertices"), std::string::npos) << output;
  EXPECT_NE(output.find("98307 indices"), std::string::npos) << output;
  // The two commands that fit still batch together, in the first pair.
  EXPECT_EQ(draws(), (std::vector<std::string>{"drawElements 3 0 12 0"}));
  EXPECT_EQ(device->buffers.at("vb0")->overruns, 0);
  // Even an empty new pair could not hold these commands, so none may be requested for them.
  EXPECT_EQ(device->buffers.count("vb1"), 0u);
}

TEST_F(RendererBatchingTest, PairThatCannotBeMadeDropsTheCommandInsteadOfReusingBuffers) {
  auto* sheet = newTexture();
  // Buffer creation fails from the next request on, while the pair made during SetUp keeps
  // working.
  device->failBuffersFrom = device->buffersMade;
  // This fills every vertex of the first pair, so the command after it can only go into a new one.
  renderer->addCommand(mesh(sheet, 6, engine::Renderer::VBO_SIZE, 6).init(0));
  renderer->addCommand(mesh(sheet, 6, 3, 3).init(0));
  testing::internal::CaptureStdout();
  renderer->render();
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("not drawn"), std::string::npos);
  // A second upload to vb0 here would mean that the dropped command had overwritten vertices the
  // first draw still needs.
  EXPECT_EQ(device->log.matching("updateSubData vb0"),
            (std::vector<std::string>{"updateSubData vb0 0 1572864"}));
  EXPECT_EQ(draws().size(), 1u);
}

TEST_F(RendererBatchingTest, BatchArrayGrowsPastItsFirstCapacity) {
  // Alternating textures make one draw per command, past the first 500 slots.
  auto* a = newTexture();
  auto* b = newTexture();
  for (int i = 0; i < 700; ++i) renderer->addCommand(mesh(i % 2 ? a : b).init(0));
  renderer->render();
  const auto drawn = draws();
  ASSERT_EQ(drawn.size(), 700u);
  // Each earlier command adds 6 * 2 = 12 index bytes, so the last of the 700 starts at 699 * 12 =
  // 8388. All 2800 vertices fit in one pair.
  EXPECT_EQ(drawn.back(), "drawElements 3 0 6 " + std::to_string(699 * 12));
}

}  // namespace
