// Draws through the render encoder, checked pixel by pixel on read-back (top row first).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "GpuTestContext.h"

namespace gputest {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

class RenderCommandEncoderTest : public GpuTest {
 protected:
  // Pixels are stored row by row from the top, and the vector does not know its width, so callers
  // must pass the width of the texture they read.
  Rgba at(const std::vector<Rgba>& pixels, size_t width, size_t x, size_t y) { return pixels[y * width + x]; }

  // An 8 x 8 image: the top half red, the bottom-left quarter green, the rest bottomRight.
  void expectRedTopGreenBottomLeft(const std::vector<Rgba>& pixels, Rgba bottomRight) {
    for (size_t y = 0; y < 8; ++y) {
      for (size_t x = 0; x < 8; ++x) {
        Rgba expected = y < 4 ? kRed : x < 4 ? kGreen : bottomRight;
        // A fatal assertion leaves only this helper, at the first wrong pixel, which keeps one bad
        // draw from printing 64 failures.
        ASSERT_EQ(at(pixels, 8, x, y), expected) << "at " << x << ", " << y;
      }
    }
  }

  // The smallest rectangle holding every pixel of the colour, as (x, y, width, height).
  static std::array<size_t, 4> boundsOf(const std::vector<Rgba>& pixels, size_t width, Rgba color) {
    // The minima start above any real coordinate and the maxima at 0, so the first matching pixel
    // sets all four.
    size_t minX = width, minY = SIZE_MAX, maxX = 0, maxY = 0;
    bool any = false;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (!(pixels[i] == color)) continue;
      size_t x = i % width, y = i / width;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
      any = true;
    }
    // Without a match the minima would still hold their starting values, so an absent colour is
    // reported as an empty rectangle at the origin.
    if (!any) return {0, 0, 0, 0};
    // Both ends are inclusive, hence the + 1: columns 40 to 69 give a width of 30. This is a
    // bounding box, so pixels of other colours inside it do not change the result.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
  }
};

TEST_F(RenderCommandEncoderTest, ColouredQuadsLandWithRowZeroOnTop) {
  auto target = makeTexture(8, 8);
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  ASSERT_NE(pipeline, nullptr);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target, {0, 0, 1, 1});
  // Top half red, bottom-left quarter green; the bottom-right quarter keeps the clear.
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, 0, kRed));
  // This quad runs from x -1 to 0 and y 0 to -1 in clip space, which is columns 0 to 3 and rows 4
  // to 7 of the target. A vertical flip would put the green on top and the red below.
  drawStrip(*encoder, pipeline, quad(-1, 0, 0, -1, kGreen));
  encoder->endEncoding();
  commands->commit();

  expectRedTopGreenBottomLeft(readPixels(target), kBlue);
}

TEST_F(RenderCommandEncoderTest, TexturedQuadSamplesTopLeftTexelAtCoordinateZero) {
  // Both byte orders must give the same picture, since the sampler returns colours by channel and
  // not by position in memory.
  for (auto format : {mtl::PixelFormat::RGBA8Unorm, mtl::PixelFormat::BGRA8Unorm}) {
    SCOPED_TRACE(static_cast<int>(format));
    auto texture = makeTexture(2, 2, format);
    // Texel bytes in the texture's own order: BGRA textures take blue first.
    auto bytesOf = [&](Rgba c) {
      return format == mtl::PixelFormat::BGRA8Unorm ? Rgba{c.b, c.g, c.r, c.a} : c;
    };
    const Rgba texels[] = {bytesOf(kRed), bytesOf(kGreen), bytesOf(kBlue), bytesOf(kWhite)};
    // The last argument is the length of a row: two texels of four bytes.
    texture->replaceRegion(mtl::regionMake2D(0, 0, 2, 2), 0, texels, 8);

    auto target = makeTexture(4, 4);
    auto pipeline = makePipeline(kTextureVertexShader, kTextureFragmentShader);
    ASSERT_NE(pipeline, nullptr);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setFragmentTexture(texture, 0);
    encoder->setFragmentSamplerState(device_->newSamplerState({}), 0);
    // The texture shaders take no a_color, so the white given here has no influence on the result.
    drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, kWhite));
    encoder->endEncoding();
    commands->commit();

    auto pixels = readPixels(target);
    // Each texel covers 2 x 2 target pixels. The centre of pixel (0, 0) samples at 0.125 in both
    // directions, inside the first texel, which spans 0 to 0.5; the four corner pixels thus show
    // the four texels in the order they were uploaded.
    EXPECT_EQ(at(pixels, 4, 0, 0), kRed);
    EXPECT_EQ(at(pixels, 4, 3, 0), kGreen);
    EXPECT_EQ(at(pixels, 4, 0, 3), kBlue);
    EXPECT_EQ(at(pixels, 4, 3, 3), kWhite);
  }
}

