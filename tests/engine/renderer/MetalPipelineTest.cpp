// Render pipeline states of the Metal backend: one state per combination of
// shaders, vertex layout, attachment formats and blending, with the backend's
// values mapped to Metal's.
#include "MetalFixture.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/metal/Utils.h"

namespace metaltest {
namespace {

// Holds one pipeline, one program state and one descriptor. A test changes the descriptor, calls
// update() and reads the result through chosen() or colour(). The descriptor lives through the
// whole test, so settings add up from one update to the next unless they are reset.
class MetalPipelineTest : public MetalTest {
 protected:
  // The base SetUp has to come first, since the pipeline and the program state are made with its
  // device and its current GL context.
  void SetUp() override {
    MetalTest::SetUp();
    pipeline = newPipeline();
    // newState() describes sprite vertices: a stride of 24 bytes, with position at 0, colour at 12
    // and texture coordinate at 16.
    state = newState(be::ProgramType::POSITION_TEXTURE_COLOR);
    descriptor.programState = state;
  }

  // The descriptor of the state the last update chose.
  const mtl::RenderPipelineDescriptor& chosen() const {
    // Call this again after each update(), because a reference taken earlier describes the state
    // chosen then.
    return pipeline->getMTLRenderPipelineState()->descriptor();
  }
  // The passes in these tests have a single colour attachment, so index 0 is enough.
  const mtl::RenderPipelineColorAttachmentDescriptor& colour() const { return chosen().colorAttachments[0]; }

  // The default pass names no texture and so stands for drawing into the layer's drawable without
  // depth.
  void update(const be::RenderPassDescriptor& pass = {}) {
    pipeline->update(descriptor, pass);
    ASSERT_NE(pipeline->getMTLRenderPipelineState(), nullptr);
  }

