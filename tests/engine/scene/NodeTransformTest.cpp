/*
 * Checks the matrix a node builds from its position, anchor, content size, scale, rotation and
 * skew, and the conversions between node, parent, world and window coordinates that rest on it.
 * Expected values are worked out by hand and compared with the matrix itself or with a point sent
 * through mapped(). Dirty marking is observed indirectly: one visit uses up the flags left by the
 * setup, a setter is called, and the next visit shows in the probe's last flags whether the
 * transform was marked. The parameterised suite repeats that sequence for each entry of the setter
 * table.
 */
#include <functional>

#include "SceneGraphFixture.h"
#include "engine/base/Touch.h"

namespace scenetest {
namespace {

using engine::Mat4;
using engine::Node;
using engine::Quaternion;
using engine::Size;
using engine::Vec2;
using engine::Vec3;

constexpr float kSin30 = 0.5f;
const float kCos30 = std::sqrt(3.0f) / 2.0f;

// Where the node-to-parent transform takes a point of the node.
Vec2 mapped(const Node* node, const Vec2& point) {
  Vec3 out;
  // The fourth component is 1, so the point counts as a position and the translation applies; with
  // 0 only rotation, scale and skew would show. The resulting z is dropped.
  node->getNodeToParentTransform().transformVector(point.x, point.y, 0.0f, 1.0f, &out);
  return {out.x, out.y};
}

class NodeTransformTest : public SceneGraphTest {};

TEST_F(NodeTransformTest, AnchorPointInPointsFollowsTheContentSize) {
  Node* node = Node::create();
  // The anchor is a fraction and is set while the node has no size yet, so each later size change
  // has to recompute the value in points: 0.5 × 100 = 50, then 0.5 × 200 = 100.
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setContentSize(Size(100.0f, 50.0f));
  EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(50.0f, 25.0f));
  node->setContentSize(Size(200.0f, 50.0f));
  EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(100.0f, 25.0f));
}

TEST_F(NodeTransformTest, TheAnchorIsPlacedAtThePositionUnlessIgnored) {
  Node* node = Node::create();
  node->setPosition(10.0f, 20.0f);
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setContentSize(Size(100.0f, 50.0f));
  Mat4 expected;
  // The node's origin lies half its size before the position: 10 - 50 = -40 and 20 - 25 = -5.
  Mat4::createTranslation(-40.0f, -5.0f, 0.0f, &expected);
  expectMatrixNear(node->getNodeToParentTransform(), expected);

  // The origin itself now sits on the position, without the offset of (50, 25).
  node->setIgnoreAnchorPointForPosition(true);
  Mat4::createTranslation(10.0f, 20.0f, 0.0f, &expected);
  expectMatrixNear(node->getNodeToParentTransform(), expected);
}

TEST_F(NodeTransformTest, ScaleAndRotationTurnAboutTheAnchor) {
  Node* node = Node::create();
  node->setContentSize(Size(100.0f, 50.0f));
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setPosition(200.0f, 100.0f);
  node->setScale(2.0f);
  // The anchor stays on the position; the corners move twice as far out.
  EXPECT_TRUE(mapped(node, Vec2(50.0f, 25.0f)).fuzzyEquals(Vec2(200.0f, 100.0f), 1e-4f));
  // The corner is (50, 25) away from the anchor. Doubled that is (100, 50), which added to the
  // position gives (300, 150).
  EXPECT_TRUE(mapped(node, Vec2(100.0f, 50.0f)).fuzzyEquals(Vec2(300.0f, 150.0f), 1e-4f));

  // The scale of 2 is still in force. The middle of the right edge is 50 from the anchor, so 100
  // after scaling, and the turn points that straight down: y = 100 - 100 = 0.
  node->setRotation(90.0f);
  // Clockwise: the right edge of the node now points down.
  EXPECT_TRUE(mapped(node, Vec2(100.0f, 25.0f)).fuzzyEquals(Vec2(200.0f, 0.0f), 1e-3f));
  EXPECT_TRUE(mapped(node, Vec2(50.0f, 25.0f)).fuzzyEquals(Vec2(200.0f, 100.0f), 1e-3f));
}

