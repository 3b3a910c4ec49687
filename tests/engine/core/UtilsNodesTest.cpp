#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Utils.h"

namespace engine {
namespace {

// A small tree: root with children a (tag 1) and b (tag 2); a has a child "target"
// (tag 5) and b has a child "target" (tag 5) with a grandchild "deep".
class UtilsNodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Node::create();
    root->retain();
    a = add(root, "a", 1);
    b = add(root, "b", 2);
    aTarget = add(a, "target", 5);
    bTarget = add(b, "target", 5);
    deep = add(bTarget, "deep", 7);
  }
  void TearDown() override { root->release(); }

  static Node* add(Node* parent, const std::string& name, int tag) {
    Node* node = Node::create();
    node->setName(name);
    node->setTag(tag);
    parent->addChild(node);
    return node;
  }

  Node* root = nullptr;
  Node* a = nullptr;
  Node* b = nullptr;
  Node* aTarget = nullptr;
  Node* bTarget = nullptr;
  Node* deep = nullptr;
};

TEST_F(UtilsNodesTest, FindChildPrefersDirectChildrenThenEarlierSubtrees) {
  EXPECT_EQ(utils::findChild(root, "target"), aTarget);
  EXPECT_EQ(utils::findChild(root, "deep"), deep);
  EXPECT_EQ(utils::findChild(root, "b"), b);
  Node* directTarget = add(root, "target", 9);
  EXPECT_EQ(utils::findChild(root, "target"), directTarget) << "a direct child wins over deeper nodes";
  EXPECT_EQ(utils::findChild(root, "missing"), nullptr);
  EXPECT_EQ(utils::findChild(root, ""), nullptr);
  EXPECT_EQ(utils::findChild(static_cast<Node*>(nullptr), "a"), nullptr);

  EXPECT_EQ(utils::findChild(root, 5), aTarget);
  EXPECT_EQ(utils::findChild(root, 7), deep);
  EXPECT_EQ(utils::findChild(root, -1), nullptr);
  EXPECT_EQ(utils::findChild(static_cast<Node*>(nullptr), 5), nullptr);
}

TEST_F(UtilsNodesTest, FindChildrenByPattern) {
  EXPECT_EQ(utils::findChildren(*root, "//target"), (std::vector<Node*>{aTarget, bTarget}));
  EXPECT_EQ(utils::findChildren(*root, "[ab]"), (std::vector<Node*>{a, b}));
  EXPECT_EQ(utils::findChildren(*root, "b/target/deep"), (std::vector<Node*>{deep}));
  EXPECT_TRUE(utils::findChildren(*root, "nothing").empty());
}

TEST_F(UtilsNodesTest, CascadeBoundingBoxOfVisibleSizedNodes) {
  // Nothing has a size yet.
  EXPECT_TRUE(utils::getCascadeBoundingBox(root).equals(Rect::ZERO));

  a->setContentSize(Size(10, 10));
  EXPECT_TRUE(utils::getCascadeBoundingBox(root).equals(Rect(0, 0, 10, 10)));

  deep->setContentSize(Size(4, 6));
  deep->setPosition(20, 30);
  Rect box = utils::getCascadeBoundingBox(root);
  EXPECT_TRUE(box.equals(Rect(0, 0, 24, 36)))
      << box.origin.x << "," << box.origin.y << " " << box.size.width << "x" << box.size.height;

  // An invisible node hides its whole subtree, whatever its children say.
  b->setVisible(false);
  EXPECT_TRUE(utils::getCascadeBoundingBox(root).equals(Rect(0, 0, 10, 10)));
  // The node's own visibility is not consulted.
  a->setVisible(false);
  EXPECT_TRUE(utils::getCascadeBoundingBox(a).equals(Rect(0, 0, 10, 10)));
}

}  // namespace
}  // namespace engine
