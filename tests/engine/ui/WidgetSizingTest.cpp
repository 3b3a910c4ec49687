// Sizes, positions, flipping, layout parameters and clones of widgets.
#include "UiFixture.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

namespace uitest {
namespace {

using engine::ui::LayoutParameter;
using engine::ui::LinearLayoutParameter;
using engine::ui::Margin;
using engine::ui::RelativeLayoutParameter;

// Counts the size changes it hears about.
class SizeCountingWidget : public Widget {
 public:
  // Calls init() and then autorelease(), so the caller does not own the widget. It must be
  // retained or given a parent to outlive the next drain of the pool.
  static SizeCountingWidget* create() {
    auto* made = new SizeCountingWidget();
    made->init();
    made->autorelease();
    return made;
  }
  // Passes the call on to Widget, so counting does not take away the base class's own response to
  // a new size.
  void onSizeChanged() override {
    ++sizeChanges;
    Widget::onSizeChanged();
  }
  int sizeChanges = 0;
};

using WidgetSizingTest = WidgetTest;

TEST_F(WidgetSizingTest, ANewWidgetIsBrightCentredAndTakesItsSizeFromItsRenderer) {
  Widget* widget = Widget::create();
  EXPECT_EQ(widget->getDescription(), "Widget");
  EXPECT_TRUE(widget->isIgnoreContentAdaptWithSize());
  EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::NORMAL);
  EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_FALSE(widget->isTouchEnabled());
  EXPECT_TRUE(widget->isFocusEnabled());
  EXPECT_TRUE(widget->isPropagateTouchEvents());
  // While the widget takes its size from its renderer, the requested size is remembered as the
  // custom size. Turning that mode off below applies the 40 × 30.
  widget->setContentSize(Size(40, 30));
  EXPECT_EQ(widget->getCustomSize(), Size(40, 30));
  widget->ignoreContentAdaptWithSize(false);
  EXPECT_EQ(widget->getContentSize(), Size(40, 30));
  // Set before the mode is turned back on, so it is already in force when the size is chosen
  // again.
  widget->setUnifySizeEnabled(true);
  widget->ignoreContentAdaptWithSize(true);
  EXPECT_EQ(widget->getContentSize(), Size(40, 30)) << "a unified size is taken as asked";
}

TEST_F(WidgetSizingTest, OnlyARealSizeChangeIsReported) {
  SizeCountingWidget* widget = SizeCountingWidget::create();
  widget->setContentSize(Size(10, 10));
  widget->setContentSize(Size(10, 10));
  EXPECT_EQ(widget->sizeChanges, 1);
  widget->setContentSize(Size(10, 11));
  EXPECT_EQ(widget->sizeChanges, 2);
}

TEST_F(WidgetSizingTest, FlippingKeepsTheVisibleScaleAndStoresItsSignInTheNode) {
  Widget* widget = Widget::create();
  widget->setScaleX(2.0f);
  widget->setFlippedX(true);
  EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
  // The qualified call goes past Widget's getter and reads what Node stores. A flip is kept there
  // as a negative scale, which Widget's getter hides, so the two values are not interchangeable.
  EXPECT_FLOAT_EQ(widget->engine::Node::getScaleX(), -2.0f);
  // A new scale must not undo the flip: x is stored as -3 and the unflipped y as 3. getScale()
  // still answers 3 although the two differ in sign.
  widget->setScale(3.0f);
  EXPECT_FLOAT_EQ(widget->getScale(), 3.0f);
  EXPECT_FLOAT_EQ(widget->engine::Node::getScaleX(), -3.0f);
  EXPECT_FLOAT_EQ(widget->engine::Node::getScaleY(), 3.0f);
  widget->setFlippedY(true);
  EXPECT_FLOAT_EQ(widget->getScaleY(), 3.0f);
  EXPECT_FLOAT_EQ(widget->engine::Node::getScaleY(), -3.0f);
  widget->setFlippedX(false);
  EXPECT_FLOAT_EQ(widget->engine::Node::getScaleX(), 3.0f);
}

TEST_F(WidgetSizingTest, PercentsAgainstAParentWithoutWidthAreZeroOnThatAxisOnly) {
  Widget* parent = Widget::create();
  parent->ignoreContentAdaptWithSize(false);
  parent->setContentSize(Size(0, 100));
  scene->addChild(parent);
  Widget* child = Widget::create();
  child->ignoreContentAdaptWithSize(false);
  parent->addChild(child);
  // With a parent width of 0 the position gets no fraction on either axis, although 40 / 100 would
  // give 0.4 for y. Size fractions are worked out for each axis: x is 0 and y is 50 / 100 = 0.5.
  child->setPosition(Vec2(30, 40));
  EXPECT_EQ(child->getPositionPercent(), Vec2::ZERO);
  child->setContentSize(Size(20, 50));
  EXPECT_FLOAT_EQ(child->getSizePercent().x, 0.0f);
  EXPECT_FLOAT_EQ(child->getSizePercent().y, 0.5f);
}

TEST_F(WidgetSizingTest, PercentSizeAndPositionFollowTheParentWhenItResizes) {
  Widget* parent = Widget::create();
  parent->ignoreContentAdaptWithSize(false);
  parent->setContentSize(Size(200, 100));
  scene->addChild(parent);
  Widget* child = Widget::create();
  child->ignoreContentAdaptWithSize(false);
  parent->addChild(child);
  child->setSizeType(Widget::SizeType::PERCENT);
  // These are fractions of the parent, not values up to 100 as in the scroll view: 200 × 0.5 = 100
  // wide and 100 × 0.25 = 25 high. They stay in force, so the resize below needs no further call
  // on the child.
  child->setSizePercent(Vec2(0.5f, 0.25f));
  child->setPositionType(Widget::PositionType::PERCENT);
  child->setPositionPercent(Vec2(0.5f, 1.0f));
  EXPECT_EQ(child->getContentSize(), Size(100, 25));
  EXPECT_EQ(child->getPosition(), Vec2(100, 100));

  parent->setContentSize(Size(400, 300));
  EXPECT_EQ(child->getContentSize(), Size(200, 75));
  EXPECT_EQ(child->getPosition(), Vec2(200, 300));

  // An absolute child keeps its numbers and learns its new fractions.
  Widget* fixed = Widget::create();
  fixed->ignoreContentAdaptWithSize(false);
  fixed->setContentSize(Size(40, 30));
  parent->addChild(fixed);
  fixed->setPosition(Vec2(100, 150));
  // The fractions become 40 / 800 = 0.05 and 150 / 600 = 0.25. Under the old 400 × 300 parent they
  // would be 0.1 and 0.5, so stale values fail the checks.
  parent->setContentSize(Size(800, 600));
  EXPECT_EQ(fixed->getContentSize(), Size(40, 30));
  EXPECT_EQ(fixed->getPosition(), Vec2(100, 150));
  EXPECT_FLOAT_EQ(fixed->getSizePercent().x, 0.05f);
  EXPECT_FLOAT_EQ(fixed->getPositionPercent().y, 0.25f);
}

TEST_F(WidgetSizingTest, BoundariesComeFromTheBoundingBoxInTheParent) {
  Widget* widget = Widget::create();
  widget->ignoreContentAdaptWithSize(false);
  widget->setContentSize(Size(40, 20));
  widget->setPosition(Vec2(100, 50));
  // Scaling works around the centred anchor: an 80 × 40 box about (100, 50) runs from 60 to 140
  // across and from 30 to 70 up.
  widget->setScale(2.0f);
  EXPECT_FLOAT_EQ(widget->getLeftBoundary(), 60.0f);
  EXPECT_FLOAT_EQ(widget->getRightBoundary(), 140.0f);
  EXPECT_FLOAT_EQ(widget->getBottomBoundary(), 30.0f);
  EXPECT_FLOAT_EQ(widget->getTopBoundary(), 70.0f);
}

TEST_F(WidgetSizingTest, OneLayoutParameterIsKeptPerTypeAndTheLastSetIsCurrent) {
  Widget* widget = Widget::create();
  EXPECT_EQ(widget->getLayoutParameter(), nullptr);
  widget->setLayoutParameter(nullptr);
  EXPECT_EQ(widget->getLayoutParameter(), nullptr);

  LinearLayoutParameter* linear = LinearLayoutParameter::create();
  // This extra reference keeps the parameter alive after the widget has let go of it, so that its
  // count can still be read. The release() at the end balances it.
  linear->retain();
  widget->setLayoutParameter(linear);
  RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
  widget->setLayoutParameter(relative);
  EXPECT_EQ(widget->getLayoutParameter(), relative);

  // Read after the relative parameter became current. The widget still holds the linear one under
  // its own type, so the count falls only when another linear parameter takes its place.
  const uint32_t held = linear->getReferenceCount();
  LinearLayoutParameter* replacement = LinearLayoutParameter::create();
  widget->setLayoutParameter(replacement);
  EXPECT_EQ(widget->getLayoutParameter(), replacement);
  EXPECT_EQ(linear->getReferenceCount(), held - 1) << "the replaced parameter is given back";
  linear->release();
}

TEST_F(WidgetSizingTest, ParametersCloneTheirOwnFieldsOnly) {
  RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
  relative->setMargin(Margin(1, 2, 3, 4));
  relative->setAlign(RelativeLayoutParameter::RelativeAlign::LOCATION_BELOW_CENTER);
  relative->setRelativeName("me");
  relative->setRelativeToWidgetName("other");
  relative->setPut(true);
  auto* copy = dynamic_cast<RelativeLayoutParameter*>(relative->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getMargin(), Margin(1, 2, 3, 4));
  EXPECT_EQ(copy->getAlign(), RelativeLayoutParameter::RelativeAlign::LOCATION_BELOW_CENTER);
  EXPECT_EQ(copy->getRelativeName(), "me");
  EXPECT_EQ(copy->getRelativeToWidgetName(), "other");
  EXPECT_FALSE(copy->isPut());

  LinearLayoutParameter* linear = LinearLayoutParameter::create();
  // Copying across types takes over the margin, which both have. The gravity has no counterpart in
  // the source and stays as created.
  linear->copyProperties(relative);
  EXPECT_EQ(linear->getMargin(), Margin(1, 2, 3, 4));
  EXPECT_EQ(linear->getGravity(), LinearLayoutParameter::LinearGravity::NONE);
  EXPECT_EQ(LayoutParameter::create()->getLayoutType(), LayoutParameter::Type::NONE);
}

TEST_F(WidgetSizingTest, ACloneCopiesWidgetChildrenWithTheirCallbacksButNotPlainNodes) {
  Widget* model = touchable(scene, "model", Vec2(10, 20), Size(30, 40));
  model->setActionTag(7);
  model->setFlippedX(true);
  auto* parameter = LinearLayoutParameter::create();
  parameter->setMargin(Margin(5, 0, 0, 0));
  model->setLayoutParameter(parameter);
  Widget* child = touchable(model, "child", Vec2(0, 0), Size(5, 5));
  child->setLocalZOrder(3);
  Widget* grandchild = touchable(child, "grandchild", Vec2(0, 0), Size(2, 2));
  grandchild->setTag(9);
  // Gives the model a second child that is no Widget; the copy must end up with one child.
  model->addChild(engine::Node::create());

  Widget* copy = model->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getName(), "model");
  EXPECT_EQ(copy->getActionTag(), 7);
  EXPECT_TRUE(copy->isTouchEnabled());
  EXPECT_TRUE(copy->isFlippedX());
  EXPECT_EQ(copy->getContentSize(), Size(30, 40));
  EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
  ASSERT_NE(copy->getLayoutParameter(), nullptr);
  EXPECT_NE(copy->getLayoutParameter(), parameter);
  EXPECT_EQ(copy->getLayoutParameter()->getMargin(), Margin(5, 0, 0, 0));
  ASSERT_EQ(copy->getChildrenCount(), 1u);
  auto* childCopy = dynamic_cast<Widget*>(copy->getChildren()[0]);
  ASSERT_NE(childCopy, nullptr);
  EXPECT_EQ(childCopy->getLocalZOrder(), 3);
  ASSERT_EQ(childCopy->getChildrenCount(), 1u);
  EXPECT_EQ(childCopy->getChildren()[0]->getTag(), 9);

  // The copied callbacks still speak for the model's names.
  model->setVisible(false);
  scene->addChild(copy);
  // A flipped widget anchored at its lower left corner reaches leftwards, here from x = 470 to
  // 500, and the touch at 510 would miss it. Unflipped it covers 500 to 530.
  copy->setFlippedX(false);
  copy->setPosition(Vec2(500, 500));
  // Inside the copy but beyond the 5 × 5 child in its corner, so the trace holds no entries from
  // the child's callbacks.
  began(Vec2(510, 510));
  ended(Vec2(510, 510));
  EXPECT_EQ(trace, (Trace{"model began", "model ended", "model click"}));
}

}  // namespace
}  // namespace uitest