TEST_F(RenderCommandEncoderTest, StencilledDrawOnlyCoversMarkedPixels) {
  // The depth-stencil texture is larger than the target, as the drawable-sized
  // default is for render textures; the layer substitutes one of the target's size.
  for (size_t depthSize : {8u, 32u}) {
    SCOPED_TRACE(depthSize);
    auto target = makeTexture(8, 8);
    auto depthDescriptor = mtl::TextureDescriptor::texture2DDescriptor(
        mtl::PixelFormat::Depth24Unorm_Stencil8, depthSize, depthSize, false);
    depthDescriptor.usage = mtl::TextureUsageRenderTarget;
    auto depthStencil = device_->newTexture(depthDescriptor);
    ASSERT_NE(depthStencil, nullptr);

    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0] = {target, 0, 0, mtl::LoadAction::Clear, mtl::StoreAction::Store, {0, 0, 0, 1}};
    pass.depthAttachment.texture = depthStencil;
    pass.depthAttachment.loadAction = mtl::LoadAction::Clear;
    // Depth and stencil share one combined texture, so both attachments name it, each with a load
    // action of its own.
    pass.stencilAttachment.texture = depthStencil;
    pass.stencilAttachment.loadAction = mtl::LoadAction::Clear;
    pass.stencilAttachment.clearStencil = 0;

    mtl::RenderPipelineColorAttachmentDescriptor noColor;
    // The marking draw may change only the stencil: its white must not show in the target, or the
    // left half would be right for the wrong reason.
    noColor.writeMask = mtl::ColorWriteMaskNone;
    auto marker = makePipeline(kColorVertexShader, kColorFragmentShader, noColor);
    auto painter = makePipeline(kColorVertexShader, kColorFragmentShader);

    mtl::DepthStencilDescriptor mark;
    mtl::StencilDescriptor replace;
    replace.depthStencilPassOperation = mtl::StencilOperation::Replace;
    // Both faces get the same operations, so the result does not depend on which way round the
    // quad's triangles count as wound.
    mark.frontFaceStencil = mark.backFaceStencil = replace;
    mtl::DepthStencilDescriptor test;
    mtl::StencilDescriptor equal;
    equal.stencilCompareFunction = mtl::CompareFunction::Equal;
    test.frontFaceStencil = test.backFaceStencil = equal;

    auto commands = queue_->commandBuffer();
    auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
    encoder->setDepthStencilState(device_->newDepthStencilState(mark));
    // The reference value stays set across both draws. The first writes it, leaving 1 in columns 0
    // to 3 and the cleared 0 in columns 4 to 7; the second draws only where the stencil equals it.
    encoder->setStencilReferenceValue(1);
    drawStrip(*encoder, marker, quad(-1, 1, 0, -1, kWhite));  // left half
    encoder->setDepthStencilState(device_->newDepthStencilState(test));
    // The quad covers the whole target, so the stencil test alone keeps the right half at the
    // clear colour.
    drawStrip(*encoder, painter, quad(-1, 1, 1, -1, kGreen));
    encoder->endEncoding();
    commands->commit();

    auto pixels = readPixels(target);
    for (size_t y = 0; y < 8; ++y) {
      for (size_t x = 0; x < 8; ++x)
        ASSERT_EQ(at(pixels, 8, x, y), x < 4 ? kGreen : kBlack) << x << ", " << y;
    }
  }
}

