// Menus driven by synthetic touches through the event dispatcher of a running
// scene, and the menu layouts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFrameFixture.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/base/Value.h"

namespace scenetest {
namespace {

using engine::Menu;
using engine::MenuItem;
using engine::Vec2;
using Code = engine::EventTouch::EventCode;

// Writes "name.selected", "name.unselected" and "name.callback" into the trace.
class TracedItem : public MenuItem {
 public:
  // Makes an item that the autorelease pool holds, so a caller has to hand it to a parent or a
  // list to keep it. The callback captures the raw pointer; it is stored in the item itself and so
  // does not outlive it.
  static TracedItem* create(const std::string& name, Trace* trace, const engine::Size& size = {100, 40}) {
    auto* made = new TracedItem(name, trace);
    made->initWithCallback([made](engine::Ref*) { made->note("callback"); });
    made->setContentSize(size);
    made->autorelease();
    return made;
  }
  void selected() override {
    // The base class does its work first, so the item's state has changed by the time the note is
    // written.
    MenuItem::selected();
    note("selected");
  }
  void unselected() override {
    MenuItem::unselected();
    note("unselected");
  }

 private:
  TracedItem(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}
  void note(const char* what) { _trace->push_back(_name + "." + what); }

  std::string _name;
  // Not owned. It points at the trace of the fixture, which has to outlive every note the item
  // writes.
  Trace* _trace;
};

// Builds one menu with two items under a holder node and records what reaches whom in a single
// trace, so each test can compare the complete order of events with one list.
class MenuTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    scene = runFirst("S");
    // Whatever the menu leaves unclaimed reaches this listener, drawn below it.
    below = engine::Node::create();
    scene->addChild(below);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The entry in the trace shows that the menu let it pass.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      trace.push_back("below.began");
      return true;
    };
    // The priority follows the drawing order of the node. As below joins the scene before holder,
    // the menu is drawn later and is offered each touch first.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    // Stands between scene and menu so that a test can hide an ancestor of the menu without hiding
    // the listener's node.
    holder = engine::Node::create();
    scene->addChild(holder);
    a = TracedItem::create("A", &trace);
    b = TracedItem::create("B", &trace);
    a->setPosition(Vec2(-100, 0));
    b->setPosition(Vec2(100, 0));
    menu = Menu::create(a, b, nullptr);
    holder->addChild(menu);
    // Drops whatever starting the scene has written, so the tests see their own events alone.
    trace.clear();
  }

  // A touch phase at a point of the scene (origin bottom left); the menu sits
  // at the window's centre, so A covers x 490 to 590 and B 690 to 790, both
  // y 380 to 420.
  void touch(Code code, float x, float y, int id = 0) {
    // Touch positions count y from the top of the 800-point window, so y is flipped: 405 becomes
    // 395. Using the same Touch object for all phases of an id lets it stand for one finger.
    touches[id].setTouchInfo(id, x, 800.0f - y);
    engine::EventTouch event;
    event.setEventCode(code);
    event.setTouches({&touches[id]});
    director->getEventDispatcher()->dispatchEvent(&event);
  }

  TracedScene* scene = nullptr;
  engine::Node* below = nullptr;
  engine::Node* holder = nullptr;
  TracedItem* a = nullptr;
  TracedItem* b = nullptr;
  Menu* menu = nullptr;
  // One touch per finger, indexed by id, so an id must be 0 or 1.
  engine::Touch touches[2];
};

