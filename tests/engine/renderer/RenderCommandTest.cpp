/*
 * Checks what draw commands work out when they are initialised: index counts, material ids, the
 * skip-batching flag, blend and depth state, buffer references and the quad index array that all
 * quad commands share. Most tests read these values straight from a command built by the fixture's
 * mesh() or declared on the stack; just the test of the 16-bit index range passes commands on to
 * the renderer. The quad tests depend on static state in QuadCommand, so their capacities hold
 * only when no earlier quad command has run in the process.
 */
#include "RendererFixture.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"

namespace be = engine::backend;
using halcytest::Mesh;
using halcytest::RendererFixture;

namespace {

class RenderCommandTest : public RendererFixture {};

TEST_F(RenderCommandTest, IndexCountIsCutToWholeTriangles) {
  // Seven indices hold two whole triangles and one spare: 7 / 3 * 3 = 6, so the last index is
  // dropped.
  auto& seven = mesh(newTexture(), be::ProgramType::POSITION_TEXTURE_COLOR, 4, 7);
  EXPECT_EQ(seven.init(0)->getIndexCount(), 6);
}

TEST_F(RenderCommandTest, MaterialIdFollowsTextureProgramAndBlend) {
  auto* sheet = newTexture();
  const auto a = mesh(sheet).init(0)->getMaterialID();
  // The global order, 5 against 0, is not part of the id, so commands of different orders can
  // still share a material.
  EXPECT_EQ(mesh(sheet).init(5)->getMaterialID(), a);
  EXPECT_NE(mesh(sheet)
                .init(0, engine::Mat4::IDENTITY, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED)
                ->getMaterialID(),
            a);
  // Only the destination factor differs from the premultiplied blend, which shows that this factor
  // alone is enough to change the id.
  engine::BlendFunc otherDestination = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  otherDestination.dst = be::BlendFactor::ONE;
  EXPECT_NE(mesh(sheet).init(0, engine::Mat4::IDENTITY, otherDestination)->getMaterialID(), a);
  EXPECT_NE(mesh(newTexture()).init(0)->getMaterialID(), a);
  EXPECT_NE(mesh(sheet, be::ProgramType::TEXT_NORMAL).init(0)->getMaterialID(), a);

  auto& sprite = mesh(sheet);
  auto* command = sprite.init(0);
  // The blend passed to init must reach the pipeline descriptor too. The alpha channel is checked
  // because it takes its factors from the same source and destination pair.
  const auto& blend = command->getPipelineDescriptor().blendDescriptor;
  EXPECT_TRUE(blend.blendEnabled);
  EXPECT_EQ(blend.sourceAlphaBlendFactor, be::BlendFactor::ONE);
  EXPECT_EQ(blend.destinationAlphaBlendFactor, be::BlendFactor::ONE_MINUS_SRC_ALPHA);
}

TEST_F(RenderCommandTest, CustomProgramSkipsBatchingAndStaysSkipped) {
  auto* sheet = newTexture();
  Mesh& custom = mesh(sheet, be::ProgramType::CUSTOM_PROGRAM);
  auto* command = custom.init(0);
  EXPECT_TRUE(command->isSkipBatching());
  // An id of 0 goes together with the skip flag; such a command has no material to compare with
  // its neighbours.
  EXPECT_EQ(command->getMaterialID(), 0u);

  // The same command moved to a built-in program keeps the flag until asked.
  auto* state = new be::ProgramState(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR));
  // The mesh's own state pointer is not changed by this, so its destructor will not release the
  // new state. The test holds that reference and gives it back at the end.
  command->getPipelineDescriptor().programState = state;
  command->init(0, sheet, engine::BlendFunc::ALPHA_PREMULTIPLIED, command->getTriangles(),
                engine::Mat4::IDENTITY, 0);
  // A second init with the same texture and blend does not look at the new program, so both the
  // flag and the zero id survive it.
  EXPECT_TRUE(command->isSkipBatching());
  EXPECT_EQ(command->getMaterialID(), 0u);
  command->updateMaterialID();
  EXPECT_FALSE(command->isSkipBatching());
  // Once recomputed, the id equals that of a fresh mesh with the same texture, program and blend,
  // so the two could batch.
  EXPECT_EQ(command->getMaterialID(), mesh(sheet).init(0)->getMaterialID());
  state->release();
}

