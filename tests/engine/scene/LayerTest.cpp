// Layers: the plain layer's geometry, the colour layer's corners, colours and
// draw, the linear gradient's corner colours, the radial gradient's uniforms
// and the multiplex layer's one shown child.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/2d/Layer.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/LayerMultiplex.h"
#include "engine/2d/LayerRadialGradient.h"
#include "engine/base/Director.h"

namespace scenetest {
namespace {

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Layer;
using engine::LayerColor;
using engine::LayerGradient;
using engine::LayerMultiplex;
using engine::LayerRadialGradient;
using engine::Mat4;
using engine::Size;
using engine::Vec2;

using LayerTest = DrawingTest;

// The tolerance of 1e-5 is far below one 8-bit step, 1 / 255 = 0.0039, so a channel that is off by
// a single step fails.
void expectColor(const Color4F& actual, const Color4F& expected, const std::string& where) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << where;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << where;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << where;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << where;
}

// Corners come in the order bottom-left, bottom-right, top-left, top-right, the same as in
// getSquareVertices(); every list of four colours in these tests relies on it.
void expectCorners(const LayerColor* layer, const Color4F (&expected)[4]) {
  for (int i = 0; i < 4; ++i)
    expectColor(layer->getVertexData()[i].color, expected[i], "corner " + std::to_string(i));
}

TEST_F(LayerTest, ALayerFillsTheWindowAndIsPlacedByItsBottomLeftCorner) {
  Layer* layer = Layer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  EXPECT_TRUE(layer->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
  EXPECT_TRUE(layer->getContentSize().equals(Size(1280, 800)));
  // Were the anchor of (0.5, 0.5) counted, the translation would be 10 - 640 = -630 in x. Because
  // it is ignored for the position, elements 12 and 13 of the matrix hold the position itself.
  layer->setPosition(10, 20);
  const Mat4& toParent = layer->getNodeToParentTransform();
  EXPECT_FLOAT_EQ(toParent.m[12], 10.0f);
  EXPECT_FLOAT_EQ(toParent.m[13], 20.0f);
  layer->setTag(7);
  EXPECT_EQ(layer->getDescription(), "<Layer | Tag = 7>");
}

TEST_F(LayerTest, AColourLayerKeepsItsSizeCornersStraightColourAndBlend) {
  LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 100, 50);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->getContentSize().equals(Size(100, 50)));
  const Vec2 corners[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(layer->getSquareVertices()[i].equals(corners[i])) << i;
  // Straight alpha: red stays 1 while the alpha is 128 / 255. A premultiplied colour would have
  // had red at 0.502 as well.
  const Color4F red{1, 0, 0, 128 / 255.0f};
  expectCorners(layer, {red, red, red, red});
  EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_EQ(layer->getColor(), Color3B(255, 0, 0));
  EXPECT_EQ(layer->getOpacity(), 128);
  layer->setTag(3);
  EXPECT_EQ(layer->getDescription(), "<Layer | Tag = 3>");

  // Changing one dimension keeps the other and moves only the corners on the far side: the width
  // moves corners 1 and 3, the height corners 2 and 3.
  layer->changeWidth(30);
  EXPECT_TRUE(layer->getContentSize().equals(Size(30, 50)));
  EXPECT_TRUE(layer->getSquareVertices()[1].equals(Vec2(30, 0)));
  EXPECT_TRUE(layer->getSquareVertices()[3].equals(Vec2(30, 50)));
  layer->changeHeight(10);
  EXPECT_TRUE(layer->getSquareVertices()[3].equals(Vec2(30, 10)));

  // Opacity reaches the vertices through the node's colour hook, colour untouched.
  layer->setOpacity(0);
  const Color4F clearRed{1, 0, 0, 0};
  expectCorners(layer, {clearRed, clearRed, clearRed, clearRed});
}

TEST_F(LayerTest, AColourLayerWithoutArgumentsIsTransparentBlackAndWindowSized) {
  LayerColor* layer = LayerColor::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->getContentSize().equals(Size(1280, 800)));
  const Color4F clear{0, 0, 0, 0};
  expectCorners(layer, {clear, clear, clear, clear});
}