TEST_F(RenderCommandEncoderTest, DepthTestUsesMetalClipDepth) {
  auto target = makeTexture(4, 4);
  auto depth = device_->newTexture(
      mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::Depth32Float, 4, 4, false));
  ASSERT_NE(depth, nullptr);
  mtl::RenderPassDescriptor pass;
  pass.colorAttachments[0] = {target, 0, 0, mtl::LoadAction::Clear, mtl::StoreAction::Store, {0, 0, 0, 1}};
  pass.depthAttachment.texture = depth;
  pass.depthAttachment.loadAction = mtl::LoadAction::Clear;
  // Clearing to the farthest depth lets the first quad pass the Less test wherever it lands.
  pass.depthAttachment.clearDepth = 1.0;
  mtl::DepthStencilDescriptor less;
  less.depthCompareFunction = mtl::CompareFunction::Less;
  less.depthWriteEnabled = true;
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  // The vertices are taken by value, so the caller's list keeps its depth. With w at 1, z is the
  // clip depth unchanged.
  auto atDepth = [](std::vector<Vertex> v, float z) {
    for (auto& vertex : v) vertex.z = z;
    return v;
  };
  auto commands = queue_->commandBuffer();
  auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
  encoder->setDepthStencilState(device_->newDepthStencilState(less));
  drawStrip(*encoder, pipeline, atDepth(quad(-1, 1, 1, -1, kRed), 0.5f));
  // The red quad left 0.5 in the depth texture, and 0.75 is not less than that, so green is
  // rejected everywhere.
  drawStrip(*encoder, pipeline, atDepth(quad(-1, 1, 1, -1, kGreen), 0.75f));  // behind
  // Metal clips depths below 0, where GL's clip space would still reach.
  drawStrip(*encoder, pipeline, atDepth(quad(-1, 1, 1, -1, kBlue), -0.5f));
  encoder->endEncoding();
  commands->commit();
  // Blue would also win the Less test if it were not clipped, so red on all 16 pixels shows both
  // the depth test and the clipping at work.
  EXPECT_EQ(boundsOf(readPixels(target), 4, kRed), (std::array<size_t, 4>{0, 0, 4, 4}));
}

TEST_F(RenderCommandEncoderTest, ViewportAndScissorTakeTopLeftRectanglesUnchanged) {
  struct Case {
    mtl::Viewport viewport;
    mtl::ScissorRect scissor;
    std::array<size_t, 4> expected;  // white area: x, y, width, height
  };
  // The quad fills the viewport, so the white area is the overlap of viewport and scissor. In the
  // fourth case columns 10 to 69 meet 40 to 99 and rows 10 to 39 meet 0 to 24, which leaves 30 x
  // 15 at (40, 10). In the last the scissor is empty and sits on the right edge, so nothing is
  // drawn. The rectangles are off-centre vertically to expose a flip: rows 70 to 89 counted from
  // the bottom would come out as 10 to 29.
  const Case cases[] = {
      {{0, 0, 100, 100, 0, 1}, {0, 0, 100, 100}, {0, 0, 100, 100}},
      {{0, 70, 50, 20, -1, 1}, {0, 0, 100, 100}, {0, 70, 50, 20}},
      {{0, 0, 100, 100, 0, 1}, {10, 70, 20, 20}, {10, 70, 20, 20}},
      {{10, 10, 60, 30, 0, 1}, {40, 0, 60, 25}, {40, 10, 30, 15}},
      {{0, 0, 100, 100, 0, 1}, {100, 70, 0, 0}, {0, 0, 0, 0}},
  };
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.expected[0] << ", " << c.expected[1] << ", " << c.expected[2] << ", " << c.expected[3]);
    auto target = makeTexture(100, 100);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setViewport(c.viewport);
    encoder->setScissorRect(c.scissor);
    drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, kWhite));
    encoder->endEncoding();
    commands->commit();
    EXPECT_EQ(boundsOf(readPixels(target), 100, kWhite), c.expected);
  }
}

