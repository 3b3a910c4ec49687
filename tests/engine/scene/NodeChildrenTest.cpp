/*
 * Checks how a node keeps its children: their order, the ways to add, find and remove them, and
 * the search by name pattern. The tests build small trees with a helper that names each node, then
 * compare lists of names or tags, so a wrong order shows as a readable difference. Nodes come from
 * the autorelease pool and gain a further reference from their parent, which the reference counts
 * in the tests rely on. The pattern tests share one fixed tree, in which tags tell nodes of the
 * same name apart.
 */
#include "SceneGraphFixture.h"
#include "engine/base/Scheduler.h"

namespace scenetest {
namespace {

using engine::Node;

class NodeChildrenTest : public SceneGraphTest {
 protected:
  // Without a parent the node is held by the autorelease pool alone, which is enough for the
  // length of a test.
  Node* named(const std::string& name, Node* parent = nullptr) {
    Node* node = Node::create();
    node->setName(name);
    if (parent != nullptr) parent->addChild(node);
    return node;
  }

  static std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> result;
    for (const Node* node : nodes) result.push_back(node->getName());
    return result;
  }

  // Sorts on the spot, so that no frame has to be drawn first. The children stay sorted
  // afterwards, and later reads by index see the new order.
  static std::vector<std::string> sortedNames(Node* parent) {
    parent->sortAllChildren();
    return names(parent->getChildren());
  }
};

TEST_F(NodeChildrenTest, EqualZOrdersKeepTheOrderOfArrival) {
  Node* parent = Node::create();
  Node* a = named("a", parent);
  named("b", parent);
  named("c", parent);
  EXPECT_EQ(sortedNames(parent), (std::vector<std::string>{"a", "b", "c"}));

  // Reordering to the same z-order is a new arrival: it goes behind its equals.
  parent->reorderChild(a, 0);
  EXPECT_EQ(sortedNames(parent), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(NodeChildrenTest, LowerZOrdersSortFirstWhateverTheOrderOfAdding) {
  Node* parent = Node::create();
  // Zero appears twice, with other values between, to show that equal z-orders end up side by
  // side.
  for (int z : {0, 2, -1, 0, -5}) {
    Node* child = Node::create();
    child->setName("z" + std::to_string(z));
    parent->addChild(child, z);
  }
  EXPECT_EQ(sortedNames(parent), (std::vector<std::string>{"z-5", "z-1", "z0", "z0", "z2"}));
  // Negative z-orders sort below zero in the 64-bit key too.
  EXPECT_LT(parent->getChildren()[0]->getSortKey(), parent->getChildren()[2]->getSortKey());
}

TEST_F(NodeChildrenTest, SetLocalZOrderReordersOnlyOnAChange) {
  Node* parent = Node::create();
  Node* a = named("a", parent);
  Node* b = named("b", parent);
  named("c", parent);
  a->setLocalZOrder(0);  // its current z-order: no new arrival
  EXPECT_EQ(sortedNames(parent), (std::vector<std::string>{"a", "b", "c"}));

  // b moves behind c, then a arrives at the same z-order after b. That gives c at 0, b at 1 and a
  // at 1, although a was added first.
  b->setLocalZOrder(1);
  a->setLocalZOrder(1);  // behind b, which has z-order 1 already
  EXPECT_EQ(sortedNames(parent), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(a->getLocalZOrder(), 1);
}

TEST_F(NodeChildrenTest, AddFormsSetTagNameAndZOrder) {
  Node* parent = Node::create();
  Node* own = Node::create();
  own->setLocalZOrder(3);
  own->setName("own");
  // This form passes neither z-order nor name, so the child keeps the ones it already has.
  parent->addChild(own);
  EXPECT_EQ(own->getLocalZOrder(), 3);
  EXPECT_EQ(own->getName(), "own");
  EXPECT_EQ(own->getParent(), parent);

  Node* tagged = Node::create();
  tagged->setName("keeps");
  // The form with a tag leaves the name alone, and the form with a name further down leaves the
  // tag alone.
  parent->addChild(tagged, -2, 42);
  EXPECT_EQ(tagged->getTag(), 42);
  EXPECT_EQ(tagged->getName(), "keeps");
  EXPECT_EQ(tagged->getLocalZOrder(), -2);

  Node* renamed = Node::create();
  renamed->setTag(9);
  parent->addChild(renamed, 1, "renamed");
  EXPECT_EQ(renamed->getName(), "renamed");
  EXPECT_EQ(renamed->getTag(), 9);

  EXPECT_EQ(parent->getChildByTag(42), tagged);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  EXPECT_EQ(parent->getChildByName("renamed"), renamed);
  EXPECT_EQ(parent->getChildByName("missing"), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 3u);
  EXPECT_EQ(tagged->getReferenceCount(), 2u);  // the pool and the parent
}

TEST_F(NodeChildrenTest, RemovingSomethingThatIsNotAChildChangesNothing) {
  Node* parent = Node::create();
  named("a", parent);
  Node* stranger = Node::create();
  // Each of the four calls misses in its own way: a node with no parent, an unknown tag, an
  // unknown name, and a node asked to leave a parent it doesn't have.
  parent->removeChild(stranger);
  parent->removeChildByTag(5);
  parent->removeChildByName("b");
  stranger->removeFromParent();
  EXPECT_EQ(names(parent->getChildren()), std::vector<std::string>{"a"});
  // The one reference is the pool's. A removal that released the stranger without having found it
  // would bring this to 0.
  EXPECT_EQ(stranger->getReferenceCount(), 1u);
}

TEST_F(NodeChildrenTest, RemovalKeepsTheOrderOfTheOthersAndClearsTheParent) {
  Node* parent = Node::create();
  named("a", parent);
  Node* b = named("b", parent);
  named("c", parent);
  // Keeps b valid after the parent lets go, independently of the pool.
  b->retain();
  parent->removeChildByName("b");
  EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(b->getParent(), nullptr);
  // The pool's reference and the one taken above; the parent's is gone.
  EXPECT_EQ(b->getReferenceCount(), 2u);
  b->release();

  parent->getChildren()[0]->removeFromParent();
  EXPECT_EQ(names(parent->getChildren()), std::vector<std::string>{"c"});
  parent->removeAllChildren();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeChildrenTest, CleanupOnRemovalIsOptional) {
  Node* parent = Node::create();
  Node* kept = named("kept", parent);
  Node* cleaned = named("cleaned", parent);
  engine::Scheduler* scheduler = director->getScheduler();
  kept->schedule([](float) {}, "tick");
  // Both nodes use the same key. The scheduler tells the callbacks apart by their target, so
  // cleaning one node must not stop the other.
  cleaned->schedule([](float) {}, "tick");
  parent->removeChild(cleaned, true);
  EXPECT_FALSE(scheduler->isScheduled("tick", cleaned));
  // Without cleanup the node leaves its parent but its callbacks stay scheduled, which suits a
  // node that is to be added again.
  parent->removeAllChildrenWithCleanup(false);
  EXPECT_TRUE(scheduler->isScheduled("tick", kept));
  // The removal left this callback in place, so the test takes it out itself.
  kept->unscheduleAllCallbacks();
}

TEST_F(NodeChildrenTest, GetSceneFindsTheSceneAtTheRoot) {
  engine::Scene* scene = engine::Scene::create();
  Node* layer = named("layer", scene);
  Node* leaf = named("leaf", layer);
  EXPECT_EQ(leaf->getScene(), scene);
  EXPECT_EQ(scene->getScene(), nullptr);  // a scene has no parent
  Node* loose = named("loose");
  named("child", loose);
  // The root of this tree is a plain node, so the climb ends without a scene and the answer is
  // null.
  EXPECT_EQ(loose->getChildren()[0]->getScene(), nullptr);
}

// ---- Name patterns ----

class EnumerateChildrenTest : public NodeChildrenTest {
 protected:
  // root: a, ab, a(with star), hud(score, star), enemy1, enemy2(star(star))
  void SetUp() override {
    NodeChildrenTest::SetUp();
    root = named("root");
    // The two nodes named a, and all those named star, carry tags, because their names alone would
    // not show which one was found.
    named("a", root)->setTag(1);
    named("ab", root);
    Node* secondA = named("a", root);
    secondA->setTag(2);
    named("star", secondA)->setTag(10);
    Node* hud = named("hud", root);
    named("score", hud);
    named("star", hud)->setTag(11);
    named("enemy1", root);
    Node* enemy2 = named("enemy2", root);
    Node* star = named("star", enemy2);
    star->setTag(12);
    named("star", star)->setTag(13);
  }

  // The tags (or names, for untagged nodes) the callback sees, stopping at stopAt.
  std::vector<std::string> seen(Node* from, const std::string& pattern, int stopAt = 0) {
    std::vector<std::string> result;
    // Returning true ends the search. With stopAt 0 it runs to the end; with 2 it stops right
    // after the second node has been recorded.
    from->enumerateChildren(pattern, [&](Node* node) {
      // A node without a tag has a negative one, and its name is recorded instead.
      result.push_back(node->getTag() >= 0 ? std::to_string(node->getTag()) : node->getName());
      return stopAt != 0 && static_cast<int>(result.size()) == stopAt;
    });
    return result;
  }

  Node* root = nullptr;
};

TEST_F(EnumerateChildrenTest, PatternsMatchWholeNamesOfDirectChildren) {
  struct Case {
    const char* pattern;
    int stopAt;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a", 0, {"1", "2"}},                  // both named a, not ab
      {"a", 1, {"1"}},                       // true from the callback ends the search
      {"enemy.*", 0, {"enemy1", "enemy2"}},  // a regular expression over the whole name
      {"a.", 0, {"ab"}},
      {"[ah].*", 0, {"1", "ab", "2", "hud"}},
      {"hud/score", 0, {"score"}},  // the children named score of the children named hud
      {".*/star", 0, {"10", "11", "12"}},
      {"star", 0, {}},  // not a direct child
      {"//star", 0, {"10", "11", "12", "13"}},
      {"//star", 2, {"10", "11"}},
      {"//enemy2/star", 0, {"12"}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(seen(root, test.pattern, test.stopAt), test.expected) << test.pattern;
  }
}

TEST_F(EnumerateChildrenTest, RecursiveSearchTriesTheChildrenBeforeTheirDescendants) {
  Node* top = named("top");
  Node* first = named("x", top);
  first->setTag(1);
  // This node sits inside the first x but has the highest tag. Going down into the first x before
  // looking at its sibling would give 1, 3, 2.
  named("x", first)->setTag(3);
  named("x", top)->setTag(2);
  EXPECT_EQ(seen(top, "//x"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EnumerateChildrenTest, ParentSuffixSearchesFromTheParent) {
  Node* hud = root->getChildByName("hud");
  // hud has no child named enemy1, but its parent does, so the match shows where the search began.
  EXPECT_EQ(seen(hud, "enemy1/.."), std::vector<std::string>{"enemy1"});
  // All four stars are found, not just the 11 under hud, since the recursive search also starts at
  // the root.
  EXPECT_EQ(seen(hud, "//star/.."), (std::vector<std::string>{"10", "11", "12", "13"}));
  // The root does have children named a, so an empty result shows that the search doesn't fall
  // back to the node itself.
  EXPECT_TRUE(seen(root, "a/..").empty());  // no parent: nothing
  // Too short to carry the suffix: searched as it is.
  EXPECT_TRUE(seen(hud, "/..").empty());
}

}  // namespace
}  // namespace scenetest