  // Both objects are in the base fixture's owned list, which releases them in TearDown.
  be::RenderPipelineMTL* pipeline = nullptr;
  be::ProgramState* state = nullptr;
  be::PipelineDescriptor descriptor;
};

// The cache count tells a reused state from a new one. It goes 1, 1, 2, then stays at 2 when the
// first combination returns, then 3 for the layout and 4 for the depth attachment.
TEST_F(MetalPipelineTest, SameCombinationMakesOneStateAndAnyChangeAnother) {
  update();
  const auto first = pipeline->getMTLRenderPipelineState();
  update();
  EXPECT_EQ(pipeline->getMTLRenderPipelineState(), first);
  EXPECT_EQ(pipeline->getCachedStateCount(), 1u);

  // A single blend field is changed, so a cache key that left it out would return the first state
  // and keep the count at 1.
  descriptor.blendDescriptor.destinationAlphaBlendFactor = be::BlendFactor::ONE_MINUS_SRC_ALPHA;
  update();
  EXPECT_NE(pipeline->getMTLRenderPipelineState(), first);
  EXPECT_EQ(pipeline->getCachedStateCount(), 2u);

  // Going back finds the first one again.
  descriptor.blendDescriptor = {};
  update();
  EXPECT_EQ(pipeline->getMTLRenderPipelineState(), first);

  // A change of layout or of attachment is another combination too.
  state->getVertexLayout()->setLayout(32);
  // Blending is back at its defaults, so the stride, now 32 instead of 24, is the only difference
  // from the first combination.
  update();
  EXPECT_EQ(pipeline->getCachedStateCount(), 3u);
  be::RenderPassDescriptor depth;
  depth.depthTestEnabled = true;
  // The stride of 32 stays, so only the depth and stencil formats set this combination apart from
  // the third.
  update(depth);
  EXPECT_EQ(pipeline->getCachedStateCount(), 4u);
}

// Each format is checked twice: as the backend's own number from the pipeline's getters, and as
// the Metal format in the chosen descriptor.
TEST_F(MetalPipelineTest, AttachmentFormatsComeFromThePass) {
  update();
  EXPECT_EQ(pipeline->getColorAttachmentFormat(), 0);
  // -1 marks an attachment the pass does not have, and it becomes Invalid in the Metal descriptor.
  EXPECT_EQ(pipeline->getDepthAttachmentFormat(), -1);
  EXPECT_EQ(pipeline->getStencilAttachmentFormat(), -1);
  EXPECT_EQ(colour().pixelFormat, mtl::PixelFormat::BGRA8Unorm);
  EXPECT_EQ(chosen().depthAttachmentPixelFormat, mtl::PixelFormat::Invalid);
  EXPECT_EQ(chosen().stencilAttachmentPixelFormat, mtl::PixelFormat::Invalid);

  // Depth testing without a texture of the pass's own uses the default depth-stencil texture.
  be::RenderPassDescriptor pass;
  pass.depthTestEnabled = true;
  update(pass);
  EXPECT_EQ(pipeline->getDepthAttachmentFormat(), static_cast<int32_t>(be::PixelFormat::D24S8));
  EXPECT_EQ(pipeline->getStencilAttachmentFormat(), static_cast<int32_t>(be::PixelFormat::D24S8));
  // The backend's number is D24S8 either way, but the Metal format behind it depends on the
  // configuration's packed flag. It is therefore asked for here and not written out.
  EXPECT_EQ(chosen().depthAttachmentPixelFormat, be::Utils::getDefaultDepthStencilFormat());
  EXPECT_EQ(chosen().stencilAttachmentPixelFormat, be::Utils::getDefaultDepthStencilFormat());

  // A render target's own format; a pass without colour draws into the drawable's.
  auto* target = newTexture(4, 4, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  // The pass starts afresh so that depth testing does not carry over from the case above.
  pass = {};
  pass.colorAttachmentsTexture = target;
  update(pass);
  EXPECT_EQ(colour().pixelFormat, mtl::PixelFormat::RGBA8Unorm);
  // The target is still set in the pass, but the switched-off colour attachment takes precedence
  // over its format.
  pass.needColorAttachment = false;
  update(pass);
  EXPECT_EQ(pipeline->getColorAttachmentFormat(), 0);
}

TEST_F(MetalPipelineTest, VertexLayoutBecomesTheVertexDescriptor) {
  update();
  ASSERT_TRUE(chosen().vertexDescriptor.has_value());
  const mtl::VertexDescriptor& vertices = *chosen().vertexDescriptor;
  // The stride is 24: three floats (12), four colour bytes (4) and two floats (8). The offsets 12
  // and 16 below follow from the same order.
  EXPECT_EQ(vertices.layouts[0].stride, sizeof(engine::V3F_C4B_T2F));
  EXPECT_EQ(vertices.layouts[0].stepFunction, mtl::VertexStepFunction::PerVertex);
  // Indices as the program reports them: position 0, texture coordinate 1, colour 2.
  EXPECT_EQ(vertices.attributes[0].format, mtl::VertexFormat::Float3);
  EXPECT_EQ(vertices.attributes[1].format, mtl::VertexFormat::Float2);
  EXPECT_EQ(vertices.attributes[1].offset, 16u);
  // newState() asks for normalised colour, so a byte of 255 reaches the shader as 1.0.
  EXPECT_EQ(vertices.attributes[2].format, mtl::VertexFormat::UChar4Normalized);
  EXPECT_EQ(vertices.attributes[2].offset, 12u);

  auto* layout = state->getVertexLayout();
  // Setting a_color again replaces its earlier entry. Index and offset stay the same and only the
  // normalised flag is dropped, which selects plain UChar4.
  layout->setAttribute("a_color", 2, be::VertexFormat::UBYTE4, 12, false);
  update();
  EXPECT_EQ(chosen().vertexDescriptor->attributes[2].format, mtl::VertexFormat::UChar4);

  using V = mtl::VertexFormat;
  // The index is the backend format's numeric value. The last one, 11, gives Float4, the same as
  // 0.
  const V formats[12] = {V::Float4, V::Float3, V::Float2,  V::Float,   V::Int4,   V::Int3,
                         V::Int2,   V::Int,    V::UShort4, V::UShort2, V::UChar4, V::Float4};
  for (uint32_t format = 0; format < 12; ++format) {
    layout->setAttribute("a_color", 2, static_cast<be::VertexFormat>(format), 12, false);
    update();
    EXPECT_EQ(chosen().vertexDescriptor->attributes[2].format, formats[format]) << "format " << format;
  }

  // No stride: no vertex input at all.
  auto* bare = keep(new be::ProgramState(state->getProgram()));
  // The new program state never had setLayout() called, so its stride is zero, although it uses
  // the same program.
  descriptor.programState = bare;
  update();
  EXPECT_FALSE(chosen().vertexDescriptor.has_value());
}

TEST_F(MetalPipelineTest, BlendSettingsMapToMetal) {
  descriptor.blendDescriptor.blendEnabled = true;
  // 3 is red (1) plus green (2). The mapping knows the single channels and the full mask 15; sums
  // such as 3 or 12 give None.
  descriptor.blendDescriptor.writeMask = static_cast<be::ColorWriteMask>(3);
  update();
  EXPECT_TRUE(colour().blendingEnabled);
  EXPECT_EQ(colour().writeMask, static_cast<uint32_t>(mtl::ColorWriteMaskNone));

  const std::pair<uint32_t, uint32_t> masks[] = {
      {1, mtl::ColorWriteMaskRed},   {2, mtl::ColorWriteMaskGreen}, {4, mtl::ColorWriteMaskBlue},
      {8, mtl::ColorWriteMaskAlpha}, {15, mtl::ColorWriteMaskAll},  {0, mtl::ColorWriteMaskNone},
      {12, mtl::ColorWriteMaskNone},
  };
  for (const auto& [mask, metal] : masks) {
    descriptor.blendDescriptor.writeMask = static_cast<be::ColorWriteMask>(mask);
    update();
    EXPECT_EQ(colour().writeMask, metal) << "mask " << mask;
  }

  using F = mtl::BlendFactor;
  // The index is the backend factor's numeric value. Values 10, 12 and 14 give Zero, the same as
  // 0, while 13 gives BlendColor.
  const F factors[15] = {F::Zero,
                         F::One,
                         F::SourceColor,
                         F::OneMinusSourceColor,
                         F::SourceAlpha,
                         F::OneMinusSourceAlpha,
                         F::DestinationColor,
                         F::OneMinusDestinationColor,
                         F::DestinationAlpha,
                         F::OneMinusDestinationAlpha,
                         F::Zero,
                         F::SourceAlphaSaturated,
                         F::Zero,
                         F::BlendColor,
                         F::Zero};
  for (uint32_t factor = 0; factor < 15; ++factor) {
    const auto value = static_cast<be::BlendFactor>(factor);
    // All four slots take the same value, so one pass of the loop checks the whole table for
    // colour and alpha, source and destination.
    descriptor.blendDescriptor.sourceRGBBlendFactor = value;
    descriptor.blendDescriptor.destinationRGBBlendFactor = value;
    descriptor.blendDescriptor.sourceAlphaBlendFactor = value;
    descriptor.blendDescriptor.destinationAlphaBlendFactor = value;
    update();
    SCOPED_TRACE("factor " + std::to_string(factor));
    EXPECT_EQ(colour().sourceRGBBlendFactor, factors[factor]);
    EXPECT_EQ(colour().destinationRGBBlendFactor, factors[factor]);
    EXPECT_EQ(colour().sourceAlphaBlendFactor, factors[factor]);
    EXPECT_EQ(colour().destinationAlphaBlendFactor, factors[factor]);
  }

  using O = mtl::BlendOperation;
  // Value 3 gives Add, the same as 0.
  const O operations[4] = {O::Add, O::Subtract, O::ReverseSubtract, O::Add};
  for (uint32_t operation = 0; operation < 4; ++operation) {
    descriptor.blendDescriptor.rgbBlendOperation = static_cast<be::BlendOperation>(operation);
    descriptor.blendDescriptor.alphaBlendOperation = static_cast<be::BlendOperation>(operation);
    update();
    EXPECT_EQ(colour().rgbBlendOperation, operations[operation]);
    EXPECT_EQ(colour().alphaBlendOperation, operations[operation]);
  }
}

// Unlike the tests above, this one draws. drawQuads() updates the pipeline from a descriptor of
// its own, so the fixture's descriptor plays no part.
TEST_F(MetalPipelineTest, BlendingMixesOnScreen) {
  // Half-transparent red over blue, source over.
  auto* colourState = newState(be::ProgramType::POSITION_COLOR, 2, 2);
  be::BlendDescriptor blend;
  blend.blendEnabled = true;
  blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor = be::BlendFactor::SRC_ALPHA;
  blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor = be::BlendFactor::ONE_MINUS_SRC_ALPHA;
  // Target, projection, quad and viewport are all 2 x 2, so the quad covers every pixel and
  // reading one is enough.
  auto* target = newTexture(2, 2, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  drawQuads(commands, pipeline, clearingPass(target, kBlue), colourState,
            {quad(0, 0, 2, 2, {255, 0, 0, 128})}, blend, 2, 2);
  // The frame is ended before the texture is read back, so the draw is part of what is read.
  commands->endFrame();
  const Rgba mixed = readBack(target).at(0, 0);
  // Alpha is 128 / 255, about 0.502. Red gives 255 x 0.502 = 128 and the blue underneath keeps 255
  // x 0.498 = 127; the tolerance of 1 allows for the GPU's rounding. Green is 0 in both colours,
  // so it has to be exact.
  EXPECT_NEAR(mixed.r, 128, 1);
  EXPECT_EQ(mixed.g, 0);
  EXPECT_NEAR(mixed.b, 127, 1);
}

}  // namespace
}  // namespace metaltest