TEST_F(RenderCommandEncoderTest, CullingFollowsMetalWinding) {
  // Clockwise on screen: top left, top right, bottom left (y up in clip space).
  const std::vector<Vertex> clockwise = {{-1, 1, 0, 1, 255, 255, 255, 255, 0, 0},
                                         {1, 1, 0, 1, 255, 255, 255, 255, 0, 0},
                                         {-1, -1, 0, 1, 255, 255, 255, 255, 0, 0}};
  struct Case {
    mtl::Winding winding;
    mtl::CullMode cull;
    bool drawn;
  };
  // The triangle is clockwise, so it is front-facing under the first winding and back-facing under
  // the second. Swapping the winding therefore swaps which cull mode removes it.
  const Case cases[] = {
      {mtl::Winding::Clockwise, mtl::CullMode::None, true},
      {mtl::Winding::Clockwise, mtl::CullMode::Back, true},
      {mtl::Winding::Clockwise, mtl::CullMode::Front, false},
      {mtl::Winding::CounterClockwise, mtl::CullMode::Back, false},
      {mtl::Winding::CounterClockwise, mtl::CullMode::Front, true},
  };
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.winding) << " " << static_cast<int>(c.cull));
    auto target = makeTexture(4, 4);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setFrontFacingWinding(c.winding);
    encoder->setCullMode(c.cull);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(makeVertices(clockwise), 0, 0);
    encoder->setVertexBytes(kIdentity, sizeof(kIdentity), 1);
    // The calls are spelled out here because drawStrip draws a strip, while this is a list of one
    // triangle.
    encoder->drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();
    // The triangle covers only the top-left half of the target, so the check is made at the pixel
    // in its top-left corner.
    EXPECT_EQ(at(readPixels(target), 4, 0, 0), c.drawn ? kWhite : kBlack);
  }
}

TEST_F(RenderCommandEncoderTest, NewEncoderRestoresDefaultsAndClearIgnoresMasksAndScissor) {
  auto target = makeTexture(8, 8);
  mtl::RenderPipelineColorAttachmentDescriptor noColor;
  noColor.writeMask = mtl::ColorWriteMaskNone;
  auto masked = makePipeline(kColorVertexShader, kColorFragmentShader, noColor);
  auto plain = makePipeline(kColorVertexShader, kColorFragmentShader);

  auto commands = queue_->commandBuffer();
  auto first = beginPass(commands, target);
  // Each of these settings would spoil a later pass if it leaked: the scissor leaves one pixel,
  // the viewport shrinks the quad to 2 x 2, and the masked pipeline writes no colour.
  first->setScissorRect({0, 0, 1, 1});
  first->setViewport({0, 0, 2, 2, 0, 1});
  first->setCullMode(mtl::CullMode::Front);
  drawStrip(*first, masked, quad(-1, 1, 1, -1, kWhite));
  first->endEncoding();
  // The clear must reach every pixel although the last draw left a tiny scissor and
  // no colour writes; the draw must cover everything with the default state.
  auto second = beginPass(commands, target, {0, 0, 1, 1});
  // A pass without draws still performs its clear.
  second->endEncoding();
  // The pixels are read before the command buffer is committed, so the clear must have reached the
  // texture once its encoder has ended.
  EXPECT_EQ(boundsOf(readPixels(target), 8, kBlue), (std::array<size_t, 4>{0, 0, 8, 8}));

  auto third = beginPass(commands, target);
  // drawStrip sets a pipeline, the vertices and the matrix, but no viewport, scissor or cull mode,
  // so full coverage depends on the new encoder starting from the defaults.
  drawStrip(*third, plain, quad(-1, 1, 1, -1, kRed));
  third->endEncoding();
  commands->commit();
  EXPECT_EQ(boundsOf(readPixels(target), 8, kRed), (std::array<size_t, 4>{0, 0, 8, 8}));
}