TEST_F(MenuTest, DraggingFromOneItemToAnotherActivatesOnlyTheSecond) {
  touch(Code::BEGAN, 540, 400);
  EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);
  // The point (740, 405) lies inside B, so this one move unselects A and selects B.
  touch(Code::MOVED, 740, 405);
  touch(Code::ENDED, 740, 405);
  // The item is unselected before its callback runs. There is no "below.began" either, because the
  // menu claimed the touch.
  EXPECT_EQ(trace, (Trace{"A.selected", "A.unselected", "B.selected", "B.unselected", "B.callback"}));
  EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, ReleasingOffEveryItemActivatesNothing) {
  touch(Code::BEGAN, 540, 400);
  // x 640 falls in the gap between A, which ends at 590, and B, which starts at 690; y 600 is
  // above both.
  touch(Code::MOVED, 640, 600);
  touch(Code::ENDED, 640, 600);
  EXPECT_EQ(trace, (Trace{"A.selected", "A.unselected"}));
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutActivating) {
  touch(Code::BEGAN, 540, 400);
  // The touch is still over A, so it is the phase alone that keeps the callback from running.
  touch(Code::CANCELLED, 540, 400);
  EXPECT_EQ(trace, (Trace{"A.selected", "A.unselected"}));
  EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, TouchesTheMenuCannotTakeReachTheListenersBelow) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"off every item", [] {}},
      {"disabled item", [this] { a->setEnabled(false); }},
      {"invisible item", [this] { a->setVisible(false); }},
      {"invisible menu", [this] { menu->setVisible(false); }},
      {"invisible ancestor", [this] { holder->setVisible(false); }},
      {"disabled menu", [this] { menu->setEnabled(false); }},
  };
  for (const auto& [name, prepare] : cases) {
    // The cases share one menu, so each starts by undoing what the previous one switched off.
    a->setEnabled(true);
    a->setVisible(true);
    menu->setVisible(true);
    menu->setEnabled(true);
    holder->setVisible(true);
    prepare();
    trace.clear();
    // The name is turned into a string because comparing two character pointers would compare
    // addresses. The first case aims at the gap between the items, the others at the middle of A.
    const float x = std::string(name) == "off every item" ? 640.0f : 540.0f;
    touch(Code::BEGAN, x, 400);
    // Ends the touch the lower listener has claimed, so that the next case begins with a fresh
    // one.
    touch(Code::ENDED, x, 400);
    EXPECT_EQ(trace, (Trace{"below.began"})) << name;
    EXPECT_EQ(menu->getState(), Menu::State::WAITING) << name;
  }
}

TEST_F(MenuTest, RemovingTheSelectedItemLeavesNothingToActivate) {
  touch(Code::BEGAN, 540, 400);
  // Removal clears the selection without calling unselected(), which is why the trace below ends
  // with "A.selected". The end of the touch still has to bring the menu back to WAITING.
  menu->removeChild(a);
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  touch(Code::ENDED, 540, 400);
  EXPECT_EQ(trace, (Trace{"A.selected"}));
  EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, LeavingTheSceneWhileTrackingUnselectsAndTheNextTouchWorks) {
  touch(Code::BEGAN, 540, 400);
  // Removal gives up the parent's reference, so this one keeps the menu alive until holder takes
  // it back.
  menu->retain();
  menu->removeFromParent();
  EXPECT_EQ(trace, (Trace{"A.selected", "A.unselected"}));
  EXPECT_EQ(menu->getState(), Menu::State::WAITING);
  holder->addChild(menu);
  menu->release();

  trace.clear();
  // A second finger is used, as the first touch was never ended. The menu must not still be
  // waiting for it.
  touch(Code::BEGAN, 740, 400, 1);
  touch(Code::ENDED, 740, 400, 1);
  EXPECT_EQ(trace, (Trace{"B.selected", "B.unselected", "B.callback"}));
}

TEST_F(MenuTest, ASubclassTouchHandlerIsTheOneTheListenerCalls) {
  class Refusing : public Menu {
   public:
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return false; }
  };
  // Built by hand because Menu::create would make a plain Menu without the override.
  auto* refusing = new Refusing();
  refusing->initWithArray({TracedItem::create("C", &trace)});
  refusing->autorelease();
  menu->removeFromParent();
  holder->addChild(refusing);
  // C sits at the centre of the menu and covers this point, so a plain Menu would claim the touch.
  // That it reaches the lower listener shows the override was asked.
  touch(Code::BEGAN, 640, 400);
  EXPECT_EQ(trace, (Trace{"below.began"}));
}

