// Select boxes opened in the window: where the list opens, rows and their
// icons, choosing by a tap, scrolling by a drag, closing by a touch outside
// or by the next list.
#include "AppWindowFixture.h"
#include "engine/2d/Label.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"

namespace uitest {
namespace {

// The caller's script object the list hands back.
class CallerObject : public PEObject {
 public:
  const char* className() const override { return "CallerObject"; }
};

// Lists open inside `host`, whose size decides the room above, below and beside an anchor; tests
// resize it to force another placement. The callbacks given in `open` write to `trace`, so one
// vector shows which of them ran and in what order.
class SelectBoxTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    host = engine::Layer::create();
    host->setContentSize(Size(800, 431));
    scene->addChild(host);
  }
  void TearDown() override {
    // The current list is reached through a static call and its callbacks capture this fixture, so
    // it is closed while `trace` still exists. The static scrolling layer pointer is cleared for
    // the next test.
    PESelectBox::close();
    PEScrollingLayer::activeScrollingLayer = nullptr;
    AppWindowTest::TearDown();
  }

  // An anchor of 100 × 30 with its lower left corner at the point.
  engine::Node* anchorAt(const Vec2& origin) {
    engine::Node* anchor = block(engine::Color4B(200, 200, 200, 255), Size(100, 30));
    anchor->setPosition(origin);
    host->addChild(anchor);
    return anchor;
  }

  // Row i has the value "v" + i and the text "row " + i, so a trace entry such as "select v1"
  // names the second row.
  std::vector<PESelectBoxItem*> rows(int count, float height = 40) {
    std::vector<PESelectBoxItem*> made;
    for (int i = 0; i < count; ++i) {
      made.push_back(PESelectBoxItem::create("v" + std::to_string(i), {}, "row " + std::to_string(i), height, 16));
    }
    return made;
  }

  PESelectBox* open(engine::Node* anchor, const std::vector<PESelectBoxItem*>& items, PEObject* object = nullptr) {
    PESelectBox* box = PESelectBox::show(
        host, anchor, object, items,
        [this](engine::Node*, PEObject*, const std::string& value) { trace.push_back("select " + value); },
        [this](engine::Node*, PEObject*) { trace.push_back("close"); });
    frame();
    return box;
  }

  engine::Layer* host = nullptr;
  std::vector<std::string> trace;
};

TEST_F(SelectBoxTest, TheListOpensWhereThereIsRoomAndScrollsOnlyWhenItMustShrink) {
  // 200 below: downward, 120 high, no scrolling.
  PESelectBox* box = open(anchorAt(Vec2(50, 200)), rows(3));
  // Three rows of 40 make 120. The list's top meets the anchor's bottom at 200, so its lower edge
  // is at 200 - 120 = 80.
  EXPECT_EQ(box->getContentLayer()->getPosition(), Vec2(50, 80));
  EXPECT_EQ(box->getContentLayer()->getContentSize(), Size(box->getContentLayer()->getContentSize().width, 120));
  EXPECT_FALSE(box->getScrollingLayer()->verticalScrollEnabled);
  screenshot("select-box-below");
  // 100 below and 301 above: upward, bottom edge at the anchor's top.
  box = open(anchorAt(Vec2(50, 100)), rows(3));
  // The anchor's top is 100 + 30 = 130, which leaves 431 - 130 = 301 above. The 120 high list
  // doesn't fit in the 100 below, so it goes up.
  EXPECT_EQ(box->getContentLayer()->getPositionY(), 130.0f);
  EXPECT_EQ(box->getContentLayer()->getContentSize().height, 120.0f);
  EXPECT_FALSE(box->getScrollingLayer()->verticalScrollEnabled);
  // 100 below and 50 above: downward, shrunk to 100 and scrolling.
  host->setContentSize(Size(800, 180));
  box = open(anchorAt(Vec2(50, 100)), rows(3));
  EXPECT_EQ(box->getContentLayer()->getPositionY(), 0.0f);
  EXPECT_EQ(box->getContentLayer()->getContentSize().height, 100.0f);
  EXPECT_TRUE(box->getScrollingLayer()->verticalScrollEnabled);
  // Each new list closed the one before it.
  EXPECT_EQ(trace, (std::vector<std::string>{"close", "close"}));
}

TEST_F(SelectBoxTest, AListAtTheRightEdgeShiftsLeftAndAWideOneStartsAtZero) {
  PESelectBox* box = open(anchorAt(Vec2(760, 200)), rows(3));
  const float width = box->getContentLayer()->getContentSize().width;
  // The anchor's left edge is 40 from the host's right edge. A wider list is moved left until its
  // right edge lies at 800.
  EXPECT_FLOAT_EQ(box->getContentLayer()->getPositionX(), 800 - width);
  // The host is made 20 narrower than the list. Aligning the right edges alone would put the list
  // at -20, so this shows that 0 is the lower bound.
  host->setContentSize(Size(width - 20, 431));
  box = open(anchorAt(Vec2(10, 200)), rows(3));
  EXPECT_FLOAT_EQ(box->getContentLayer()->getPositionX(), 0.0f);
}