// A pass that mends parts of a picture clears and draws only inside its area,
// in each of its rectangles and within the scissor; the rest keeps what it held.
TEST_F(RenderCommandEncoderTest, ARenderAreaHoldsTheClearsAndEveryDraw) {
  using Rect = mtl::ScissorRect;
  struct Case {
    std::vector<Rect> area;
    std::optional<Rect> scissor;  // a white quad over all is drawn in it
  };
  // In the third case the area spans columns 2 to 4 and rows 1 to 4, the scissor columns 3 to 7
  // and rows 0 to 1, so white lands only on columns 3 and 4 of row 1. In the fourth the two do not
  // meet and the area stays at its clear colour. In the sixth one scissor cuts both rectangles: a
  // single pixel of the first at (1, 1), and columns 5 and 6 of rows 4 to 6 in the second.
  const Case cases[] = {
      {{{2, 1, 3, 4}}, std::nullopt},
      {{{2, 1, 3, 4}}, Rect{0, 0, 8, 8}},
      {{{2, 1, 3, 4}}, Rect{3, 0, 5, 2}},
      {{{2, 1, 3, 4}}, Rect{6, 6, 2, 2}},
      // Two rectangles apart, each cleared and drawn in.
      {{{0, 0, 2, 2}, {5, 4, 3, 3}}, std::nullopt},
      {{{0, 0, 2, 2}, {5, 4, 3, 3}}, Rect{1, 1, 6, 6}},
      // An area reaching past the target is cut to it.
      {{{6, 6, 10, 10}}, Rect{0, 0, 8, 8}},
  };
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  for (const auto& c : cases) {
    mtl::ScissorRegion area;
    std::ostringstream trace;
    for (const Rect& rect : c.area) {
      area.add(rect);
      trace << rect.x << ", " << rect.y << " " << rect.width << " x " << rect.height << "; ";
    }
    SCOPED_TRACE(trace.str());
    auto target = makeTexture(8, 8);
    auto commands = queue_->commandBuffer();
    // A first pass paints the whole target red, so that pixels the limited pass must leave alone
    // can be told from those it clears to blue.
    beginPass(commands, target, {1, 0, 0, 1})->endEncoding();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    pass.colorAttachments[0].clearColor = {0, 0, 1, 1};
    pass.renderArea = area;
    auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
    // Cases without a scissor draw nothing, which checks the limited clear by itself.
    if (c.scissor) {
      encoder->setScissorRect(*c.scissor);
      drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, kWhite));
    }
    encoder->endEncoding();
    commands->commit();
    const std::vector<Rgba> pixels = readPixels(target);
    // The right and bottom edges are exclusive, so {6, 6, 10, 10} holds columns and rows 6 and 7
    // of the 8 x 8 target.
    const auto inside = [](const Rect& rect, size_t x, size_t y) {
      return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
    };
    for (size_t y = 0; y < 8; ++y) {
      for (size_t x = 0; x < 8; ++x) {
        const bool inArea = std::any_of(c.area.begin(), c.area.end(), [&](const Rect& r) { return inside(r, x, y); });
        // Red marks pixels outside the area, even those inside the scissor; within the area the
        // quad's white shows where the scissor allows it, and the clear's blue elsewhere.
        const Rgba expected = !inArea ? kRed : c.scissor && inside(*c.scissor, x, y) ? kWhite : kBlue;
        EXPECT_EQ(at(pixels, 8, x, y), expected) << "at " << x << ", " << y;
      }
    }
  }
}

TEST_F(RenderCommandEncoderTest, FragmentCoordinatesCountFromTheTopLeft) {
  // The shader writes its own window position as a colour, red for x and green for y, so one
  // read-back shows where the coordinates start.
  auto pipeline = makePipeline(kColorVertexShader, R"(
precision mediump float;
void main() { gl_FragColor = vec4(gl_FragCoord.x / 8.0, gl_FragCoord.y / 8.0, 0.0, 1.0); }
)");
  auto target = makeTexture(8, 8);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target);
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, kWhite));
  encoder->endEncoding();
  commands->commit();
  auto pixels = readPixels(target);
  // Pixel centres: (0.5, 0.5) at the top left, (7.5, 7.5) at the bottom right.
  EXPECT_NEAR(at(pixels, 8, 0, 0).r, 16, 1);
  // 0.5 / 8 * 255 is 15.9 and 7.5 / 8 * 255 is 239.1; the tolerance of 1 allows for rounding. If y
  // counted from the bottom, green would be 239 here and 16 in the last row, while red would not
  // change.
  EXPECT_NEAR(at(pixels, 8, 0, 0).g, 16, 1);
  EXPECT_NEAR(at(pixels, 8, 7, 7).r, 239, 1);
  EXPECT_NEAR(at(pixels, 8, 7, 7).g, 239, 1);
}

TEST_F(RenderCommandEncoderTest, DrawWithoutPipelineIsSkipped) {
  auto target = makeTexture(4, 4);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target, {0, 1, 0, 1});
  // The null pipeline goes through to the encoder, which must drop the draw without harming the
  // pass: the green clear still stands.
  drawStrip(*encoder, nullptr, quad(-1, 1, 1, -1, kWhite));
  encoder->endEncoding();
  commands->commit();
  EXPECT_EQ(boundsOf(readPixels(target), 4, kGreen), (std::array<size_t, 4>{0, 0, 4, 4}));
}

