/*
 * Checks what one visit of a node tree does: the drawing order, which nodes are left out, and the
 * transform and flags each node is drawn with. Probes append their name to the trace when drawn
 * and keep the last transform and flags they received. The later tests cover the cascades of
 * opacity, colour and camera mask, which take effect in the setters, so those tests read the
 * result without a visit.
 */
#include "SceneGraphFixture.h"

namespace scenetest {
namespace {

using engine::Color3B;
using engine::Mat4;
using engine::Node;
using engine::Size;
using engine::Vec2;

class NodeVisitTest : public SceneGraphTest {};

TEST_F(NodeVisitTest, NegativeZOrdersDrawBeforeTheParentAndTheRestAfter) {
  auto* parent = probe("parent");
  parent->addChild(probe("z1"), 1);
  parent->addChild(probe("z-1"), -1);
  parent->addChild(probe("z0"), 0);
  parent->addChild(probe("z-2"), -2);
  visit(parent);
  // The children were added out of order, so the visit has to sort them first. Zero counts with
  // the positive orders and is drawn after the parent.
  EXPECT_EQ(trace, (Trace{"z-2", "z-1", "parent", "z0", "z1"}));
}

TEST_F(NodeVisitTest, AnInvisibleParentHidesItsWholeSubtree) {
  auto* root = probe("root");
  auto* hidden = probe("hidden");
  root->addChild(hidden);
  hidden->addChild(probe("child"));
  // Only the middle node is hidden. Its child is visible itself but is never reached.
  hidden->setVisible(false);
  visit(root);
  EXPECT_EQ(trace, Trace{"root"});
}

TEST_F(NodeVisitTest, TheVisitingCameraDrawsOnlyNodesOfItsMask) {
  engine::Camera* camera = engine::Camera::create();
  auto* root = probe("root");
  auto* masked = probe("masked");
  auto* lonely = probe("lonely");
  root->addChild(masked);
  root->addChild(lonely);
  masked->addChild(probe("child"));
  // With false the mask stays on this node, so its child keeps the default mask of 1 and can still
  // be drawn.
  masked->setCameraMask(2, false);
  lonely->setCameraMask(4);

  engine::Camera::setVisitingCamera(camera);
  visit(root);
  // The visiting camera is shared state, not part of the node tree. If it stayed set, it would
  // filter the next visit too.
  engine::Camera::setVisitingCamera(nullptr);
  // The masked node draws nothing itself but its children are still visited.
  EXPECT_EQ(trace, (Trace{"root", "child"}));

  trace.clear();
  visit(root);  // no camera: everything is drawn
  EXPECT_EQ(trace, (Trace{"root", "masked", "child", "lonely"}));
}

TEST_F(NodeVisitTest, AMaskedNodeKeepsItsTransformAndDirtyStateForTheRightCamera) {
  engine::Camera* camera = engine::Camera::create();
  auto* root = probe("root");
  auto* masked = probe("masked");
  root->addChild(masked);
  masked->setCameraMask(2);
  masked->setPosition(5.0f, 0.0f);

  engine::Camera::setVisitingCamera(camera);
  visit(root);
  engine::Camera::setVisitingCamera(nullptr);
  // Element 12 is the x translation. The node was passed over, so its stored model-view transform
  // still lacks the 5.
  EXPECT_EQ(masked->getModelViewTransform().m[12], 0.0f);  // not yet computed

  visit(root);
  EXPECT_EQ(masked->lastTransform.m[12], 5.0f);
  // The pending change must survive the visit that skipped the node, or the right camera would
  // draw it at its old place.
  EXPECT_NE(masked->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);
}

TEST_F(NodeVisitTest, AChangeAboveReachesEveryDescendantInTheSameVisit) {
  auto* root = probe("root");
  auto* middle = probe("middle");
  auto* leaf = probe("leaf");
  root->addChild(middle);
  middle->addChild(leaf);
  leaf->setPosition(1.0f, 0.0f);
  visit(root);
  EXPECT_EQ(leaf->lastTransform.m[12], 1.0f);

  visit(root);  // nothing changed: no dirty bit reaches the leaf
  EXPECT_EQ(leaf->lastFlags & Node::FLAGS_DIRTY_MASK, 0u);

  // Only the root is marked, yet the leaf must be recomputed in this same visit: 100 + 1 = 101.
  root->setPosition(100.0f, 0.0f);
  visit(root);
  EXPECT_NE(leaf->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);
  EXPECT_EQ(leaf->lastTransform.m[12], 101.0f);
  EXPECT_EQ(middle->lastTransform.m[12], 100.0f);
}

TEST_F(NodeVisitTest, TheVisitLoadsEachNodesTransformOnTheModelViewStack) {
  struct StackReader : ProbeNode {
    using ProbeNode::ProbeNode;
    void draw(engine::Renderer* renderer, const Mat4& transform, uint32_t flags) override {
      ProbeNode::draw(renderer, transform, flags);
      // Copied during the draw call, because the visit takes the matrix off the stack again;
      // afterwards the top is back to the identity, compared with zero tolerance.
      top = engine::Director::getInstance()->getMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW);
    }
    Mat4 top;
  };
  auto* root = probe("root");
  auto* child = probe<StackReader>("child");
  root->addChild(child);
  root->setPosition(3.0f, 4.0f);
  child->setPosition(1.0f, 1.0f);
  visit(root);
  // The stack holds the product of both transforms: 3 + 1 = 4 and 4 + 1 = 5.
  EXPECT_EQ(child->top.m[12], 4.0f);
  EXPECT_EQ(child->top.m[13], 5.0f);
  expectMatrixNear(director->getMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW), Mat4::IDENTITY, 0.0f);
}