TEST_F(LayerTest, AColourLayerDrawsTwoIndexedTrianglesWithCornersTransformedOnTheCpu) {
  LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255), 100, 50);
  layer->setPosition(10, 20);
  // The layer's centre is (50, 25), placed at (60, 45). Scaling by 2 about it puts the left edge
  // at 60 - 100 = -40, the right at 160, the bottom at 45 - 50 = -5 and the top at 95.
  layer->setScale(2.0f);
  layer->setGlobalZOrder(5);
  const Mat4 projection = director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);

  EXPECT_EQ(drawFrame(layer), (std::vector<std::string>{"drawElements 3 0 6 0"}));

  const auto& command = layer->getCustomCommand();
  // The node's global order has to reach the queued command, because the renderer sorts by the
  // command's value.
  EXPECT_FLOAT_EQ(command.getGlobalOrder(), 5.0f);
  const auto& blend = command.getPipelineDescriptor().blendDescriptor;
  EXPECT_TRUE(blend.blendEnabled);
  EXPECT_EQ(blend.sourceRGBBlendFactor, engine::backend::BlendFactor::SRC_ALPHA);
  EXPECT_EQ(blend.destinationAlphaBlendFactor, engine::backend::BlendFactor::ONE_MINUS_SRC_ALPHA);

  const auto* indices = indexBufferOf(command);
  ASSERT_NE(indices, nullptr);
  // Both triangles use the diagonal from corner 1 to corner 2, so four vertices are enough for six
  // indices.
  const uint16_t expectedIndices[6] = {0, 1, 2, 2, 1, 3};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(recordAt<uint16_t>(indices, i), expectedIndices[i]) << i;

  // Scaled about the centre (the anchor), with the unscaled bottom-left at the position.
  const Vec2 placed[4] = {{-40, -5}, {160, -5}, {-40, 95}, {160, 95}};
  const auto* vertices = vertexBufferOf(command);
  ASSERT_NE(vertices, nullptr);
  for (size_t i = 0; i < 4; ++i) {
    const auto vertex = recordAt<LayerColor::Vertex>(vertices, i);
    EXPECT_NEAR(vertex.position.x, placed[i].x, 1e-3f) << i;
    EXPECT_NEAR(vertex.position.y, placed[i].y, 1e-3f) << i;
    expectColor(vertex.color, {0, 1, 0, 1}, "vertex " + std::to_string(i));
  }
  // The uploaded corners already include the node's transform, so the matrix in the shader must be
  // the projection alone; adding the node's transform here would apply it twice.
  const auto mvp = vertexUniform<Mat4>(layer->getProgramState(), "u_MVPMatrix");
  expectMatrixNear(mvp, projection);
}