TEST_F(RenderCommandEncoderTest, UniformBytesInMetalPackingReachTheShader) {
  // A vec3 takes 16 bytes, so the float after it starts at 16; mat3 columns are
  // padded to 16 bytes each.
  const char* fragment = R"(
precision mediump float;
uniform vec3 u_rgb;
uniform float u_alpha;
uniform mat3 u_swap;
uniform float u_scale[2];
void main() { gl_FragColor = vec4(u_swap * u_rgb * u_scale[1], u_alpha); }
)";
  auto translated = translator_.translate(mtl::ShaderTranslator::Fragment, fragment);
  ASSERT_NE(translated, nullptr);
  // The matrix starts at 32 and takes three columns of 16 bytes, up to 80. The two floats after it
  // end at 88, and the block is rounded up to a multiple of 16, giving 96.
  EXPECT_EQ(translated->reflection().uniformBlockSize, 96u);
  auto pipeline = makePipeline(kColorVertexShader, fragment);
  ASSERT_NE(pipeline, nullptr);
  // 24 floats are exactly the 96 bytes of the block, so a byte offset divided by 4 is the index
  // here. Padding stays zero.
  float block[24] = {};
  block[0] = 1.0f, block[1] = 0.0f, block[2] = 0.2f;  // u_rgb at 0
  block[4] = 1.0f;                                    // u_alpha at 16
  // u_swap at 32: columns (0,0,1), (0,1,0), (1,0,0) swap red and blue.
  block[8 + 2] = 1.0f, block[12 + 1] = 1.0f, block[16 + 0] = 1.0f;
  // The first element is 0 and the second 1, so a shader reading the wrong one would come out
  // black. The elements lie 4 bytes apart, at 80 and 84.
  block[20] = 0.0f, block[21] = 1.0f;  // u_scale at 80
  auto target = makeTexture(2, 2);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target);
  // Fragment uniforms go to index 1 of the fragment stage, separate from the matrix that drawStrip
  // puts at index 1 of the vertex stage.
  encoder->setFragmentBytes(block, sizeof(block), 1);
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, kWhite));
  encoder->endEncoding();
  commands->commit();
  // The matrix turns (1, 0, 0.2) into (0.2, 0, 1), and 0.2 * 255 is 51. Misplaced columns or a
  // misread alpha would change one of the four bytes.
  EXPECT_EQ(readPixels(target)[0], (Rgba{51, 0, 255, 255}));
}

TEST_F(RenderCommandEncoderTest, BlendingMixesSourceOverDestination) {
  mtl::RenderPipelineColorAttachmentDescriptor blend;
  blend.blendingEnabled = true;
  blend.sourceRGBBlendFactor = mtl::BlendFactor::SourceAlpha;
  blend.destinationRGBBlendFactor = mtl::BlendFactor::OneMinusSourceAlpha;
  // Alpha has factors of its own: 0 * 1 + 1 * (1 - 0) keeps the target opaque.
  blend.sourceAlphaBlendFactor = mtl::BlendFactor::One;
  blend.destinationAlphaBlendFactor = mtl::BlendFactor::OneMinusSourceAlpha;
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader, blend);
  auto target = makeTexture(2, 2);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target, {0, 0, 1, 1});
  // The colour is full red with alpha 0. Without blending it would overwrite the target with (255,
  // 0, 0, 0), so the two outcomes cannot be mistaken for each other.
  drawStrip(*encoder, pipeline, quad(-1, 1, 1, -1, {255, 0, 0, 0}));
  encoder->endEncoding();
  commands->commit();
  // Alpha 0 leaves the blue destination as it was.
  EXPECT_EQ(readPixels(target)[0], kBlue);
}