TEST_F(NodeTransformTest, RotationTurnsClockwiseAndRotationSkewsTurnOneAxisEach) {
  Node* node = Node::create();
  node->setRotation(30.0f);
  // Elements 0 and 1 are where the x axis goes, elements 4 and 5 where the y axis goes. The minus
  // sign on element 1 is what makes a positive angle turn clockwise with y pointing up.
  const float* m = node->getNodeToParentTransform().m;
  EXPECT_NEAR(m[0], kCos30, 1e-5f);
  EXPECT_NEAR(m[1], -kSin30, 1e-5f);
  EXPECT_NEAR(m[4], kSin30, 1e-5f);
  EXPECT_NEAR(m[5], kCos30, 1e-5f);

  // Rotation skew X leans the node's vertical axis alone (a horizontal
  // rotational skew); rotation skew Y turns its horizontal axis alone.
  Node* skewedX = Node::create();
  skewedX->setRotationSkewX(30.0f);
  EXPECT_TRUE(mapped(skewedX, Vec2(1.0f, 0.0f)).fuzzyEquals(Vec2(1.0f, 0.0f), 1e-5f));
  // The vertical axis tips to the right, to (0.5, 0.866), while the horizontal one stays put.
  EXPECT_TRUE(mapped(skewedX, Vec2(0.0f, 1.0f)).fuzzyEquals(Vec2(kSin30, kCos30), 1e-5f));

  Node* skewedY = Node::create();
  skewedY->setRotationSkewY(30.0f);
  EXPECT_TRUE(mapped(skewedY, Vec2(1.0f, 0.0f)).fuzzyEquals(Vec2(kCos30, -kSin30), 1e-5f));
  EXPECT_TRUE(mapped(skewedY, Vec2(0.0f, 1.0f)).fuzzyEquals(Vec2(0.0f, 1.0f), 1e-5f));
}

TEST_F(NodeTransformTest, SetRotationComparesWithRotationSkewXOnly) {
  Node* node = Node::create();
  node->setRotationSkewX(30.0f);
  node->setRotationSkewY(10.0f);
  // The X angle is already 30, so the call returns without touching Y, which keeps its 10.
  // getRotation likewise answers the X angle alone.
  node->setRotation(30.0f);
  EXPECT_EQ(node->getRotationSkewY(), 10.0f);
  EXPECT_EQ(node->getRotation(), 30.0f);
}

TEST_F(NodeTransformTest, SkewShearsTheAxes) {
  Node* node = Node::create();
  node->setSkewX(45.0f);
  // The tangent of 45 degrees is 1, so a point one unit up moves one unit to the right.
  EXPECT_TRUE(mapped(node, Vec2(0.0f, 1.0f)).fuzzyEquals(Vec2(1.0f, 1.0f), 1e-5f));
  EXPECT_TRUE(mapped(node, Vec2(1.0f, 0.0f)).fuzzyEquals(Vec2(1.0f, 0.0f), 1e-5f));
  // Taken back first, so that the next check sees the vertical shear alone.
  node->setSkewX(0.0f);
  node->setSkewY(45.0f);
  EXPECT_TRUE(mapped(node, Vec2(1.0f, 0.0f)).fuzzyEquals(Vec2(1.0f, 1.0f), 1e-5f));
}

