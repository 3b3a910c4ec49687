/*
 * Checks how a ProtectedNode keeps its ordinary and protected children in separate lists, yet
 * includes both when it draws, enters, exits and passes on camera masks. Where order matters the
 * nodes are probes, which append their names to the fixture's one trace, and the test compares
 * that trace with the expected sequence. The other tests use plain nodes and read their state
 * directly. The trace keeps growing until it is cleared, so a test with a second phase clears it
 * before the calls it wants to see.
 */
#include "SceneGraphFixture.h"
#include "engine/2d/ProtectedNode.h"

namespace scenetest {
namespace {

using engine::Node;
using engine::ProtectedNode;

using ProtectedProbe = Probe<ProtectedNode>;

class ProtectedNodeTest : public SceneGraphTest {};

TEST_F(ProtectedNodeTest, DrawOrderInterleavesTheTwoListsAroundTheNode) {
  auto* widget = probe<ProtectedProbe>("widget");
  widget->addChild(probe("child0"), 0);
  widget->addProtectedChild(probe("protected0"), 0);
  widget->addChild(probe("child-1"), -1);
  widget->addProtectedChild(probe("protected-1"), -1);
  widget->addProtectedChild(probe("protected1"), 1);
  visit(widget);
  // Negative orders of both lists come before the node and the rest after it, with the ordinary
  // list outermost on both sides. Orders are compared only within a list: protected1 with order 1
  // still draws before child0 with order 0.
  EXPECT_EQ(trace, (Trace{"child-1", "protected-1", "widget", "protected0", "protected1", "child0"}));

  // Without children the node still draws, in the same place.
  trace.clear();
  auto* bare = probe<ProtectedProbe>("bare");
  visit(bare);
  EXPECT_EQ(trace, Trace{"bare"});
}

TEST_F(ProtectedNodeTest, ProtectedChildrenStayOutOfTheOrdinaryOperations) {
  ProtectedNode* widget = ProtectedNode::create();
  Node* decoration = Node::create();
  widget->addProtectedChild(decoration, 0, 5);
  widget->addChild(Node::create());
  EXPECT_EQ(widget->getChildrenCount(), 1u);
  EXPECT_EQ(widget->getChildByTag(5), nullptr);
  widget->removeAllChildren();
  EXPECT_EQ(widget->getChildrenCount(), 0u);
  // Removing all children empties only the ordinary list; the protected child keeps its place and
  // its parent.
  EXPECT_EQ(widget->getProtectedChildByTag(5), decoration);
  EXPECT_EQ(decoration->getParent(), widget);

  widget->removeProtectedChildByTag(5);
  EXPECT_EQ(widget->getProtectedChildByTag(5), nullptr);
  // The node can still be read after its removal because the autorelease pool holds it until the
  // test is torn down.
  EXPECT_EQ(decoration->getParent(), nullptr);
  widget->removeProtectedChild(Node::create());  // not in the list: ignored
}

TEST_F(ProtectedNodeTest, ProtectedChildrenTakeTheNodesGlobalZOrder) {
  ProtectedNode* widget = ProtectedNode::create();
  widget->setGlobalZOrder(5.0f);
  Node* decoration = Node::create();
  Node* ordinary = Node::create();
  ordinary->setGlobalZOrder(2.0f);
  widget->addProtectedChild(decoration);
  widget->addChild(ordinary);
  // The protected child took the 5 when it was added, although the widget's order had been set
  // earlier. Later changes are passed on by the setter, while the ordinary child keeps its own 2.
  EXPECT_EQ(decoration->getGlobalZOrder(), 5.0f);
  EXPECT_EQ(ordinary->getGlobalZOrder(), 2.0f);
  widget->setGlobalZOrder(7.0f);
  EXPECT_EQ(decoration->getGlobalZOrder(), 7.0f);
  EXPECT_EQ(ordinary->getGlobalZOrder(), 2.0f);
}

TEST_F(ProtectedNodeTest, ProtectedChildrenFollowOpacityAndColourWithoutCascade) {
  ProtectedNode* widget = ProtectedNode::create();
  Node* decoration = Node::create();
  Node* ordinary = Node::create();
  widget->addProtectedChild(decoration);
  widget->addChild(ordinary);
  widget->setOpacity(128);
  widget->setColor(engine::Color3B(128, 0, 255));
  // Cascading has not been switched on here, so only the protected child follows the widget.
  EXPECT_EQ(decoration->getDisplayedOpacity(), 128);
  EXPECT_EQ(decoration->getDisplayedColor(), engine::Color3B(128, 0, 255));
  EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);