TEST_F(RenderCommandEncoderTest, IndexedDrawUsesSixteenAndThirtyTwoBitIndices) {
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  auto vertices = quad(-1, 1, 1, -1, kGreen);
  for (auto type : {mtl::IndexType::UInt16, mtl::IndexType::UInt32}) {
    auto indexBuffer = device_->newBuffer(64, 0);
    // The strip's four corners are used as two separate triangles that share the edge between
    // vertices 1 and 2, and together cover the target.
    const uint16_t shorts[] = {0, 1, 2, 2, 1, 3};
    const uint32_t words[] = {0, 1, 2, 2, 1, 3};
    // Indices start 8 bytes into the buffer, to exercise the offset.
    auto* base = static_cast<uint8_t*>(indexBuffer->contents()) + 8;
    type == mtl::IndexType::UInt16 ? (void)std::memcpy(base, shorts, sizeof(shorts))
                                   : (void)std::memcpy(base, words, sizeof(words));
    indexBuffer->didModifyRange(0, 64);
    auto target = makeTexture(4, 4);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(makeVertices(vertices), 0, 0);
    encoder->setVertexBytes(kIdentity, sizeof(kIdentity), 1);
    // The count is in indices but the offset is in bytes, so it stays 8 for both index sizes.
    encoder->drawIndexedPrimitives(mtl::PrimitiveType::Triangle, 6, type, indexBuffer, 8);
    encoder->endEncoding();
    commands->commit();
    EXPECT_EQ(boundsOf(readPixels(target), 4, kGreen), (std::array<size_t, 4>{0, 0, 4, 4}));
  }
}

// A long list of triangles is drawn in parts: every triangle of every part
// lands, in the order of the list, with either index size and an offset.
TEST_F(RenderCommandEncoderTest, ALongListOfTrianglesDrawsEveryTriangleInOrder) {
  constexpr size_t kWidth = 40;
  constexpr size_t kHeight = 30;
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  ASSERT_NE(pipeline, nullptr);
  // These map pixel edges to clip space: column 0 goes to -1, 20 to 0 and 40 to 1, while rows run
  // the other way, 0 to 1 and 30 to -1.
  const auto clipX = [](size_t x) { return -1.0f + 2.0f * static_cast<float>(x) / kWidth; };
  const auto clipY = [](size_t y) { return 1.0f - 2.0f * static_cast<float>(y) / kHeight; };
  const auto colourOf = [](size_t x, size_t y) {
    // The factors keep red at 234 or less and green at 232 or less, so nothing wraps in a byte,
    // each pixel's colour is unique and none equals the final white. Blue alternates like a
    // chessboard, which makes neighbours differ strongly.
    return Rgba{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8),
                static_cast<uint8_t>((x + y) % 2 * 255), 255};
  };
  // A quad on each pixel in its own colour, then one over the top-left 4 x 4
  // pixels, which lands in the last part.
  std::vector<Vertex> vertices;
  for (size_t y = 0; y < kHeight; ++y) {
    for (size_t x = 0; x < kWidth; ++x) {
      const auto q = quad(clipX(x), clipY(y), clipX(x + 1), clipY(y + 1), colourOf(x, y));
      vertices.insert(vertices.end(), q.begin(), q.end());
    }
  }
  // This quad overlaps 16 pixels drawn at the start of the list, so it is visible only if the
  // parts are drawn in list order.
  const auto last = quad(clipX(0), clipY(0), clipX(4), clipY(4), kWhite);
  vertices.insert(vertices.end(), last.begin(), last.end());
  // Each quad has four vertices and six indices: 1201 quads give 4804 vertices and 7206 indices.
  const size_t indexCount = vertices.size() / 4 * 6;
  // More than twice the indices of one draw means at least three parts, so there is a middle part
  // as well as a first and a last. If the constant grows past this, the grid must grow too.
  ASSERT_GT(indexCount, 2 * mtl::RenderCommandEncoder::kTriangleIndicesPerDraw);
  for (auto type : {mtl::IndexType::UInt16, mtl::IndexType::UInt32}) {
    SCOPED_TRACE(static_cast<int>(type));
    const size_t indexBytes = type == mtl::IndexType::UInt16 ? 2 : 4;
    // Indices start 8 bytes into the buffer, to exercise the offset.
    auto indexBuffer = device_->newBuffer(8 + indexCount * indexBytes, 0);
    auto* base = static_cast<uint8_t*>(indexBuffer->contents()) + 8;
    for (size_t i = 0; i < indexCount; ++i) {
      constexpr uint32_t kCorners[] = {0, 1, 2, 2, 1, 3};
      // Every six indices step to the next four vertices: i = 7 gives 7 / 6 * 4 = 4 plus corner 1,
      // which is vertex 5. The largest index, 4803, fits in 16 bits.
      const uint32_t index = static_cast<uint32_t>(i / 6 * 4) + kCorners[i % 6];
      if (type == mtl::IndexType::UInt16) {
        const auto shortIndex = static_cast<uint16_t>(index);
        std::memcpy(base + i * indexBytes, &shortIndex, indexBytes);
      } else {
        std::memcpy(base + i * indexBytes, &index, indexBytes);
      }
    }
    indexBuffer->didModifyRange(0, 8 + indexCount * indexBytes);
    auto target = makeTexture(kWidth, kHeight);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(makeVertices(vertices), 0, 0);
    encoder->setVertexBytes(kIdentity, sizeof(kIdentity), 1);
    encoder->drawIndexedPrimitives(mtl::PrimitiveType::Triangle, indexCount, type, indexBuffer, 8);
    encoder->endEncoding();
    commands->commit();
    const auto pixels = readPixels(target);
    for (size_t y = 0; y < kHeight; ++y) {
      for (size_t x = 0; x < kWidth; ++x) {
        // The 4 x 4 corner must be white and every other pixel its own colour, so a triangle lost
        // or repeated with wrong indices at a part's boundary shows up at a known position.
        ASSERT_EQ(at(pixels, kWidth, x, y), x < 4 && y < 4 ? kWhite : colourOf(x, y))
            << "at " << x << ", " << y;
      }
    }
  }
}