TEST_F(NodeVisitTest, NormalizedPositionFollowsTheParentsContentSize) {
  auto* parent = probe("parent");
  auto* child = probe("child");
  parent->addChild(child);
  parent->setContentSize(Size(200.0f, 100.0f));
  child->setPositionNormalized(Vec2(0.5f, 0.5f));
  visit(parent);
  // The fraction is turned into a position during the visit: 0.5 × 200 = 100 and 0.5 × 100 = 50. A
  // later size change therefore shows only after another visit.
  EXPECT_EQ(child->getPosition(), Vec2(100.0f, 50.0f));
  EXPECT_EQ(child->lastTransform.m[12], 100.0f);

  parent->setContentSize(Size(400.0f, 100.0f));
  visit(parent);
  EXPECT_EQ(child->getPosition(), Vec2(200.0f, 50.0f));

  // An explicit position switches the normalized one off.
  child->setPosition(1.0f, 1.0f);
  parent->setContentSize(Size(10.0f, 10.0f));
  visit(parent);
  // Were the fraction still in force, the new size would give (5, 5).
  EXPECT_EQ(child->getPosition(), Vec2(1.0f, 1.0f));
}

TEST_F(NodeVisitTest, DrawWithoutArgumentsUsesTheLastModelViewTransform) {
  auto* node = probe("node");
  node->setPosition(7.0f, 0.0f);
  visit(node);
  trace.clear();
  node->draw();
  // The visit stored this transform; draw() passes it on again, with exactly the transform-dirty
  // flag.
  EXPECT_EQ(node->lastTransform.m[12], 7.0f);
  EXPECT_EQ(node->lastFlags, Node::FLAGS_TRANSFORM_DIRTY);
}

// ---- Colour cascade ----

TEST_F(NodeVisitTest, OpacityCascadesOnlyWhileTheParentCascades) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(128);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);

  parent->setCascadeOpacityEnabled(true);
  // 128 × 128 / 255 is 64.25, cut to 64. Only the displayed value changes; the child's own opacity
  // stays 128, which is why switching the cascade off can restore it.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(child->getOpacity(), 128);

  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(parent->getDisplayedOpacity(), 128);
}

TEST_F(NodeVisitTest, OpacityCascadesThroughGenerationsAndToNewChildren) {
  Node* root = Node::create();
  Node* middle = Node::create();
  root->addChild(middle);
  root->setCascadeOpacityEnabled(true);
  middle->setCascadeOpacityEnabled(true);
  root->setOpacity(127);
  middle->setOpacity(255);

  Node* leaf = Node::create();
  leaf->setOpacity(255);
  middle->addChild(leaf);  // adding re-runs the cascade from the parent
  EXPECT_EQ(leaf->getDisplayedOpacity(), 127);
  // The change passes through the middle node, which has full opacity and cascades as well, so 51
  // reaches the leaf unchanged.
  root->setOpacity(51);
  EXPECT_EQ(middle->getDisplayedOpacity(), 51);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 51);
  leaf->setOpacity(100);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 20);  // 100 × 51 / 255
}

TEST_F(NodeVisitTest, ColourCascadesPerChannelAndTheParentKeepsItsDisplayedColour) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setColor(Color3B(255, 128, 0));
  parent->setColor(Color3B(128, 128, 128));
  parent->setCascadeColorEnabled(true);
  // Each channel is scaled separately: 255 × 128 / 255 = 128, 128 × 128 / 255 = 64, and 0 stays 0.
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 64, 0));
  EXPECT_EQ(child->getColor(), Color3B(255, 128, 0));

  parent->setCascadeColorEnabled(false);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 128, 0));
  EXPECT_EQ(parent->getDisplayedColor(), Color3B(128, 128, 128));
}

TEST_F(NodeVisitTest, DisplayedValuesAreRecomputedThroughTheUpdateColorHook) {
  struct Counting : Node {
    // Replaces the recomputation instead of extending it, so the test counts calls only. Each of
    // the three setters changes a value and must call the hook exactly once.
    void updateColor() override { ++updates; }
    int updates = 0;
  };
  auto* node = new Counting();
  node->autorelease();
  node->setOpacity(10);
  node->setColor(Color3B::RED);
  node->setCascadeOpacityEnabled(true);
  EXPECT_EQ(node->updates, 3);
}

TEST_F(NodeVisitTest, CameraMaskReachesChildrenWhenAsked) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setCameraMask(2, false);
  EXPECT_EQ(parent->getCameraMask(), 2);
  // The child still has the default mask, since false kept the change to the parent. Without that
  // argument the mask goes down through all generations.
  EXPECT_EQ(child->getCameraMask(), 1);
  parent->setCameraMask(4);
  EXPECT_EQ(grandchild->getCameraMask(), 4);
}

}  // namespace
}  // namespace scenetest
