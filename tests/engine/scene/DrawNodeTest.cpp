// DrawNode: how many vertices each primitive appends to which array, how the
// arrays and their GPU buffers grow, the exact geometry of dots, segments and
// polygon borders, and what a frame queues.
#include <gtest/gtest.h>

#include <functional>

#include "DrawingFixture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/PointArray.h"
#include "engine/base/Director.h"

namespace scenetest {
namespace {

using engine::BlendFunc;
using engine::Color4F;
using engine::DrawNode;
using engine::Mat4;
using engine::V2F_C4B_T2F;
using engine::Vec2;

using DrawNodeTest = DrawingTest;

const Color4F kRed{1, 0, 0, 1};
const Color4F kNone{0, 0, 0, 0};

engine::PointArray* threePoints() {
  auto* points = engine::PointArray::create(3);
  points->addControlPoint({0, 0});
  points->addControlPoint({100, 0});
  points->addControlPoint({100, 100});
  return points;
}

// Vertices a primitive appends to the triangle, point and line arrays.
struct PrimitiveCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::function<void(DrawNode*)> draw;
  int triangles;
  int points;
  int lines;
};

class DrawNodePrimitiveTest : public DrawingTest, public ::testing::WithParamInterface<PrimitiveCase> {};

// Runs one primitive on a fresh node and compares the length of the three arrays. A zero in the
// case matters as much as a count: it shows that the primitive left that array alone.
TEST_P(DrawNodePrimitiveTest, AppendsItsVerticesToOneArray) {
  const PrimitiveCase& c = GetParam();
  DrawNode* node = DrawNode::create();
  ASSERT_NE(node, nullptr);
  c.draw(node);
  EXPECT_EQ(node->getTriangles().count, c.triangles);
  EXPECT_EQ(node->getPoints().count, c.points);
  EXPECT_EQ(node->getLines().count, c.lines);
  // The draw command must cover exactly the vertices in the array; a smaller count would leave the
  // newest shapes out of the frame.
  EXPECT_EQ(node->getTriangles().command.getVertexDrawCount(), static_cast<size_t>(c.triangles));
  EXPECT_EQ(node->getLines().command.getVertexDrawCount(), static_cast<size_t>(c.lines));
}

// As an outline, n points give n - 1 lines when open and n when closed, with two vertices a line.
// The three corners used in the poly cases therefore give 4 or 6.
const Vec2 kSquare[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Two points enclose no area, so a polygon of them has no fill and shows what the border adds by
// itself.
const Vec2 kLine[2] = {{0, 0}, {10, 0}};

// The expected numbers are triangles, points and lines, in that order. A filled polygon of n
// corners is a fan of n - 2 triangles, so the square takes 2 * 3 = 6 vertices. A border adds one
// quad of 6 for each edge: 6 + 4 * 6 = 30 for the square and 2 * 6 = 12 for the two-point polygon.
// A border colour with zero alpha adds nothing, whatever its width.
INSTANTIATE_TEST_SUITE_P(
    Primitives, DrawNodePrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"dot",
                      [](DrawNode* n) {
                        // A dot is a square of two triangles, 6 vertices; the texture coordinates
                        // make it round.
                        n->drawDot({1, 2}, 3, kRed);
                      },
                      6, 0, 0},
        PrimitiveCase{"segment",
                      [](DrawNode* n) {
                        // Three quads, the body and a cap at either end: 3 * 6 = 18 vertices.
                        n->drawSegment({0, 0}, {10, 0}, 2, kRed);
                      },
                      18, 0, 0},
        PrimitiveCase{"triangle",
                      [](DrawNode* n) {
                        n->drawTriangle({0, 0}, {1, 0}, {0, 1}, kRed);
                      },
                      3, 0, 0},
        PrimitiveCase{"line",
                      [](DrawNode* n) {
                        n->drawLine({0, 0}, {1, 1}, kRed);
                      },
                      0, 0, 2},
        PrimitiveCase{"rect",
                      [](DrawNode* n) {
                        // Each of the four sides is a separate line with its own two ends, so
                        // corners are stored twice: 4 * 2 = 8.
                        n->drawRect({0, 0}, {5, 5}, kRed);
                      },
                      0, 0, 8},
        PrimitiveCase{"rect_of_four_points",
                      [](DrawNode* n) {
                        n->drawRect({0, 0}, {5, 0}, {5, 5}, {0, 5}, kRed);
                      },
                      0, 0, 8},
        PrimitiveCase{"polygon_filled", [](DrawNode* n) { n->drawPolygon(kSquare, 4, kRed, 0, kNone); }, 6, 0,
                      0},
        PrimitiveCase{"polygon_with_border", [](DrawNode* n) { n->drawPolygon(kSquare, 4, kRed, 1, kRed); },
                      30, 0, 0},
        PrimitiveCase{"polygon_transparent_border",
                      [](DrawNode* n) { n->drawPolygon(kSquare, 4, kRed, 5, Color4F(1, 1, 1, 0)); }, 6, 0, 0},
        PrimitiveCase{"polygon_of_two_with_border",
                      [](DrawNode* n) { n->drawPolygon(kLine, 2, kRed, 1, kRed); }, 12, 0, 0},
        PrimitiveCase{"polygon_of_two_without_border",
                      [](DrawNode* n) { n->drawPolygon(kLine, 2, kRed, 0, kNone); }, 0, 0, 0},
        PrimitiveCase{"solid_rect",
                      [](DrawNode* n) {
                        n->drawSolidRect({0, 0}, {4, 4}, kRed);
                      },
                      6, 0, 0},
        PrimitiveCase{"solid_poly", [](DrawNode* n) { n->drawSolidPoly(kSquare, 4, kRed); }, 6, 0, 0},
        PrimitiveCase{"solid_circle",
                      [](DrawNode* n) {
                        // Ten segments give ten corners, and the fan over them has 8 triangles, 24
                        // vertices.
                        n->drawSolidCircle({0, 0}, 5, 0, 10, kRed);
                      },
                      24, 0, 0},
        PrimitiveCase{"circle",
                      [](DrawNode* n) {
                        // 122 vertices are 61 lines, one more than the 60 segments, because the
                        // outline is closed as well.
                        n->drawCircle({0, 0}, 5, 0, 60, false, kRed);
                      },
                      0, 0, 122},
        PrimitiveCase{"circle_to_centre",
                      [](DrawNode* n) {
                        // The way through the centre costs one more line than the plain circle: 62
                        // * 2 = 124.
                        n->drawCircle({0, 0}, 5, 0, 60, true, kRed);
                      },
                      0, 0, 124},
        PrimitiveCase{"poly_open", [](DrawNode* n) { n->drawPoly(kSquare, 3, false, kRed); }, 0, 0, 4},
        PrimitiveCase{"poly_closed", [](DrawNode* n) { n->drawPoly(kSquare, 3, true, kRed); }, 0, 0, 6},
        PrimitiveCase{"poly_of_one_open", [](DrawNode* n) { n->drawPoly(kSquare, 1, false, kRed); }, 0, 0, 0},
        PrimitiveCase{"poly_empty", [](DrawNode* n) { n->drawPoly(kSquare, 0, true, kRed); }, 0, 0, 0},
        PrimitiveCase{"quad_bezier_without_segments",
                      [](DrawNode* n) {
                        // Zero segments must draw nothing; the curve's step is a fraction of the
                        // segment count, so this is the case that could divide by zero.
                        n->drawQuadBezier({0, 0}, {5, 5}, {10, 0}, 0, kRed);
                      },
                      0, 0, 0},
        PrimitiveCase{"quad_bezier",
                      [](DrawNode* n) {
                        // A curve is a chain of separate lines, two vertices a segment: 10 * 2 =
                        // 20.
                        n->drawQuadBezier({0, 0}, {5, 5}, {10, 0}, 10, kRed);
                      },
                      0, 0, 20},
        PrimitiveCase{"cubic_bezier",
                      [](DrawNode* n) {
                        n->drawCubicBezier({0, 0}, {2, 5}, {8, 5}, {10, 0}, 7, kRed);
                      },
                      0, 0, 14},
        PrimitiveCase{"cardinal_spline",
                      [](DrawNode* n) {
                        // The segment count is for the whole spline and not for each stretch
                        // between points, so three points still give 8 * 2 = 16.
                        n->drawCardinalSpline(threePoints(), 1.0f, 8, kRed);
                      },
                      0, 0, 16},
        PrimitiveCase{"catmull_rom_without_points",
                      [](DrawNode* n) {
                        // An empty point array leaves nothing to interpolate and must add no
                        // vertices.
                        n->drawCatmullRom(engine::PointArray::create(0), 8, kRed);
                      },
                      0, 0, 0},
        PrimitiveCase{"catmull_rom_without_segments",
                      [](DrawNode* n) {
                        n->drawCatmullRom(threePoints(), 0, kRed);
                      },
                      0, 0, 0},
        PrimitiveCase{"point",
                      [](DrawNode* n) {
                        n->drawPoint({1, 1}, 4, kRed);
                      },
                      0, 1, 0},
        PrimitiveCase{"points", [](DrawNode* n) { n->drawPoints(kSquare, 4, kRed); }, 0, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawNodeTest, ArraysStartWithTheirCapacitiesAndGrowToAtLeastDouble) {
  DrawNode* node = DrawNode::create();
  EXPECT_EQ(node->getTriangles().capacity, 512);
  EXPECT_EQ(node->getPoints().capacity, 64);
  EXPECT_EQ(node->getLines().capacity, 256);
  // A vertex takes 20 bytes: two floats of position, four bytes of colour and two floats of
  // texture coordinates.
  EXPECT_EQ(node->getTriangles().command.getVertexBuffer()->getSize(), 512u * 20u);

  // 170 triangles make 510 vertices, two short of the capacity, so the array must not have grown
  // yet.
  for (int i = 0; i < 170; ++i) node->drawTriangle({float(i), 0}, {1, 0}, {0, 1}, kRed);
  EXPECT_EQ(node->getTriangles().capacity, 512);
  // The dot's 6 vertices bring the count to 516. An array grows by its present capacity or by the
  // number asked for, whichever is larger: 512 + 512 = 1024.
  node->drawDot({0, 0}, 1, kRed);
  EXPECT_EQ(node->getTriangles().count, 516);
  EXPECT_EQ(node->getTriangles().capacity, 1024);
  // The new buffer holds every vertex appended before the growth.
  const auto* buffer = vertexBufferOf(node->getTriangles().command);
  ASSERT_EQ(buffer->bytes.size(), 1024u * 20u);
  // Vertex 507 = 169 * 3 is the first one of the last triangle, whose x was set to its index, 169.
  EXPECT_FLOAT_EQ(recordAt<V2F_C4B_T2F>(buffer, 507).vertices.x, 169.0f);

  // More than the capacity at once grows by the amount asked for.
  DrawNode* big = DrawNode::create();
  // 202 corners make 200 triangles, 600 vertices. That is more than the capacity of 512, so the
  // array grows by 600 to 1112.
  std::vector<Vec2> fan(202);
  for (size_t i = 0; i < fan.size(); ++i) fan[i] = Vec2(float(i), float(i * i % 7));
  big->drawPolygon(fan.data(), 202, kRed, 0, kNone);
  EXPECT_EQ(big->getTriangles().count, 600);
  EXPECT_EQ(big->getTriangles().capacity, 1112);
}

TEST_F(DrawNodeTest, AnAppendUploadsOnlyTheNewVertices) {
  DrawNode* node = DrawNode::create();
  node->drawLine({0, 0}, {1, 1}, kRed);
  // Drops the calls made for the first line, so that the log holds just the second append.
  device->log.clear();
  node->drawLine({2, 2}, {3, 3}, kRed);
  const auto name = vertexBufferOf(node->getLines().command)->name;
  // The first line fills bytes 0 to 39, so the second is written at offset 40 with a size of 2 *
  // 20 = 40. Uploading from the start again would show up as another offset and size.
  EXPECT_EQ(device->log.calls, (std::vector<std::string>{"updateSubData " + name + " 40 40"}));
  EXPECT_FLOAT_EQ(recordAt<V2F_C4B_T2F>(vertexBufferOf(node->getLines().command), 3).vertices.x, 3.0f);
}

// Compares position and texture coordinates within a small tolerance; colours are checked by the
// callers. The last argument names the corner when a check fails.
void expectVertex(const V2F_C4B_T2F& v, Vec2 position, Vec2 texture, const std::string& where) {
  EXPECT_NEAR(v.vertices.x, position.x, 1e-5f) << where;
  EXPECT_NEAR(v.vertices.y, position.y, 1e-5f) << where;
  EXPECT_NEAR(v.texCoords.u, texture.x, 1e-5f) << where;
  EXPECT_NEAR(v.texCoords.v, texture.y, 1e-5f) << where;
}

TEST_F(DrawNodeTest, DotsAndSegmentsCarryTheTextureCoordinatesThatCutThemRound) {
  DrawNode* node = DrawNode::create();
  node->drawDot({10, 20}, 2, Color4F(1, 0.5f, 0, 1));
  const V2F_C4B_T2F* v = node->getTriangles().vertices;
  // The square reaches the radius from the centre, 10 - 2 = 8 and 20 - 2 = 18, while the texture
  // runs from -1 to 1. A fragment's distance from the centre in texture space is thus 1 on the
  // rim.
  expectVertex(v[0], {8, 18}, {-1, -1}, "a");
  expectVertex(v[1], {8, 22}, {-1, 1}, "b");
  expectVertex(v[2], {12, 22}, {1, 1}, "c");
  expectVertex(v[5], {12, 18}, {1, -1}, "d");
  // 0.5 * 255 = 127.5 is cut down to 127, not rounded up.
  EXPECT_EQ(v[0].colors, engine::Color4B(255, 127, 0, 255));

  // Along +x: the normal is +y, and the caps reach the radius past both ends.
  node->drawSegment({0, 0}, {10, 0}, 2, kRed);
  // Skips the dot's 6 vertices. The pointer is fetched again after the second append, since an
  // array that grows may move.
  const V2F_C4B_T2F* s = node->getTriangles().vertices + 6;
  // The cap ends at x = 10 + 2 = 12 with u = 1, and the body begins at x = 10 with u = 0. Since u
  // stays 0 along the whole body, just the caps are rounded.
  expectVertex(s[0], {12, -2}, {1, -1}, "c0");
  expectVertex(s[1], {12, 2}, {1, 1}, "c1");
  expectVertex(s[2], {10, -2}, {0, -1}, "c2");
  expectVertex(s[3], {10, 2}, {0, 1}, "c3");
  expectVertex(s[7], {0, -2}, {0, -1}, "c4");
  expectVertex(s[11], {0, 2}, {0, 1}, "c5");
  expectVertex(s[12], {-2, -2}, {-1, -1}, "c6");
  expectVertex(s[16], {-2, 2}, {-1, 1}, "c7");
}

TEST_F(DrawNodeTest, APolygonBorderIsAMitredBandAcrossTheOutline) {
  DrawNode* node = DrawNode::create();
  node->drawPolygon(kSquare, 4, kRed, 1, Color4F(0, 0, 1, 1));
  const V2F_C4B_T2F* v = node->getTriangles().vertices;
  // The fill: a fan from the first vertex.
  expectVertex(v[0], {0, 0}, {0, 0}, "fan 0");
  // The fan's second triangle joins corners 0, 2 and 3, so its middle vertex is (10, 10).
  expectVertex(v[4], {10, 10}, {0, 0}, "fan 1");
  // The first edge, (0,0) to (10,0): the corners move by the mitre (±1, ±1)
  // and the texture runs from -normal to +normal across the band.
  const V2F_C4B_T2F* band = v + 6;
  // A width of 1 reaches 1 to both sides of the edge, so the band is 2 across. The corner (0, 0)
  // splits into (-1, -1) and (1, 1), and (10, 0) into (11, -1) and (9, 1); neighbouring bands
  // share these points and close without a gap.
  expectVertex(band[0], {-1, -1}, {0, -1}, "inner 0");
  expectVertex(band[1], {11, -1}, {0, -1}, "inner 1");
  expectVertex(band[2], {9, 1}, {0, 1}, "outer 1");
  expectVertex(band[4], {1, 1}, {0, 1}, "outer 0");
  EXPECT_EQ(band[0].colors, engine::Color4B(0, 0, 255, 255));
}

TEST_F(DrawNodeTest, AFrameQueuesOneCommandPerNonEmptyArray) {
  DrawNode* node = DrawNode::create(3.0f);
  // A node without shapes must queue no command at all, not one with a count of zero.
  EXPECT_TRUE(drawFrame(node).empty());

  node->drawLine({0, 0}, {1, 1}, kRed);
  EXPECT_EQ(drawFrame(node), (std::vector<std::string>{"drawArrays 1 0 2"}));
  // The width passed to create() reaches the line command.
  EXPECT_FLOAT_EQ(node->getLines().command.getLineWidth(), 3.0f);

  node->drawPoint({0, 0}, 4, kRed);
  node->drawDot({0, 0}, 1, kRed);
  node->drawDot({5, 0}, 1, kRed);
  // The order is fixed as triangles, points, lines, although the line was drawn first. Two dots
  // share one command of 2 * 6 = 12 vertices, so more shapes of one kind do not mean more draw
  // calls.
  EXPECT_EQ(drawFrame(node),
            (std::vector<std::string>{"drawArrays 3 0 12", "drawArrays 0 0 1", "drawArrays 1 0 2"}));
}

TEST_F(DrawNodeTest, StraightAlphaIsTheOnlyBlendNotDrawnAsPremultiplied) {
  DrawNode* node = DrawNode::create();
  node->drawDot({0, 0}, 1, kRed);
  // Held by reference, so that each pass of the loop sees what the latest frame left in the
  // descriptor.
  const auto& blend = node->getTriangles().command.getPipelineDescriptor().blendDescriptor;
  const struct {
    BlendFunc function;
    engine::backend::BlendFactor source;
  } cases[] = {{BlendFunc::ALPHA_PREMULTIPLIED, engine::backend::BlendFactor::ONE},
               {BlendFunc::ALPHA_NON_PREMULTIPLIED, engine::backend::BlendFactor::SRC_ALPHA},
               {BlendFunc::ADDITIVE, engine::backend::BlendFactor::ONE}};
  for (const auto& c : cases) {
    node->setBlendFunc(c.function);
    // The factors are compared after a frame and not straight after setBlendFunc().
    drawFrame(node);
    EXPECT_TRUE(blend.blendEnabled);
    EXPECT_EQ(blend.sourceRGBBlendFactor, c.source);
    EXPECT_EQ(blend.sourceAlphaBlendFactor, c.source);
    // The destination factor is the same in the three cases, the additive one included; only the
    // source factor tells them apart.
    EXPECT_EQ(blend.destinationRGBBlendFactor, engine::backend::BlendFactor::ONE_MINUS_SRC_ALPHA);
  }
}

TEST_F(DrawNodeTest, OpacityAndTransformReachTheUniforms) {
  DrawNode* node = DrawNode::create();
  node->drawDot({0, 0}, 1, kRed);
  node->setOpacity(128);
  node->setPosition(30, 40);
  drawFrame(node);
  // Read after the frame, once opacity and transform have gone into the uniforms. An opacity of
  // 128 arrives as 128 / 255, about 0.502.
  const auto* state = node->getTriangles().programState;
  EXPECT_FLOAT_EQ(vertexUniform<float>(state, "u_alpha"), 128 / 255.0f);
  Mat4 moved;
  Mat4::createTranslation(30, 40, 0, &moved);
  const Mat4 projection = director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  expectMatrixNear(vertexUniform<Mat4>(state, "u_MVPMatrix"), projection * moved);
}

TEST_F(DrawNodeTest, AnIsolatedNodeIgnoresItsAncestorsTransforms) {
  engine::Node* parent = engine::Node::create();
  // Offset and scale both differ from the identity, so either of them leaking into the isolated
  // node would show.
  parent->setPosition(100, 100);
  parent->setScale(3);
  DrawNode* isolated = DrawNode::create();
  DrawNode* nested = DrawNode::create();
  for (DrawNode* node : {isolated, nested}) {
    node->setPosition(5, 6);
    node->drawDot({0, 0}, 1, kRed);
    parent->addChild(node);
  }
  isolated->setIsolated(true);
  drawFrame(parent);
  Mat4 own;
  Mat4::createTranslation(5, 6, 0, &own);
  const Mat4 projection = director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  // The isolated node lands at its own (5, 6), whatever its parent does.
  expectMatrixNear(vertexUniform<Mat4>(isolated->getTriangles().programState, "u_MVPMatrix"),
                   projection * own);
  // The nested node goes through the parent: 100 + 3 * 5 = 115 and 100 + 3 * 6 = 118.
  expectMatrixNear(vertexUniform<Mat4>(nested->getTriangles().programState, "u_MVPMatrix"),
                   projection * parent->getNodeToParentTransform() * own);
}

TEST_F(DrawNodeTest, ACatmullRomSplineSpreadsItsSegmentsOverEveryControlPoint) {
  DrawNode* node = DrawNode::create();
  // One segment per control point: the middle sample falls half-way along
  // the segment from the second point to the third, and the curve ends on
  // the last point.
  node->drawCatmullRom(threePoints(), 2, kRed);
  ASSERT_EQ(node->getLines().count, 4);
  const V2F_C4B_T2F* v = node->getLines().vertices;
  // The middle sample appears twice, as the end of one line and the start of the next. It weighs
  // its four neighbours by -1/32, 17/32, 17/32 and -1/32, with the last point standing in for the
  // missing fourth: x = (1700 + 1700 - 100) / 32 = 103.125 and y = (1700 - 100) / 32 = 50.
  const Vec2 expected[4] = {{0, 0}, {103.125f, 50}, {103.125f, 50}, {100, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].vertices.x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(v[i].vertices.y, expected[i].y, 1e-4f) << i;
  }
}

TEST_F(DrawNodeTest, ClearForgetsTheShapesButKeepsTheCapacities) {
  DrawNode* node = DrawNode::create(4.0f);
  // 600 vertices force the triangle array to grow to 1024, which makes the kept capacity below
  // differ from the initial one.
  for (int i = 0; i < 100; ++i) node->drawDot({0, 0}, 1, kRed);
  node->drawLine({0, 0}, {1, 1}, kRed);
  node->drawPoint({0, 0}, 2, kRed);
  node->clear();
  EXPECT_EQ(node->getTriangles().count, 0);
  EXPECT_EQ(node->getPoints().count, 0);
  EXPECT_EQ(node->getLines().count, 0);
  EXPECT_EQ(node->getTriangles().capacity, 1024);
  // clear() also resets the line width of 4 given to create(), not just the shapes.
  EXPECT_EQ(node->getLineWidth(), 0.0f);
  EXPECT_TRUE(drawFrame(node).empty());
}

}  // namespace
}  // namespace scenetest