TEST_F(NodeTransformTest, RotationQuaternionAndAnglesStayInStep) {
  Node* node = Node::create();
  node->setRotation3D(Vec3(0.0f, 0.0f, 30.0f));
  // A quaternion stores half the angle, so 30 degrees appear as the sine and cosine of 15, about
  // -0.259 in z and 0.966 in w.
  const Quaternion quat = node->getRotationQuat();
  // A clockwise turn on the screen is a negative turn about Z.
  EXPECT_NEAR(quat.z, -std::sin(15.0f * 3.14159265f / 180.0f), 1e-5f);
  EXPECT_NEAR(quat.w, std::cos(15.0f * 3.14159265f / 180.0f), 1e-5f);

  Node* other = Node::create();
  // Setting the quaternion has to write the angles back as well, or the getters would go on
  // answering the old rotation.
  other->setRotationQuat(quat);
  EXPECT_NEAR(other->getRotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(other->getRotationSkewY(), 30.0f, 1e-3f);
  expectMatrixNear(other->getNodeToParentTransform(), node->getNodeToParentTransform());

  // Replaces all three angles, including the 30 about z from above. With two axes in play, the way
  // back from the quaternion has to separate them again.
  other->setRotation3D(Vec3(20.0f, 40.0f, 0.0f));
  Node* back = Node::create();
  back->setRotationQuat(other->getRotationQuat());
  EXPECT_NEAR(back->getRotation3D().x, 20.0f, 1e-3f);
  EXPECT_NEAR(back->getRotation3D().y, 40.0f, 1e-3f);
  EXPECT_NEAR(back->getRotation3D().z, 0.0f, 1e-3f);
}

TEST_F(NodeTransformTest, GettersAnswerTheStoredValues) {
  Node* node = Node::create();
  node->setScale(2.0f, 3.0f);
  // With unequal factors getScale answers the x factor, and the form with two arguments leaves z
  // at 1.
  EXPECT_EQ(node->getScale(), 2.0f);
  EXPECT_EQ(node->getScaleZ(), 1.0f);
  node->setPosition3D(Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(node->getPosition3D().z, 3.0f);
  // Only x changes; the y of 2 set through the 3D form stays.
  node->setPositionX(7.0f);
  EXPECT_EQ(node->getPosition(), Vec2(7.0f, 2.0f));
  float x = 0.0f, y = 0.0f;
  node->getPosition(&x, &y);
  EXPECT_EQ(x, 7.0f);
  EXPECT_EQ(y, 2.0f);
}

// A setter given the stored value marks nothing dirty; a new value does. The
// flags are seen through the next visit of a node visited once already.
struct SetterCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and consist of
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Has to repeat a value that the test body sets before its first visit. When a number changes
  // there, it must change here too.
  std::function<void(Node*)> sameValue;
  // Runs on the same node after sameValue, so it must differ from the setup in at least one
  // component.
  std::function<void(Node*)> newValue;
};

class NodeDirtyFlagsTest : public SceneGraphTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(NodeDirtyFlagsTest, OnlyAChangeMarksTheTransform) {
  auto* node = probe("node");
  node->setPosition(5.0f, 6.0f);
  node->setScale(2.0f);
  node->setRotation(10.0f);
  node->setSkewX(3.0f);
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setContentSize(Size(10.0f, 10.0f));
  node->setPositionZ(1.0f);
  // The setters above have all marked the node. This visit uses those marks up, so whatever the
  // next one reports comes from the case under test.
  visit(node);

  GetParam().sameValue(node);
  visit(node);
  EXPECT_EQ(node->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);

  GetParam().newValue(node);
  visit(node);
  EXPECT_NE(node->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);
}

// Some entries rely on links between setters. setRotation(10) sets both skew angles and the z
// angle, so 10 is also the unchanged value for RotationSkew and Rotation3D. The setup gives 3 to
// the x skew only, which makes 3 a new value for the y skew. The anchor is not ignored by default,
// so false is the unchanged value there.
const SetterCase kSetterCases[] = {
    {"Position", [](Node* n) { n->setPosition(Vec2(5.0f, 6.0f)); }, [](Node* n) { n->setPositionY(7.0f); }},
    {"PositionZ", [](Node* n) { n->setPositionZ(1.0f); }, [](Node* n) { n->setPositionZ(2.0f); }},
    {"Scale", [](Node* n) { n->setScale(2.0f); }, [](Node* n) { n->setScaleZ(3.0f); }},
    {"ScaleXY", [](Node* n) { n->setScale(2.0f, 2.0f); }, [](Node* n) { n->setScaleX(3.0f); }},
    {"Rotation", [](Node* n) { n->setRotation(10.0f); }, [](Node* n) { n->setRotation(11.0f); }},
    {"RotationSkew", [](Node* n) { n->setRotationSkewY(10.0f); },
     [](Node* n) { n->setRotationSkewY(12.0f); }},
    {"Rotation3D", [](Node* n) { n->setRotation3D(Vec3(0.0f, 0.0f, 10.0f)); },
     [](Node* n) { n->setRotation3D(Vec3(1.0f, 0.0f, 10.0f)); }},
    {"Skew", [](Node* n) { n->setSkewX(3.0f); }, [](Node* n) { n->setSkewY(3.0f); }},
    {"Anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.5f, 0.5f)); },
     [](Node* n) { n->setAnchorPoint(Vec2(0.0f, 0.5f)); }},
    {"ContentSize", [](Node* n) { n->setContentSize(Size(10.0f, 10.0f)); },
     [](Node* n) { n->setContentSize(Size(10.0f, 11.0f)); }},
    {"IgnoreAnchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(false); },
     [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
};

// The last argument puts the case name in place of a running index, so a failure reads as Position
// or Scale and not as a number.
INSTANTIATE_TEST_SUITE_P(Setters, NodeDirtyFlagsTest, ::testing::ValuesIn(kSetterCases),
                         [](const ::testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

TEST_F(NodeTransformTest, HidingSetsNoFlagButShowingDoes) {
  auto* node = probe("node");
  visit(node);
  node->setVisible(false);
  node->setVisible(false);
  // Visits pass over a hidden node, so its stored model-view transform may be out of date by the
  // time it shows again; marking it forces a fresh one. The visit after that finds the flag used
  // up.
  node->setVisible(true);
  visit(node);
  EXPECT_NE(node->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);
  visit(node);
  EXPECT_EQ(node->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);
}

TEST_F(NodeTransformTest, RotationQuaternionAlwaysMarksTheTransform) {
  auto* node = probe("node");
  visit(node);
  // The very same rotation is written back. Unlike the setters in the table, this one does not
  // compare first and marks the node anyway.
  node->setRotationQuat(node->getRotationQuat());
  visit(node);
  EXPECT_NE(node->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);
}

TEST_F(NodeTransformTest, ParentToNodeIsTheInverseOfASetTransform) {
  Node* node = Node::create();
  Mat4 set;
  Mat4::createTranslation(3.0f, 4.0f, 5.0f, &set);
  // The scale applies before the translation, so x maps to 2x + 3. The inverse is 0.5x - 1.5, the
  // two numbers checked below.
  set.scale(2.0f);
  node->getParentToNodeTransform();  // a cached inverse that must be replaced
  node->setNodeToParentTransform(set);
  expectMatrixNear(node->getNodeToParentTransform(), set);
  expectMatrixNear(node->getParentToNodeTransform(), set.getInversed());
  const engine::AffineTransform affine = node->getParentToNodeAffineTransform();
  EXPECT_NEAR(affine.a, 0.5f, 1e-6f);
  EXPECT_NEAR(affine.tx, -1.5f, 1e-6f);
}

TEST_F(NodeTransformTest, AdditionalTransformIsAppliedFirstAndRemovable) {
  Node* node = Node::create();
  node->setPosition(10.0f, 0.0f);
  Mat4 plain = node->getNodeToParentTransform();

  Mat4 scale;
  Mat4::createScale(2.0f, 2.0f, 1.0f, &scale);
  // The point 1 is scaled to 2 and then moved by 10, giving 12. Applied in the other order the
  // result would be (1 + 10) × 2 = 22.
  node->setAdditionalTransform(&scale);
  // The additional transform acts on the point before the node's own.
  EXPECT_TRUE(mapped(node, Vec2(1.0f, 0.0f)).fuzzyEquals(Vec2(12.0f, 0.0f), 1e-5f));

  node->setAdditionalTransform(nullptr);
  expectMatrixNear(node->getNodeToParentTransform(), plain);

  // A transform set in between is the one restored.
  node->setAdditionalTransform(engine::AffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 5.0f));
  Mat4 set;
  Mat4::createTranslation(-3.0f, 0.0f, 0.0f, &set);
  node->setNodeToParentTransform(set);
  // Removal must bring back x = -3 from the transform just set. Restoring a copy saved when the
  // additional transform was installed would give 10.
  node->setAdditionalTransform(nullptr);
  expectMatrixNear(node->getNodeToParentTransform(), set);
}

TEST_F(NodeTransformTest, TransformsThroughAncestorsAndWorld) {
  Node* root = Node::create();
  Node* parent = Node::create();
  Node* child = Node::create();
  root->addChild(parent);
  parent->addChild(child);
  root->setPosition(100.0f, 0.0f);
  parent->setScale(2.0f);
  child->setPosition(5.0f, 5.0f);

  expectMatrixNear(child->getNodeToParentTransform(parent), child->getNodeToParentTransform());
  // From the inside out: (1, 0) moves to (6, 5) in the parent, doubles to (12, 10), and the root
  // adds 100 to x.
  EXPECT_TRUE(child->convertToWorldSpace(Vec2(1.0f, 0.0f)).fuzzyEquals(Vec2(112.0f, 10.0f), 1e-4f));
  EXPECT_TRUE(child->convertToNodeSpace(Vec2(112.0f, 10.0f)).fuzzyEquals(Vec2(1.0f, 0.0f), 1e-4f));
  const engine::AffineTransform toWorld = child->getNodeToWorldAffineTransform();
  // The child's origin goes the same way: 5 × 2 + 100 = 110. The factor of 2 comes from the parent
  // and turns into 0.5 on the way back.
  EXPECT_NEAR(toWorld.tx, 110.0f, 1e-4f);
  EXPECT_NEAR(toWorld.a, 2.0f, 1e-6f);
  const engine::AffineTransform toNode = child->getWorldToNodeAffineTransform();
  EXPECT_NEAR(toNode.a, 0.5f, 1e-6f);
  expectMatrixNear(child->getWorldToNodeTransform(), child->getNodeToWorldTransform().getInversed());

  child->setContentSize(Size(10.0f, 10.0f));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  // These forms measure from the anchor, which sits on the child's position whatever its size, so
  // the origin still lands on (110, 10).
  EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2(0.0f, 0.0f)).fuzzyEquals(Vec2(110.0f, 10.0f), 1e-4f));
  EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(110.0f, 10.0f)).fuzzyEquals(Vec2(0.0f, 0.0f), 1e-4f));
}