// A layer whose colour would change no pixel queues nothing: fully
// transparent under a blend weighting the colour by its alpha (straight or
// additive), whatever its colour, also when its parent's opacity makes it so.
// Any other blend, or any alpha, draws.
TEST_F(LayerTest, AColourLayerThatWouldChangeNoPixelQueuesNoDraw) {
  const std::vector<std::string> drawn{"drawElements 3 0 6 0"};
  // With straight alpha of 0 the source adds nothing and the target is kept whole. A premultiplied
  // blend still adds the full red at alpha 0, and with blending disabled even transparent black
  // overwrites the target, so those two must draw.
  struct Case {
    const char* name;
    Color4B colour;
    BlendFunc blend;
    bool draws;
  } cases[] = {
      {"clear, straight alpha", Color4B(255, 0, 0, 0), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
      {"clear, additive", Color4B(0, 0, 255, 0), BlendFunc::ADDITIVE, false},
      {"clear, premultiplied", Color4B(255, 0, 0, 0), BlendFunc::ALPHA_PREMULTIPLIED, true},
      {"clear, no blending", Color4B(0, 0, 0, 0), BlendFunc::DISABLE, true},
      {"faint, straight alpha", Color4B(255, 0, 0, 1), BlendFunc::ALPHA_NON_PREMULTIPLIED, true},
      {"opaque", Color4B(255, 0, 0, 255), BlendFunc::ALPHA_NON_PREMULTIPLIED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerColor* layer = LayerColor::create(c.colour, 100, 50);
    layer->setBlendFunc(c.blend);
    // The predicate and the real frame are checked side by side, so neither can change without the
    // other.
    EXPECT_EQ(layer->drawsNothing(), !c.draws);
    EXPECT_EQ(drawFrame(layer), c.draws ? drawn : std::vector<std::string>{});
  }

  // Made clear by a parent's opacity, and drawn again once the parent shows.
  Layer* parent = Layer::create();
  // Without cascading, the parent's opacity would not reach the child.
  parent->setCascadeOpacityEnabled(true);
  LayerColor* child = LayerColor::create(Color4B(0, 255, 0, 255), 100, 50);
  parent->addChild(child);
  parent->setOpacity(0);
  // The child's own colour is still opaque green; what decides is the opacity it has after the
  // parent's is applied.
  EXPECT_TRUE(child->drawsNothing());
  EXPECT_EQ(drawFrame(parent), std::vector<std::string>{});
  parent->setOpacity(128);
  EXPECT_FALSE(child->drawsNothing());
  EXPECT_EQ(drawFrame(parent), drawn);
}

// A layer painted over whole by its cover queues nothing; it is asked again
// every frame, so the layer draws as soon as the cover no longer hides all
// of it: moved, shrunk, turned, translucent, hidden, drawn first, or gone.
TEST_F(LayerTest, AColourLayerUnderAnOpaqueCoverIsDrawnOnlyWhenTheCoverStopsHidingIt) {
  const std::string layerDraw = "drawElements 3 0 6 0";
  Layer* scene = Layer::create();
  LayerColor* background = LayerColor::create(Color4B(10, 20, 30, 255), 200, 100);
  LayerColor* root = LayerColor::create(Color4B(255, 255, 255, 255), 200, 100);
  LayerColor* content = LayerColor::create(Color4B(237, 237, 237, 255), 200, 100);
  scene->addChild(background);
  scene->addChild(root);
  root->addChild(content, 1001);
  // The covers form a chain: the background is hidden by root, and root by its child content. Root
  // still counts as covering the background when it queues nothing itself, since content then
  // fills the same area.
  background->setCover(root);
  root->setCover(content);
  // Only the content is drawn.
  EXPECT_TRUE(background->isHiddenByCover());
  EXPECT_TRUE(root->isHiddenByCover());
  EXPECT_EQ(drawFrame(scene), std::vector<std::string>{layerDraw});

  // The same tree serves every case, so each undo has to restore exactly what its apply changed.
  // The lambdas capture nothing, which lets them be stored as plain function pointers. Several
  // cases are minimal: one unit of movement, one unit of height, one step of opacity.
  struct Change {
    const char* name;
    void (*apply)(LayerColor* cover);
    void (*undo)(LayerColor* cover);
  } changes[] = {
      {"moved", [](LayerColor* c) { c->setPosition(1, 0); }, [](LayerColor* c) { c->setPosition(0, 0); }},
      {"shrunk", [](LayerColor* c) { c->setContentSize(Size(200, 99)); },
       [](LayerColor* c) { c->setContentSize(Size(200, 100)); }},
      {"turned", [](LayerColor* c) { c->setRotation(10); }, [](LayerColor* c) { c->setRotation(0); }},
      {"translucent", [](LayerColor* c) { c->setOpacity(254); }, [](LayerColor* c) { c->setOpacity(255); }},
      {"hidden", [](LayerColor* c) { c->setVisible(false); }, [](LayerColor* c) { c->setVisible(true); }},
      {"drawn before its parent", [](LayerColor* c) { c->setLocalZOrder(-1); },
       [](LayerColor* c) { c->setLocalZOrder(1001); }},
      {"multiplying",
       [](LayerColor* c) {
         // The result is the source times what is already there, so the layer below shows through
         // even though the cover is opaque.
         c->setBlendFunc({engine::backend::BlendFactor::DST_COLOR, engine::backend::BlendFactor::ZERO});
       },
       [](LayerColor* c) { c->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); }},
      {"additive", [](LayerColor* c) { c->setBlendFunc(BlendFunc::ADDITIVE); },
       [](LayerColor* c) { c->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.apply(content);
    EXPECT_FALSE(root->isHiddenByCover());
    // Once content stops hiding root, both are drawn, while the background stays hidden by root:
    // two draws. The "hidden" case gives one, because content itself is then not drawn. It is
    // recognised by its place in the table, index 4, so the index must follow if rows are inserted
    // or reordered.
    EXPECT_EQ(drawFrame(scene).size(), change.apply == changes[4].apply ? 1u : 2u);
    change.undo(content);
    EXPECT_TRUE(root->isHiddenByCover());
    EXPECT_EQ(drawFrame(scene), std::vector<std::string>{layerDraw});
  }

  // Opaque, premultiplied alpha or none at all replace what lies below too.
  for (const BlendFunc& blend : {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::DISABLE}) {
    // At full opacity the premultiplied blend weights the target by 1 - 1 = 0, which leaves
    // nothing of the layer below, just as with blending off.
    content->setBlendFunc(blend);
    EXPECT_TRUE(root->isHiddenByCover());
  }
  // The loop ends with blending disabled, so the usual blend is put back before the remaining
  // checks.
  content->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);

  // A larger cover still hides it; a sibling sorted before it does not.
  content->setContentSize(Size(300, 200));
  // The cover now spans (-10, -10) to (290, 190), which contains the whole 200 × 100 of root.
  content->setPosition(-10, -10);
  EXPECT_TRUE(root->isHiddenByCover());
  // Sorted before the background, root is painted first and the background lands on top of it, so
  // it hides nothing.
  root->setLocalZOrder(-1);
  EXPECT_FALSE(background->isHiddenByCover());
  root->setLocalZOrder(0);
  // Content still lies over root and is still opaque, but a cover counts only when it has been
  // set. Root and content are drawn; the background stays hidden by root.
  root->setCover(nullptr);
  EXPECT_FALSE(root->isHiddenByCover());
  EXPECT_EQ(drawFrame(scene).size(), 2u);
}

// A red-to-blue gradient with the direction given; t = 1 is the start colour.
struct GradientCase {
  // Becomes the suffix of the generated test's name, so it has to be unique and limited to
  // letters, digits and underscores.
  const char* name;
  // Points from the start colour towards the end colour; {0, -1} puts the start at the top.
  Vec2 along;
  bool compressed;
  // The start colour's share at each corner, in the order bottom-left, bottom-right, top-left,
  // top-right.
  float t[4];
};

// WithParamInterface is added instead of deriving from TestWithParam, which would bring in a
// second testing::Test base beside the fixture's own.
class LayerGradientCornerTest : public DrawingTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(LayerGradientCornerTest, CornersBlendFromStartToEndAlongTheVector) {
  const GradientCase& c = GetParam();
  LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), c.along);
  ASSERT_NE(layer, nullptr);
  // Set after creation, so the corner colours must be computed again for the cases that pass
  // false.
  layer->setCompressedInterpolation(c.compressed);
  Color4F expected[4];
  // The share t weights red and the rest goes to blue: t = 0.5 gives (0.5, 0, 0.5, 1).
  for (int i = 0; i < 4; ++i) expected[i] = Color4F(c.t[i], 0, 1 - c.t[i], 1);
  expectCorners(layer, expected);
}