TEST_F(SelectBoxTest, ATapChoosesADragScrollsAndATouchOutsideCloses) {
  // The test keeps its own reference until the `release` at the end, so the pointer can still be
  // compared after the list has closed.
  PEObject* object = new CallerObject();
  engine::Node* anchor = anchorAt(Vec2(50, 300));
  PESelectBox* box = open(anchor, rows(10), object);
  ASSERT_EQ(box->getContentLayer()->getContentSize().height, 300.0f);  // 300 below, 400 of rows
  EXPECT_TRUE(box->getScrollingLayer()->verticalScrollEnabled);
  // Row 0 covers 300 down to 260 and row 1 covers 260 down to 220, so y = 240 is the centre of row
  // 1.
  const Vec2 second(100, 300 - 60);  // the middle of row 1
  began(second);
  ended(second);
  EXPECT_EQ(trace, (std::vector<std::string>{"select v1"}));
  EXPECT_EQ(PESelectBox::getCurrent(), box);  // the list stays open

  // A drag of more than 10 points scrolls instead of choosing.
  frame();
  began(second, 1);
  // Four moves of 5 points add up to 20, twice the distance at which a touch stops being a tap.
  for (int i = 1; i <= 4; ++i) {
    moved(second + Vec2(0, 5.0f * i), 1);
    step();
  }
  ended(second + Vec2(0, 20), 1);
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_GT(box->getScrollingLayer()->innerNode->getPositionY(), 300.0f);
  frames(5);
  screenshot("select-box-scrolled");

  // Outside: closed, with the anchor and the object handed back.
  engine::Node* closedAnchor = nullptr;
  PEObject* closedObject = nullptr;
  // This replaces the callback passed to `show`, so the close no longer reaches `trace`, and its
  // size stays 1 below.
  box->onClose = [&](engine::Node* a, PEObject* o) {
    closedAnchor = a;
    closedObject = o;
  };
  began(Vec2(700, 400), 2);
  ended(Vec2(700, 400), 2);
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(closedAnchor, anchor);
  EXPECT_EQ(closedObject, object);
  EXPECT_EQ(trace.size(), 1u);
  frame();
  object->release();
}

TEST_F(SelectBoxTest, AYesOrNoFieldOffersBothAnswersAndTakesTheChosenOne) {
  PEInputBox* field = PEInputBox::create(host, host, Size(128, 50), 20, "Yes", nullptr);
  ASSERT_NE(field, nullptr);
  field->setAnchorPoint(Vec2(0, 0));
  field->setPosition(Vec2(50, 300));
  host->addChild(field);
  PESelectBox::offerYesOrNo(host, field);
  ASSERT_TRUE(field->onTap);
  // The handler that `offerYesOrNo` installed is called directly, so opening the list doesn't
  // depend on a touch hitting the field.
  field->onTap();
  frame();
  PESelectBox* box = PESelectBox::getCurrent();
  ASSERT_NE(box, nullptr);
  std::vector<engine::Label*> labels;
  // The labels sit two levels down, inside the rows, and are collected in child order, so index 0
  // is the first row.
  for (engine::Node* node : box->getScrollingLayer()->innerNode->getChildren()) {
    for (engine::Node* child : node->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    }
  }
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->getString(), "Yes");
  EXPECT_EQ(labels[1]->getString(), "No");
  // The second row, below the first; the choice closes the list.
  const Vec2 second = labels[1]->convertToWorldSpace(Vec2::ZERO) + Vec2(5, 5);
  began(second);
  ended(second);
  EXPECT_EQ(field->getText(), "No");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
}

TEST_F(SelectBoxTest, RowsPlaceTheirIconsAndTextFromTheLeft) {
  engine::Node* wide = block(engine::Color4B(0, 0, 255, 255), Size(100, 50));
  PESelectBoxItem* row = PESelectBoxItem::create("x", {wide, nullptr}, "text", 40, 16);
  scene->addChild(row);
  // The 100 × 50 icon is scaled by its longer side to 36 wide and 18 high. The null entry beside
  // it must be tolerated and adds no icon.
  EXPECT_FLOAT_EQ(wide->getScale(), 36.0f / 100);
  EXPECT_FLOAT_EQ(row->getLabel()->getPositionX(), 52.0f);
  EXPECT_FLOAT_EQ(row->getContentSize().height, 40.0f);

  engine::Node* small = block(engine::Color4B(0, 0, 255, 255), Size(10, 10));
  engine::Node* large = block(engine::Color4B(0, 0, 255, 255), Size(200, 200));
  PESelectBoxItem::create("y", {small, large}, "", 40, 16);
  // With two icons both get the same factor of 0.9, whatever their size: 10 becomes 9 and 200
  // becomes 180.
  EXPECT_FLOAT_EQ(small->getScale(), 36.0f / 40);
  EXPECT_FLOAT_EQ(large->getScale(), 36.0f / 40);
}

TEST_F(SelectBoxTest, TheKeyPickerOffersItsRowsInPickerOrder) {
  std::vector<PESelectBoxItem*> picker = PEValue::createKeyPickerItems(40, 16);
  ASSERT_EQ(picker.size(), 45u);
  // The indexes checked here pin the order of the groups. Digits start at 5 and letters at 15,
  // which leaves ten places for digits, and 15 + 26 letters leads to the "." at 41. Values carry
  // the "@keycode:" prefix, while the row's text doesn't.
  EXPECT_EQ(picker.front()->getValue(), "@keycode:Space");
  EXPECT_EQ(picker[4]->getValue(), "@keycode:DownArrow");
  EXPECT_EQ(picker[5]->getValue(), "@keycode:0");
  EXPECT_EQ(picker[15]->getValue(), "@keycode:a");
  EXPECT_EQ(picker[41]->getValue(), "@keycode:.");
  EXPECT_EQ(picker[43]->getValue(), "@keycode:-");
  EXPECT_EQ(picker.back()->getValue(), "@keycode:Any");
  EXPECT_EQ(picker.back()->getText(), "Any");
  EXPECT_EQ(picker[15]->getText(), "a");
  EXPECT_EQ(picker.front()->getContentSize().height, 40.0f);
}

}  // namespace
}  // namespace uitest
