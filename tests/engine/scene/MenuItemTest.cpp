// The reactions of the menu item kinds: the label's zoom and disabled colour,
// the sprite's image switching, the toggle's cycling, and the font defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFrameFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItemFont.h"
#include "engine/2d/MenuItemLabel.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/MenuItemToggle.h"

namespace scenetest {
namespace {

using engine::MenuItem;
using engine::MenuItemLabel;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Node;

class MenuItemTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    // GoogleTest builds a new fixture object for each test, so each one gets its own running scene
    // and its own actions.
    scene = runFirst("S");
  }

  // A running label item around a plain node of 100 × 40 points.
  MenuItemLabel* labelItem(const MenuItem::Callback& callback = nullptr) {
    // The item takes its content size from this node, so 100 × 40 is also the size a test finds on
    // the item.
    Node* text = Node::create();
    text->setContentSize({100, 40});
    MenuItemLabel* item = MenuItemLabel::create(text, callback);
    scene->addChild(item);
    return item;
  }

  // Moves the actions on by hand with a chosen time, so the expected values don't depend on the
  // clock or on frames being drawn.
  void step(float seconds) { director->getActionManager()->update(seconds); }

  TracedScene* scene = nullptr;
};

// The zoom runs for 0.1 seconds between the first scale and 1.2 times that scale. From 2.0 a full
// press reaches 2.4, and half a release (0.05 seconds) comes back to 2.2. The second press must
// end at 2.4 again; had it taken the current 2.2 as its base, it would end at 2.64. The last
// release returns to 2.0, which shows that the first scale was kept.
TEST_F(MenuItemTest, LabelZoomsWhilePressedAndKeepsItsFirstScaleWhenPressedAgain) {
  MenuItemLabel* item = labelItem();
  EXPECT_EQ(item->getContentSize(), engine::Size(100, 40));
  EXPECT_EQ(item->getLabel()->getAnchorPoint(), engine::Vec2(0, 0));
  item->setScale(2.0f);
  // Each step presses or releases, then lets the zoom run for a while.
  struct Step {
    bool press;
    float seconds;
    float scale;
  };
  const Step steps[] = {
      {true, 0.1f, 2.4f},
      {false, 0.05f, 2.2f},
      // Pressed again half-way back: the zoom still aims at 1.2 times the first scale.
      {true, 0.1f, 2.4f},
      {false, 0.1f, 2.0f},
  };
  for (const Step& s : steps) {
    if (s.press) {
      item->selected();
    } else {
      item->unselected();
    }
    // The zero step starts the new zoom without moving it, so that the expected scale depends on
    // s.seconds alone.
    step(0.0f);
    step(s.seconds);
    EXPECT_FLOAT_EQ(item->getScale(), s.scale);
  }
}

TEST_F(MenuItemTest, ActivatingAZoomedLabelSnapsItBackBeforeTheCallback) {
  float scaleSeen = 0.0f;
  MenuItemLabel* item =
      labelItem([&](engine::Ref* sender) { scaleSeen = static_cast<Node*>(sender)->getScale(); });
  item->selected();
  step(0.0f);
  step(0.05f);
  // The zoom is half-way up here, at about 1.1. The callback reads the scale itself, so a reset
  // made after the callback would show up in scaleSeen.
  item->activate();
  EXPECT_FLOAT_EQ(scaleSeen, 1.0f);
  // The zoom action has to be gone as well; left running, it would go on changing the scale after
  // the snap.
  EXPECT_EQ(item->getNumberOfRunningActions(), 0);
}

TEST_F(MenuItemTest, DisabledLabelIsGreyedAndIgnoresPresses) {
  bool called = false;
  MenuItemLabel* item = labelItem([&](engine::Ref*) { called = true; });
  item->setColor(engine::Color3B(10, 20, 30));
  item->setEnabled(false);
  // The grey replaces the item's own colour and also reaches the label node that is drawn. The own
  // colour is remembered meanwhile and comes back on enabling.
  EXPECT_EQ(item->getColor(), engine::Color3B(126, 126, 126));
  EXPECT_EQ(item->getLabel()->getDisplayedColor(), engine::Color3B(126, 126, 126));
  // On a disabled label a press leaves no selected state behind, so there is nothing to undo when
  // it is enabled again.
  item->selected();
  EXPECT_FALSE(item->isSelected());
  item->activate();
  EXPECT_FALSE(called);
  item->setEnabled(true);
  EXPECT_EQ(item->getColor(), engine::Color3B(10, 20, 30));
}