// About 0.854. Without compression the colours are spread over the length of the diagonal, so
// along an axis the corners reach only 0.854 and 0.146 instead of 1 and 0.
constexpr float kHalfDiagonal = 0.5f + 0.5f / 1.4142135f;  // (√2 + 1) / (2√2)

// Compression stretches the blend so that the outermost corners get the pure colours. For {1, 1}
// these are bottom-left and top-right, with the other two exactly halfway. {0, -7} must match {0,
// -1}, since only the direction counts.
INSTANTIATE_TEST_SUITE_P(
    Directions, LayerGradientCornerTest,
    ::testing::Values(GradientCase{"down_top_is_start", {0, -1}, true, {0, 0, 1, 1}},
                      GradientCase{"right_left_is_start", {1, 0}, true, {1, 0, 1, 0}},
                      GradientCase{"diagonal_compressed", {1, 1}, true, {1, 0.5f, 0.5f, 0}},
                      GradientCase{"right_uncompressed",
                                   {1, 0},
                                   false,
                                   {kHalfDiagonal, 1 - kHalfDiagonal, kHalfDiagonal, 1 - kHalfDiagonal}},
                      GradientCase{"length_does_not_matter", {0, -7}, true, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, AGradientStartsAtTheNodeColourAndScalesBothOpacitiesByTheNodes) {
  LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 128), Color4B(0, 0, 255, 255));
  // The start colour's red, green and blue become the node's colour, but its alpha is kept apart
  // as the start opacity: the node's own opacity stays 255, not 128.
  EXPECT_EQ(layer->getColor(), Color3B(255, 0, 0));
  EXPECT_EQ(layer->getOpacity(), 255);
  EXPECT_EQ(layer->getStartOpacity(), 128);
  EXPECT_EQ(layer->getStartColor(), Color3B(255, 0, 0));
  EXPECT_EQ(layer->getEndColor(), Color3B(0, 0, 255));
  layer->setTag(4);
  EXPECT_EQ(layer->getDescription(), "<LayerGradient | Tag = 4>");
  // Top corners (2, 3) carry the start side.
  EXPECT_NEAR(layer->getVertexData()[2].color.a, 128 / 255.0f, 1e-5f);
  EXPECT_NEAR(layer->getVertexData()[0].color.a, 1.0f, 1e-5f);

  // The node's opacity multiplies both ends, so at 0 all four corners lose their alpha.
  layer->setOpacity(0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(layer->getVertexData()[i].color.a, 0.0f) << i;

  // The start opacity of 128 has survived the node's opacity going to 0 and back, and the Color3B
  // setters leave it alone as well: the top corners come out black with alpha 128 / 255.
  layer->setOpacity(255);
  layer->setEndColor(Color3B(0, 255, 0));
  layer->setStartColor(Color3B(0, 0, 0));
  expectCorners(layer, {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 128 / 255.0f}, {0, 0, 0, 128 / 255.0f}});
}