// ---- Layout ----

struct LayoutCase {
  const char* name;
  std::vector<engine::Size> sizes;
  std::function<void(Menu*)> align;
  // The expected positions, one per child in the order of sizes, relative to the menu's origin.
  std::vector<Vec2> expected;
};

// Vertical: 40 + 5 + 60 makes 105, so the first centre is 52.5 - 20 = 32.5 and the second 52.5 -
// 45 - 30 = -22.5. Columns: a row of n items divides the width of 1280 by n + 1; the rows take 30
// + 5 + 30 = 65, halved to the whole number 32, giving 32 - 15 = 17 and then 17 - 35 = -18. Rows:
// a column starts at its height less 400, so 65 gives -335 and 30 gives -370, and the next item is
// 40 lower.
TEST_F(MenuTest, LayoutsPlaceTheChildrenInTheirTables) {
  const std::vector<LayoutCase> cases = {
      {"vertical",
       {{80, 40}, {80, 60}},
       [](Menu* m) { m->alignItemsVertically(); },
       {{0, 32.5f}, {0, -22.5f}}},
      {"vertical padding 0",
       {{80, 40}, {80, 60}},
       [](Menu* m) { m->alignItemsVerticallyWithPadding(0); },
       {{0, 30}, {0, -20}}},
      {"horizontal",
       {{40, 10}, {60, 10}},
       [](Menu* m) { m->alignItemsHorizontally(); },
       {{-32.5f, 0}, {22.5f, 0}}},
      {"columns 2, 1",
       {{50, 30}, {50, 30}, {50, 30}},
       [](Menu* m) { m->alignItemsInColumns(2, 1, 0); },
       {{1280.0f / 3 - 640, 17}, {2 * 1280.0f / 3 - 640, 17}, {0, -18}}},
      {"rows 2, 1",
       {{40, 30}, {40, 30}, {40, 30}},
       [](Menu* m) { m->alignItemsInRows(2, 1, 0); },
       {{-25, -335}, {-25, -375}, {20, -370}}},
  };
  for (const LayoutCase& layout : cases) {
    engine::Vector<MenuItem*> list;
    for (const engine::Size& size : layout.sizes) list.pushBack(TracedItem::create("I", &trace, size));
    Menu* laidOut = Menu::createWithArray(list);
    layout.align(laidOut);
    // Stops the test on a wrong count, since the loop below indexes the children by the expected
    // positions.
    ASSERT_EQ(laidOut->getChildrenCount(), layout.expected.size()) << layout.name;
    for (size_t i = 0; i < layout.expected.size(); ++i) {
      const Vec2& position = laidOut->getChildren()[i]->getPosition();
      EXPECT_FLOAT_EQ(position.x, layout.expected[i].x) << layout.name << " child " << i;
      EXPECT_FLOAT_EQ(position.y, layout.expected[i].y) << layout.name << " child " << i;
    }
  }
}

TEST_F(MenuTest, ColumnsSpreadEachRowAcrossTheMenusWidth) {
  engine::Vector<MenuItem*> list;
  for (int i = 0; i < 3; ++i) list.pushBack(TracedItem::create("I", &trace, {50, 30}));
  Menu* laidOut = Menu::createWithArray(list);
  // The spread follows the menu's own width: 480 / 3 - 240 is -80, 2 * 160 - 240 is 80, and the
  // single item of the second row lands on 240 - 240 = 0.
  laidOut->setContentSize({480, 320});
  // The counts per row must add up to the number of children, here 2 + 1 for three items.
  laidOut->alignItemsInColumnsWithArray({engine::Value(2), engine::Value(1)});
  EXPECT_FLOAT_EQ(laidOut->getChildren()[0]->getPositionX(), -80);
  EXPECT_FLOAT_EQ(laidOut->getChildren()[1]->getPositionX(), 80);
  EXPECT_FLOAT_EQ(laidOut->getChildren()[2]->getPositionX(), 0);
}

}  // namespace
}  // namespace scenetest