TEST_F(RenderCommandTest, NonThreeDInitClearsDepth) {
  engine::CustomCommand command;
  // The first init turns 3D on, so the second one, with flags 0, has something to clear.
  command.init(1.0f, engine::Mat4::IDENTITY, engine::RenderCommand::FLAGS_RENDER_AS_3D);
  EXPECT_TRUE(command.is3D());
  command.init(2.0f, engine::Mat4::IDENTITY, 0);
  EXPECT_FALSE(command.is3D());
  EXPECT_EQ(command.getDepth(), 0.0f);
  EXPECT_EQ(command.getGlobalOrder(), 2.0f);
}

TEST_F(RenderCommandTest, CopiedCustomCommandKeepsBuffersButResetsTheRest) {
  engine::CustomCommand original;
  original.createVertexBuffer(24, 10, be::BufferUsage::STATIC);
  original.createIndexBuffer(be::IndexFormat::U_INT, 30, be::BufferUsage::STATIC);
  EXPECT_EQ(original.getIndexSize(), 4u);
  EXPECT_EQ(original.getVertexDrawCount(), 10u);
  // Sizes are element size times count: 24 * 10 = 240 bytes and 4 * 30 = 120 bytes. Numbering
  // starts at 1 because the renderer made vb0 and ib0 during SetUp.
  EXPECT_EQ(device->log.matching("newBuffer"),
            (std::vector<std::string>{"newBuffer vb1 240 0", "newBuffer ib1 120 0"}));
  // The draw type and callback are moved off their defaults here so that a copy which carried them
  // over would be noticed.
  original.setDrawType(engine::CustomCommand::DrawType::ARRAY);
  original.setBeforeCallback([] {});
  auto* vertices = original.getVertexBuffer();

  engine::CustomCommand copy(original);
  EXPECT_EQ(copy.getVertexBuffer(), vertices);
  // The original and the copy each hold one reference to the same buffer.
  EXPECT_EQ(vertices->getReferenceCount(), 2u);
  EXPECT_EQ(copy.getDrawType(), engine::CustomCommand::DrawType::ELEMENT);
  EXPECT_EQ(copy.getVertexDrawCount(), 0u);
  EXPECT_FALSE(copy.getBeforeCallback());

  engine::CustomCommand assigned;
  assigned.createVertexBuffer(24, 1, be::BufferUsage::STATIC);
  auto* replaced = assigned.getVertexBuffer();
  // The extra reference keeps the old buffer alive through the assignment, so its count can still
  // be read. It drops from 2 to 1 when the command lets go.
  replaced->retain();
  assigned = original;
  EXPECT_EQ(replaced->getReferenceCount(), 1u);
  // Now the original, the copy and the assigned command all hold the buffer.
  EXPECT_EQ(vertices->getReferenceCount(), 3u);
  replaced->release();

  // Adopting the buffer already held changes nothing.
  copy.setVertexBuffer(vertices);
  EXPECT_EQ(vertices->getReferenceCount(), 3u);
}

TEST_F(RenderCommandTest, CustomBlendInitTurnsBlendingOnForBothChannels) {
  engine::CustomCommand command;
  command.init(3.0f, engine::BlendFunc::ADDITIVE);
  const auto& blend = command.getPipelineDescriptor().blendDescriptor;
  EXPECT_TRUE(blend.blendEnabled);
  // One factor is read from each channel: the source from RGB and the destination from alpha.
  EXPECT_EQ(blend.sourceRGBBlendFactor, be::BlendFactor::SRC_ALPHA);
  EXPECT_EQ(blend.destinationAlphaBlendFactor, be::BlendFactor::ONE);
}