TEST_F(MenuItemTest, SpriteItemShowsTheImageForItsState) {
  struct Case {
    const char* name;
    bool hasSelected;
    bool hasDisabled;
    bool enabled;
    bool pressed;
    // Visibility of the normal, selected and disabled images; absent ones count as hidden.
    std::vector<bool> shown;
  };
  const std::vector<Case> cases = {
      {"idle", true, true, true, false, {true, false, false}},
      {"pressed", true, true, true, true, {false, true, false}},
      {"pressed without a selected image", false, true, true, true, {true, false, false}},
      {"disabled", true, true, false, false, {false, false, true}},
      {"disabled without a disabled image", true, false, false, false, {true, false, false}},
  };
  for (const Case& c : cases) {
    Node* normal = Node::create();
    normal->setContentSize({64, 32});
    // A null image is allowed for the selected and disabled states; the item then falls back on
    // the normal image.
    Node* selected = c.hasSelected ? Node::create() : nullptr;
    Node* disabled = c.hasDisabled ? Node::create() : nullptr;
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    EXPECT_EQ(item->getContentSize(), engine::Size(64, 32)) << c.name;
    item->setEnabled(c.enabled);
    if (c.pressed) item->selected();
    // The null checks come first in each expression, so an absent image counts as hidden and is
    // not dereferenced.
    const std::vector<bool> shown = {normal->isVisible(), selected != nullptr && selected->isVisible(),
                                     disabled != nullptr && disabled->isVisible()};
    EXPECT_EQ(shown, c.shown) << c.name;
    // This also runs for the cases that were not pressed, where a release must leave the image as
    // it was.
    item->unselected();
    // Released, the item shows the image of its enabled state again.
    EXPECT_EQ(normal->isVisible(), c.enabled || !c.hasDisabled) << c.name;
  }
}

TEST_F(MenuItemTest, ToggleCyclesAndTheCallbackSeesTheNewIndex) {
  std::vector<uint32_t> seen;
  MenuItem* first = MenuItem::create();
  first->setContentSize({20, 10});
  MenuItem* second = MenuItem::create();
  second->setContentSize({30, 16});
  // The null pointer ends the variable list of items and must stay last.
  MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
      [&](engine::Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
      first, second, nullptr);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(toggle->getSelectedItem(), first);
  EXPECT_EQ(first->getParent(), toggle);

  // Starting from index 0 with two items, the three activations go to 1, wrap round to 0 and go to
  // 1 again. The index has already changed when the callback reads it.
  for (int i = 0; i < 3; ++i) toggle->activate();
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 0, 1}));
  // The toggle takes over the size of the item it shows and puts that item at its centre: half of
  // 30 × 16 is (15, 8). The other item is detached, so there is one child at a time.
  EXPECT_EQ(toggle->getContentSize(), engine::Size(30, 16));
  EXPECT_EQ(second->getPosition(), engine::Vec2(15, 8));
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(toggle->getChildrenCount(), 1u);

  // Choosing the shown index again changes nothing.
  toggle->setSelectedIndex(1);
  EXPECT_EQ(toggle->getChildrenCount(), 1u);
  EXPECT_EQ(second->getParent(), toggle);

  toggle->setEnabled(false);
  // The first item has no parent at this point, yet enabling and disabling still reach it, as the
  // toggle passes the state to its items and not just to its child.
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(second->isEnabled());
  toggle->activate();
  EXPECT_EQ(seen.size(), 3u);
  // Unlike the label item above, a disabled toggle still passes the press on to the item it shows.
  toggle->selected();
  EXPECT_TRUE(second->isSelected());
}

TEST_F(MenuItemTest, FontItemsTakeTheDefaultsOfTheirMaking) {
  // The default size is static and shared by all font items, so the test saves it and puts it back
  // for the tests that follow.
  const int savedSize = engine::MenuItemFont::getFontSize();
  engine::MenuItemFont* before = engine::MenuItemFont::create("Play");
  engine::MenuItemFont::setFontSize(20);
  engine::MenuItemFont* after = engine::MenuItemFont::create("Stop");
  // Restored before the checks, since a failing ASSERT_NE leaves the test at once and would skip a
  // restore placed at the end.
  engine::MenuItemFont::setFontSize(savedSize);
  // An item copies the default when it is made, so the later change to 20 does not touch this one.
  EXPECT_EQ(before->getFontSizeObj(), 32);
  EXPECT_EQ(after->getFontSizeObj(), 20);
  EXPECT_EQ(after->getFontNameObj(), "Marker Felt");
  EXPECT_EQ(after->getString(), "Stop");
  auto* label = dynamic_cast<engine::Label*>(after->getLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->getSystemFontSize(), 20.0f);
  // The label pointer was fetched before this call, so the new size has to arrive in the existing
  // label.
  after->setFontSizeObj(40);
  EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40.0f);
}

}  // namespace
}  // namespace scenetest