TEST_F(LayerTest, AGradientWithoutDirectionIsAPlainLayerOfTheNodeColour) {
  // A zero vector has no direction to blend along, so the end colour and the two alphas, 10 and
  // 20, play no part. All corners take the node's red with its opacity, 200 / 255.
  LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 10), Color4B(0, 0, 255, 20), Vec2(0, 0));
  layer->setOpacity(200);
  const Color4F node{1, 0, 0, 200 / 255.0f};
  expectCorners(layer, {node, node, node, node});
  // Without arguments the gradient is opaque black, whereas a colour layer made the same way is
  // transparent.
  LayerGradient* plain = LayerGradient::create();
  const Color4F black{0, 0, 0, 1};
  expectCorners(plain, {black, black, black, black});
  EXPECT_TRUE(plain->getVector().equals(Vec2(0, -1)));
  EXPECT_TRUE(plain->isCompressedInterpolation());
}

TEST_F(LayerTest, ARadialGradientSendsItsValuesAsUniformsAndDrawsAStrip) {
  LayerRadialGradient* layer =
      LayerRadialGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 128), 40, Vec2(50, 60), 0.25f);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->getContentSize().equals(Size(1280, 800)));
  // The corners are uploaded when the size changes; the buffer is read below before any frame has
  // been drawn. Its records are bare positions, as the colours go in uniforms.
  layer->setContentSize(Size(100, 120));
  const auto* corners = vertexBufferOf(layer->getCustomCommand());
  ASSERT_NE(corners, nullptr);
  const Vec2 expected[4] = {{0, 0}, {100, 0}, {0, 120}, {100, 120}};
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(recordAt<Vec2>(corners, i).equals(expected[i])) << i;

  layer->setPosition(5, 6);
  // Four vertices drawn as a strip, so no index buffer is involved.
  EXPECT_EQ(drawFrame(layer), (std::vector<std::string>{"drawArrays 4 0 4"}));
  const auto* state = layer->getProgramState();
  // The reading helper answers a zero value for a uniform it cannot find, so the non-zero values
  // expected here also show that the names exist in the shader program.
  expectColor(fragmentUniform<Color4F>(state, "u_startColor"), {1, 0, 0, 1}, "start");
  expectColor(fragmentUniform<Color4F>(state, "u_endColor"), {0, 0, 1, 128 / 255.0f}, "end");
  EXPECT_TRUE(fragmentUniform<Vec2>(state, "u_center").equals(Vec2(50, 60)));
  EXPECT_FLOAT_EQ(fragmentUniform<float>(state, "u_radius"), 40.0f);
  EXPECT_FLOAT_EQ(fragmentUniform<float>(state, "u_expand"), 0.25f);
  // The transform goes to the GPU with the projection.
  Mat4 moved;
  // Unlike the colour layer's, these corners stay in the node's own space, so the matrix is the
  // projection times the translation to (5, 6).
  Mat4::createTranslation(5, 6, 0, &moved);
  expectMatrixNear(vertexUniform<Mat4>(state, "u_MVPMatrix"),
                   director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION) * moved);
}