// The shared quad indices are process-wide; every test runs in a fresh process.
TEST_F(RenderCommandTest, SharedQuadIndicesGrowByAQuarterOverTheNeed) {
  std::vector<engine::V3F_C4B_T2F_Quad> quads(600);
  auto* sheet = newTexture();
  auto first = std::make_unique<engine::QuadCommand>();
  first->init(0, sheet, engine::BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), 1, engine::Mat4::IDENTITY, 0);
  // One quad needs 6 indices, yet the array starts at a minimum of 2560.
  EXPECT_EQ(engine::QuadCommand::getSharedIndexCapacity(), 2560);
  const uint16_t* indices = engine::QuadCommand::getSharedIndices();
  // Each quad is two triangles over four vertices in the pattern 0, 1, 2, 3, 2, 1, shifted by 4
  // for each quad before it.
  EXPECT_EQ(std::vector<uint16_t>(indices + 6, indices + 12), (std::vector<uint16_t>{4, 5, 6, 7, 6, 5}));
  // 426 whole quads are filled; the four entries after them are not a quad.
  EXPECT_EQ(indices[425 * 6 + 3], 425 * 4 + 3);
  // 2560 / 6 gives 426 whole quads, which end at index 426 * 6 = 2556, the first entry left at
  // zero.
  EXPECT_EQ(indices[2556], 0);
  EXPECT_EQ(first->getIndexCount(), 6);
  EXPECT_EQ(first->getVertexCount(), 4);

  engine::QuadCommand second;
  second.init(0, sheet, engine::BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), 500, engine::Mat4::IDENTITY, 0);
  // 500 quads need 3000 indices, and a quarter more makes 3750.
  EXPECT_EQ(engine::QuadCommand::getSharedIndexCapacity(), 3750);
  const uint16_t* grown = engine::QuadCommand::getSharedIndices();
  EXPECT_NE(grown, indices);
  EXPECT_EQ(second.getIndices(), grown);
  EXPECT_EQ(second.getIndexCount(), 3000);

  // The first command never retired anything: its destruction leaves the shared array alone.
  first.reset();
  EXPECT_EQ(engine::QuadCommand::getSharedIndices(), grown);
  EXPECT_EQ(grown[3000 - 1], 499 * 4 + 1);

  // A command that fits in the current array reuses it.
  engine::QuadCommand third;
  // 600 quads need 3600 indices, which is more than the last request but still below 3750.
  third.init(0, sheet, engine::BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), 600, engine::Mat4::IDENTITY, 0);
  EXPECT_EQ(engine::QuadCommand::getSharedIndexCapacity(), 3750);
  EXPECT_EQ(third.getIndices(), grown);
}

TEST_F(RenderCommandTest, QuadCommandBeyondTheSixteenBitIndexRangeIsRefused) {
  std::vector<engine::V3F_C4B_T2F_Quad> quads(engine::QuadCommand::MAX_QUADS + 1);
  auto* sheet = newTexture();
  engine::QuadCommand largest;
  largest.init(0, sheet, engine::BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), engine::QuadCommand::MAX_QUADS,
               engine::Mat4::IDENTITY, 0);
  // MAX_QUADS is 10922, so the need is 65532 indices. A quarter more would be 81915, but the
  // capacity stops at 65536.
  EXPECT_EQ(engine::QuadCommand::getSharedIndexCapacity(), 65536);
  EXPECT_EQ(largest.getIndexCount(), 65532);

  engine::QuadCommand tooLarge;
  // Stdout is captured around the refused init alone, so the message found in it must come from
  // that call.
  testing::internal::CaptureStdout();
  tooLarge.init(0, sheet, engine::BlendFunc::ALPHA_PREMULTIPLIED, quads.data(),
                engine::QuadCommand::MAX_QUADS + 1, engine::Mat4::IDENTITY, 0);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("10923 quads"), std::string::npos) << output;
  // Zero counts are what make the refused command harmless when it is queued below.
  EXPECT_EQ(tooLarge.getIndexCount(), 0);
  EXPECT_EQ(tooLarge.getVertexCount(), 0);
  EXPECT_EQ(engine::QuadCommand::getSharedIndexCapacity(), 65536);

  // Both reach the renderer: the largest one draws, the refused one adds nothing.
  renderer->addCommand(&largest);
  renderer->addCommand(&tooLarge);
  renderer->render();
  EXPECT_EQ(draws(), (std::vector<std::string>{"drawElements 3 0 65532 0"}));
}

}  // namespace

namespace {

TEST(TrianglesCommandTest, CustomProgramWithDefaultMaterialStillSkipsBatching) {
  // No texture, blending off and no program: every value equals the defaults.
  engine::TrianglesCommand command;
  // With nothing to tell it from a default command, an init that recomputed the id only on a
  // changed value would leave the skip flag off.
  command.init(0, nullptr, engine::BlendFunc::DISABLE, {}, engine::Mat4::IDENTITY, 0);
  EXPECT_TRUE(command.isSkipBatching());
}

}  // namespace