// A large buffer's GL storage is made as far as its writes reach: draws made
// before it grows, bytes written before it grows and bytes written past it
// all land.
TEST_F(RenderCommandEncoderTest, DrawsReadTheirBytesAcrossTheGrowthOfABuffersStorage) {
  auto pipeline = makePipeline(kColorVertexShader, kColorFragmentShader);
  ASSERT_NE(pipeline, nullptr);
  auto buffer = device_->newBuffer(1024 * 1024, 0);
  auto* vertices = static_cast<Vertex*>(buffer->contents());
  // Each write reports only its own bytes, so the buffer learns how far it is used step by step.
  // Positions are counted in vertices and turned into bytes here.
  auto write = [&](size_t first, const std::vector<Vertex>& quadVertices) {
    std::memcpy(vertices + first, quadVertices.data(), quadVertices.size() * sizeof(Vertex));
    buffer->didModifyRange(first * sizeof(Vertex), quadVertices.size() * sizeof(Vertex));
  };
  // The division rounds down to a whole vertex: 524288 / 28 is 18724, about the middle of the
  // buffer and far beyond the first two quads.
  const size_t farAway = 512 * 1024 / sizeof(Vertex);
  auto target = makeTexture(8, 8);
  auto commands = queue_->commandBuffer();
  auto encoder = beginPass(commands, target, {0, 0, 1, 1});
  encoder->setRenderPipelineState(pipeline);
  // The buffer is bound once, before anything is written to it, and never again, so the later
  // draws rely on the binding following the storage as it grows.
  encoder->setVertexBuffer(buffer, 0, 0);
  encoder->setVertexBytes(kIdentity, sizeof(kIdentity), 1);
  write(0, quad(-1, 1, 1, 0, kRed));
  encoder->drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
  // The order matters: white is written next to the red quad and not drawn until after the far
  // write, so its bytes must survive the growth.
  write(4, quad(0, 0, 1, -1, kWhite));
  write(farAway, quad(-1, 0, 0, -1, kGreen));
  // The start is a vertex index, so this reads vertices 4 to 7, and the next draw reads the four
  // at farAway.
  encoder->drawPrimitives(mtl::PrimitiveType::TriangleStrip, 4, 4);
  encoder->drawPrimitives(mtl::PrimitiveType::TriangleStrip, farAway, 4);
  encoder->endEncoding();
  commands->commit();

  // The three quads cover the target completely, so any blue left from the clear means that a draw
  // was lost or read the wrong bytes.
  expectRedTopGreenBottomLeft(readPixels(target), kWhite);
}

}  // namespace
}  // namespace gputest