  widget->setCascadeOpacityEnabled(true);
  EXPECT_EQ(ordinary->getDisplayedOpacity(), 128);
  // Switching the cascade off resets the displayed opacity of both lists to 255, even though the
  // widget's own opacity is still 128.
  widget->setCascadeOpacityEnabled(false);
  EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);
  EXPECT_EQ(decoration->getDisplayedOpacity(), 255);  // told 255 like every child
  widget->setCascadeColorEnabled(true);
  widget->setCascadeColorEnabled(false);
  EXPECT_EQ(decoration->getDisplayedColor(), engine::Color3B::WHITE);
}

TEST_F(ProtectedNodeTest, CameraMaskReachesGrandchildrenThroughBothLists) {
  ProtectedNode* widget = ProtectedNode::create();
  ProtectedNode* inner = ProtectedNode::create();
  Node* deepProtected = Node::create();
  Node* deepOrdinary = Node::create();
  widget->addProtectedChild(inner);
  inner->addProtectedChild(deepProtected);
  inner->addChild(deepOrdinary);
  // The mask has to pass through inner, itself a protected child, and then down both of its lists.
  widget->setCameraMask(2, true);
  EXPECT_EQ(deepProtected->getCameraMask(), 2);
  EXPECT_EQ(deepOrdinary->getCameraMask(), 2);
  // Without the flag for children the new mask stays on the widget, so inner keeps the earlier 2.
  widget->setCameraMask(4, false);
  EXPECT_EQ(inner->getCameraMask(), 2);
}

TEST_F(ProtectedNodeTest, LifeCycleReachesProtectedChildrenAfterTheOrdinaryOnes) {
  auto* widget = probe<ProtectedProbe>("widget");
  auto* ordinary = probe("ordinary");
  auto* decoration = probe("decoration");
  // Recording is off by default, and the widget is left out so that its own calls do not appear
  // between those of its children.
  for (auto* node : {static_cast<ProbeNode*>(ordinary), decoration}) node->recordLifeCycle = true;
  widget->addChild(ordinary);
  widget->addProtectedChild(decoration);
  widget->onEnter();
  EXPECT_TRUE(decoration->isRunning());
  widget->onExit();
  EXPECT_EQ(trace, (Trace{"ordinary.enter", "ordinary.entered", "decoration.enter", "decoration.entered",
                          "ordinary.exit", "ordinary.exited", "decoration.exit", "decoration.exited"}));

  widget->onEnter();
  trace.clear();
  auto* late = probe("late");
  late->recordLifeCycle = true;
  // The widget is running, so a child added now is entered at once.
  widget->addProtectedChild(late);
  // Passing false skips the cleanup but not the exit: running children still exit, in list order,
  // so decoration goes before late.
  widget->removeAllProtectedChildrenWithCleanup(false);
  EXPECT_EQ(trace, (Trace{"late.enter", "late.entered", "decoration.exit", "decoration.exited", "late.exit",
                          "late.exited"}));
}

TEST_F(ProtectedNodeTest, ReorderingMovesAProtectedChildBehindItsEquals) {
  auto* widget = probe<ProtectedProbe>("widget");
  auto* first = probe("first");
  widget->addProtectedChild(first, 0);
  widget->addProtectedChild(probe("second"), 0);
  // The order number stays 0, but the call still moves first behind second, as if it had just been
  // added.
  widget->reorderProtectedChild(first, 0);
  visit(widget);
  EXPECT_EQ(trace, (Trace{"widget", "second", "first"}));
}

}  // namespace
}  // namespace scenetest