TEST_F(NodeTransformTest, TouchesAndWindowPointsConvertThroughTheWindow) {
  Node* node = Node::create();
  node->setPosition(100.0f, 100.0f);
  node->setContentSize(Size(20.0f, 20.0f));
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  engine::Touch touch;
  touch.setTouchInfo(0, 150.0f, 650.0f);  // window coordinates: origin at the top left
  // The touch is at (150, 150) in the world, which puts window y 650 in a height of 800. The
  // node's lower left corner is at 100 - 10 = 90, so the touch is 60 from it and 50 from the
  // anchor.
  EXPECT_TRUE(node->convertTouchToNodeSpace(&touch).fuzzyEquals(Vec2(60.0f, 60.0f), 1e-2f));
  EXPECT_TRUE(node->convertTouchToNodeSpaceAR(&touch).fuzzyEquals(Vec2(50.0f, 50.0f), 1e-2f));
  EXPECT_TRUE(node->convertToWindowSpace(Vec2(60.0f, 60.0f)).fuzzyEquals(Vec2(150.0f, 650.0f), 1e-2f));
}

TEST_F(NodeTransformTest, BoundingBoxIsTheBoxAroundTheMappedContent) {
  Node* node = Node::create();
  node->setContentSize(Size(100.0f, 50.0f));
  node->setPosition(10.0f, 20.0f);
  node->setScale(2.0f);
  // The anchor is at the lower left corner by default, so the box starts at the position and only
  // its size doubles.
  EXPECT_TRUE(node->getBoundingBox().equals(engine::Rect(10.0f, 20.0f, 200.0f, 100.0f)));
  node->setRotation(90.0f);
  // The quarter turn swaps the sides. What was the width now hangs down from the position, so the
  // box reaches from y = 20 to y = -180.
  const engine::Rect turned = node->getBoundingBox();
  EXPECT_NEAR(turned.size.width, 100.0f, 1e-3f);
  EXPECT_NEAR(turned.size.height, 200.0f, 1e-3f);
  EXPECT_NEAR(turned.origin.y, 20.0f - 200.0f, 1e-3f);
}

}  // namespace
}  // namespace scenetest
