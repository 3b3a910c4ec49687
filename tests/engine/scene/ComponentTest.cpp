/*
 * Checks when a node tells its components that they were added, entered, updated, exited or
 * removed, and who holds a reference to them. Recording components append their name and the call
 * to the fixture's trace, and the cases compare that trace with the expected sequence. Cases that
 * look at later steps clear the trace first, so that the entries from setting up do not count.
 */
#include "SceneGraphFixture.h"
#include "engine/2d/Component.h"
#include "engine/base/Scheduler.h"

namespace scenetest {
namespace {

using engine::Component;
using engine::Node;

// Writes every notification into the trace.
class RecordingComponent : public Component {
 public:
  // The trace is borrowed, so it must outlive the component, including any onRemove that comes
  // when a node is destroyed.
  RecordingComponent(const std::string& name, Trace* trace) : _trace(trace) { setName(name); }

  void update(float /*delta*/) override { note("update"); }
  void onEnter() override { note("onEnter"); }
  void onExit() override { note("onExit"); }
  void onAdd() override { note("onAdd"); }
  void onRemove() override { note("onRemove"); }

 private:
  // The name is read at the time of the call, so after a rename the following entries carry the
  // new name.
  void note(const char* what) { _trace->push_back(getName() + "." + what); }
  Trace* _trace;
};

class ComponentTest : public SceneGraphTest {
 protected:
  // The caller owns nothing. The autorelease pool keeps one reference, which is why the cases
  // expect a count of 1 for a free component and 2 for one that a node holds.
  RecordingComponent* component(const std::string& name) {
    auto* made = new RecordingComponent(name, &trace);
    made->autorelease();
    return made;
  }
};

TEST_F(ComponentTest, ASecondComponentOfTheSameNameIsRefused) {
  Node* node = Node::create();
  RecordingComponent* first = component("mover");
  RecordingComponent* second = component("mover");
  EXPECT_TRUE(node->addComponent(first));
  EXPECT_FALSE(node->addComponent(second));
  EXPECT_EQ(first->getOwner(), node);
  // A refused component is left untouched: no owner, no extra reference and no onAdd in the trace.
  EXPECT_EQ(second->getOwner(), nullptr);
  EXPECT_EQ(first->getReferenceCount(), 2u);
  EXPECT_EQ(second->getReferenceCount(), 1u);
  EXPECT_EQ(node->getComponent("mover"), first);
  EXPECT_EQ(trace, Trace{"mover.onAdd"});
}

TEST_F(ComponentTest, AComponentHearsOfEnteringOnlyWhenItsNodeEntersAgain) {
  Node* node = Node::create();
  node->onEnter();
  node->addComponent(component("late"));
  EXPECT_EQ(trace, Trace{"late.onAdd"});
  node->onExit();
  node->onEnter();
  // The component joined a node that was already running, so its first entry after onAdd is an
  // onExit with no onEnter before it.
  EXPECT_EQ(trace, (Trace{"late.onAdd", "late.onExit", "late.onEnter"}));
}

TEST_F(ComponentTest, ComponentsAreSteppedThroughTheNodesUpdateEvenWhenDisabled) {
  engine::Scheduler* scheduler = director->getScheduler();
  Node* node = Node::create();
  RecordingComponent* part = component("part");
  part->setEnabled(false);
  node->addComponent(part);
  scheduler->update(0.1f);
  EXPECT_EQ(trace, Trace{"part.onAdd"});  // the update waits for the node to run

  node->onEnter();
  trace.clear();
  scheduler->update(0.1f);
  EXPECT_EQ(trace, Trace{"part.update"});
  EXPECT_FALSE(part->isEnabled());
}

TEST_F(ComponentTest, RemovingAllComponentsUnschedulesTheNodesUpdate) {
  engine::Scheduler* scheduler = director->getScheduler();
  struct Counting : Node {
    void update(float delta) override {
      // The base call is what steps the components; an override that leaves it out would stop
      // their updates.
      Node::update(delta);
      ++updates;
    }
    int updates = 0;
  };
  auto* node = new Counting();
  node->autorelease();
  node->onEnter();
  node->scheduleUpdate();  // the node's own
  node->addComponent(component("a"));
  node->addComponent(component("b"));
  scheduler->update(0.1f);
  // The node's own request and two added components still give a single update per tick.
  EXPECT_EQ(node->updates, 1);

  trace.clear();
  node->removeAllComponents();
  // Sorted because the case does not depend on the order in which components are removed.
  std::sort(trace.begin(), trace.end());
  EXPECT_EQ(trace, (Trace{"a.onRemove", "b.onRemove"}));
  scheduler->update(0.1f);
  // Removing the components also ended the update that the node had asked for itself, so the count
  // stays at 1.
  EXPECT_EQ(node->updates, 1);
}

TEST_F(ComponentTest, RemovalIsByNameAndAPointerIsLookedUpByItsCurrentName) {
  Node* node = Node::create();
  RecordingComponent* part = component("part");
  node->addComponent(part);
  EXPECT_FALSE(node->removeComponent("other"));

  part->setName("renamed");
  // The node still files the component under "part", so a lookup by its current name, "renamed",
  // finds nothing and the component stays attached.
  EXPECT_FALSE(node->removeComponent(part));
  EXPECT_EQ(part->getOwner(), node);

  part->setName("part");
  EXPECT_TRUE(node->removeComponent(part));
  EXPECT_EQ(part->getOwner(), nullptr);
  EXPECT_EQ(part->getReferenceCount(), 1u);
  EXPECT_EQ(trace, (Trace{"part.onAdd", "part.onRemove"}));
  EXPECT_EQ(node->getComponent("part"), nullptr);
}

TEST_F(ComponentTest, NodesWithoutComponentsAnswerNothing) {
  Node* node = Node::create();
  EXPECT_EQ(node->getComponent("any"), nullptr);
  EXPECT_FALSE(node->removeComponent("any"));
  node->removeAllComponents();
  Component* plain = Component::create();
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_TRUE(plain->getName().empty());
  EXPECT_TRUE(plain->acceptData(nullptr));
}

TEST_F(ComponentTest, DestroyingTheNodeRemovesItsComponents) {
  // A type of its own lets the test call new and hold the sole reference, so release() destroys
  // the node at once.
  struct Held : Node {};
  auto* node = new Held();
  RecordingComponent* part = component("part");
  node->addComponent(part);
  node->release();
  EXPECT_EQ(part->getOwner(), nullptr);
  // The pool's reference keeps the component alive, so it can still be examined after its node is
  // gone.
  EXPECT_EQ(part->getReferenceCount(), 1u);
  EXPECT_EQ(trace, (Trace{"part.onAdd", "part.onRemove"}));
}

}  // namespace
}  // namespace scenetest