TEST_F(LayerTest, ARadialGradientsOpaqueColourSettersResetTheAlpha) {
  LayerRadialGradient* layer = LayerRadialGradient::create();
  EXPECT_EQ(layer->getRadius(), 0.0f);
  // Changes only the alpha; the rendering colour carries it as 100 / 255.
  layer->setStartOpacity(100);
  EXPECT_EQ(layer->getStartOpacity(), 100);
  EXPECT_NEAR(layer->getStartColorForRendering().a, 100 / 255.0f, 1e-6f);
  // A Color3B has no alpha, so setting one makes the colour opaque and drops the 100 set before.
  // The Color4B setter used for the end colour keeps the alpha it is given, 40.
  layer->setStartColor(Color3B(0, 255, 0));
  EXPECT_EQ(layer->getStartOpacity(), 255);
  EXPECT_EQ(layer->getStartColor(), Color3B(0, 255, 0));
  expectColor(layer->getStartColorForRendering(), {0, 1, 0, 1}, "start");
  layer->setEndColor(Color4B(10, 20, 30, 40));
  EXPECT_EQ(layer->getEndColor4B(), Color4B(10, 20, 30, 40));
  expectColor(layer->getEndColorForRendering(), {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f}, "end");
}

TEST_F(LayerTest, AMultiplexShowsOneLayerAtATime) {
  Layer* layers[3] = {Layer::create(), Layer::create(), Layer::create()};
  // The argument list is variadic and ends at the nullptr, which must not be left out.
  LayerMultiplex* multiplex = LayerMultiplex::create(layers[0], layers[1], layers[2], nullptr);
  ASSERT_NE(multiplex, nullptr);
  ASSERT_EQ(multiplex->getChildrenCount(), 1u);
  EXPECT_EQ(multiplex->getChildren()[0], layers[0]);
  EXPECT_EQ(multiplex->getLayers().size(), 3u);

  // The layer shown before is taken out of the children and loses its parent, but it stays in the
  // multiplex's list, so it can be shown again later.
  multiplex->switchTo(2);
  ASSERT_EQ(multiplex->getChildrenCount(), 1u);
  EXPECT_EQ(multiplex->getChildren()[0], layers[2]);
  EXPECT_EQ(layers[0]->getParent(), nullptr);
  multiplex->setTag(9);
  // The number in the text follows the children, of which there is one, not the three layers in
  // the list.
  EXPECT_EQ(multiplex->getDescription(), "<LayerMultiplex | Tag = 9, Layers = 1");

  // The multiplex holds one reference, the shown layer's parent another.
  layers[1]->retain();
  multiplex->switchToAndReleaseMe(1);
  // The slot of the released layer is set to null rather than removed, so the indices of the other
  // layers still hold.
  EXPECT_EQ(multiplex->getLayers()[2], nullptr);
  EXPECT_EQ(multiplex->getChildren()[0], layers[1]);
  // Balances the retain() above.
  layers[1]->release();
}

TEST_F(LayerTest, AMultiplexMadeFromAnArrayOrEmptyHasTheRightChildren) {
  Layer* first = Layer::create();
  // The first element of the array is the one shown; the second is only held.
  LayerMultiplex* fromArray = LayerMultiplex::createWithArray({first, Layer::create()});
  EXPECT_EQ(fromArray->getChildrenCount(), 1u);
  EXPECT_EQ(fromArray->getChildren()[0], first);
  LayerMultiplex* empty = LayerMultiplex::create();
  EXPECT_EQ(empty->getChildrenCount(), 0u);
  EXPECT_TRUE(empty->getContentSize().equals(Size(1280, 800)));
  Layer* added = Layer::create();
  // Adding puts the layer in the list without showing it, even when the multiplex was empty; the
  // children change only on a switch.
  empty->addLayer(added);
  EXPECT_EQ(empty->getChildrenCount(), 0u);
  // A multiplex created with a single layer shows it straight away, unlike one that is created
  // empty and given the layer afterwards.
  EXPECT_EQ(LayerMultiplex::createWithLayer(added)->getChildren()[0], added);
}

}  // namespace
}  // namespace scenetest
