// The layout container: parameters it supplies to its children, z-order,
// clipping switches and rectangles, backgrounds and cloning.
#include "UiFixture.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"
#include "engine/ui/Scale9Sprite.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::ui::LinearLayoutParameter;
using engine::ui::RelativeLayoutParameter;

// Every layout in these tests hangs below the scene, or below another layout that does, unless a
// test creates a detached one itself. The scene and the director come from the base fixture. A
// parent's position therefore adds to its children's, which the clipping tests rely on for their
// world coordinates.
class LayoutTest : public WidgetTest {
 protected:
  // Size and position are set before the layout joins its parent, so the parent never sees a
  // half-configured child. The position is that of the lower left corner, because a new layout has
  // its anchor at zero.
  Layout* sized(engine::Node* parent, const Size& size, const Vec2& position = Vec2::ZERO) {
    Layout* made = Layout::create();
    made->setContentSize(size);
    made->setPosition(position);
    parent->addChild(made);
    return made;
  }
};

TEST_F(LayoutTest, ANewLayoutSitsAtItsCornerAndHoldsItsOwnSize) {
  // This layout is never attached or changed, so the checks below read the bare defaults. The
  // clone test picks values that differ from them.
  Layout* layout = Layout::create();
  EXPECT_EQ(layout->getDescription(), "Layout");
  EXPECT_EQ(layout->getAnchorPoint(), Vec2::ZERO);
  EXPECT_FALSE(layout->isIgnoreContentAdaptWithSize());
  EXPECT_EQ(layout->getContentSize(), Size::ZERO);
  EXPECT_EQ(layout->getLayoutType(), Layout::Type::ABSOLUTE);
  EXPECT_EQ(layout->getClippingType(), Layout::ClippingType::STENCIL);
  EXPECT_TRUE(layout->isPassFocusToChild());
  EXPECT_FALSE(layout->isLoopFocus());

  // The factory takes the class name as a string and returns only a base pointer. The single cast
  // below thus checks that something was made and that it has the right type.
  engine::Ref* byName = engine::ObjectFactory::getInstance()->createObject("Layout");
  EXPECT_NE(dynamic_cast<Layout*>(byName), nullptr) << "held by the autorelease pool like a created one";
}

TEST_F(LayoutTest, ChangingTheTypeSuppliesTheMissingParametersOfThatKind) {
  Layout* layout = sized(scene, Size(300, 100));
  Widget* first = Widget::create();
  Widget* second = Widget::create();
  layout->addChild(first);
  layout->addChild(second);
  // A plain node cannot carry a layout parameter, so the type changes that follow must step over
  // it while serving the two widgets.
  layout->addChild(engine::Node::create());
  // Under the absolute type, adding a widget supplies no parameter. This is the baseline that
  // shows the later ones come from the type change.
  EXPECT_EQ(first->getLayoutParameter(), nullptr);

  layout->setLayoutType(Layout::Type::HORIZONTAL);
  EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(first->getLayoutParameter()), nullptr);
  EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(second->getLayoutParameter()), nullptr);
  // The pointer is kept to compare identity: going from horizontal to vertical must leave the very
  // same object in place, not an equal new one.
  LinearLayoutParameter* kept = dynamic_cast<LinearLayoutParameter*>(first->getLayoutParameter());
  layout->setLayoutType(Layout::Type::VERTICAL);
  EXPECT_EQ(first->getLayoutParameter(), kept) << "a linear parameter serves both linear types";

  // The relative type needs a parameter of another class, so the linear one no longer serves as
  // the widget's current parameter.
  layout->setLayoutType(Layout::Type::RELATIVE);
  EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(first->getLayoutParameter()), nullptr);
  layout->setLayoutType(Layout::Type::HORIZONTAL);
  // Only the class is checked after the return to a linear type, so the test accepts either the
  // earlier parameter or a new one.
  EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(first->getLayoutParameter()), nullptr);
}

TEST_F(LayoutTest, ChildrenTakeTheLayoutsGlobalZOrder) {
  Layout* layout = sized(scene, Size(100, 100));
  // The value is set while the layout is still empty, so the child can receive the 5 only through
  // being added. The second change, to 7, checks the other path, to a child already present. The
  // child's local order of 2 plays no part in either.
  layout->setGlobalZOrder(5.0f);
  engine::Node* node = engine::Node::create();
  layout->addChild(node, 2, "plain");
  EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 5.0f);
  EXPECT_EQ(node->getName(), "plain");
  layout->setGlobalZOrder(7.0f);
  EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 7.0f);
}

TEST_F(LayoutTest, SwitchingTheClippingTypeKeepsTheClippingSwitch) {
  Layout* layout = sized(scene, Size(100, 100));
  layout->setClippingEnabled(true);
  // The type is changed while clipping is on, when one way of clipping has to give way to the
  // other without the switch being lost.
  layout->setClippingType(Layout::ClippingType::SCISSOR);
  EXPECT_TRUE(layout->isClippingEnabled());
  EXPECT_EQ(layout->getClippingType(), Layout::ClippingType::SCISSOR);
  // The reverse case: with clipping off, a change of type must not turn it on.
  layout->setClippingEnabled(false);
  layout->setClippingType(Layout::ClippingType::STENCIL);
  EXPECT_FALSE(layout->isClippingEnabled());
  EXPECT_EQ(layout->getClippingType(), Layout::ClippingType::STENCIL);
}

TEST_F(LayoutTest, NestedScissorRectanglesClipToTheirIntersection) {
  // The outer layout covers x 100 to 300 and y 100 to 200 in the world, and each expected
  // rectangle is the overlap with that. At (-20, -30) the inner one covers 80 to 130 by 70 to 120,
  // which leaves 100 to 130 by 100 to 120, or 30 × 20. At (300, 10) nothing overlaps in x: the
  // width stops at 0 instead of going negative, while the origin stays at 400 and the height at
  // 50.
  Layout* outer = sized(scene, Size(200, 100), Vec2(100, 100));
  outer->setClippingType(Layout::ClippingType::SCISSOR);
  outer->setClippingEnabled(true);
  const struct {
    const char* name;
    Vec2 position;  // in the outer layout
    Size size;
    Rect expected;  // in world coordinates
  } cases[] = {
      {"inside", Vec2(10, 10), Size(50, 50), Rect(110, 110, 50, 50)},
      {"over the left and bottom", Vec2(-20, -30), Size(50, 50), Rect(100, 100, 30, 20)},
      {"over the right and top", Vec2(180, 80), Size(50, 50), Rect(280, 180, 20, 20)},
      {"entirely right of it", Vec2(300, 10), Size(50, 50), Rect(400, 110, 0, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The inner layouts of earlier cases stay in the outer one. They do not disturb later cases,
    // since a rectangle depends on a layout's ancestors and not on its siblings.
    Layout* inner = sized(outer, c.size, c.position);
    inner->setClippingType(Layout::ClippingType::SCISSOR);
    inner->setClippingEnabled(true);
    // No frame has run since the layout was made, so the getter itself has to work out the
    // rectangle.
    const Rect rect = inner->getClippingRect();
    EXPECT_TRUE(rect.equals(c.expected)) << rect.origin.x << "," << rect.origin.y << " " << rect.size.width
                                         << "x" << rect.size.height;
  }
}

TEST_F(LayoutTest, MovingOrResizingAScissorLayoutRecomputesItsRectangle) {
  Layout* layout = sized(scene, Size(100, 50), Vec2(10, 20));
  layout->setClippingType(Layout::ClippingType::SCISSOR);
  layout->setClippingEnabled(true);
  // One frame runs the scissor pass, after which the stored rectangle counts as current.
  director->mainLoop(0.016f);
  EXPECT_TRUE(layout->getClippingRect().equals(Rect(10, 20, 100, 50)));
  EXPECT_FALSE(layout->isClippingRectDirty());

  layout->setPosition(Vec2(30, 40));
  director->mainLoop(0.016f);
  // The frame's scissor pass saw the move and computed the rectangle again.
  EXPECT_FALSE(layout->isClippingRectDirty());
  EXPECT_TRUE(layout->getClippingRect().equals(Rect(30, 40, 100, 50)));

  // A resize marks the rectangle as out of date at once, with no frame in between. The read that
  // follows must compute it afresh, keeping the origin (30, 40) from the move and taking the new
  // size.
  layout->setContentSize(Size(60, 70));
  EXPECT_TRUE(layout->isClippingRectDirty());
  EXPECT_TRUE(layout->getClippingRect().equals(Rect(30, 40, 60, 70)));
}

TEST_F(LayoutTest, BackgroundColourTypesSwapTheirLayersAndKeepTheColours) {
  Layout* layout = sized(scene, Size(100, 50));
  // The overload with one colour sets the solid background and the one with two sets the
  // gradient's ends. They are stored apart, so neither call overwrites the other. All of this
  // happens before any layer exists to show it.
  layout->setBackGroundColor(engine::Color3B(10, 20, 30));
  layout->setBackGroundColor(engine::Color3B(1, 2, 3), engine::Color3B(4, 5, 6));
  layout->setBackGroundColorOpacity(128);

  // Choosing a type builds the layer, which must pick up the colour, opacity and size the layout
  // already holds.
  layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
  ASSERT_NE(layout->getColorRender(), nullptr);
  EXPECT_EQ(layout->getColorRender()->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(layout->getColorRender()->getOpacity(), 128);
  EXPECT_EQ(layout->getColorRender()->getContentSize(), Size(100, 50));

  layout->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
  // At most one of the two layers exists at a time, so code that reads either pointer has to allow
  // for null after a change of type.
  EXPECT_EQ(layout->getColorRender(), nullptr);
  ASSERT_NE(layout->getGradientRender(), nullptr);
  EXPECT_EQ(layout->getGradientRender()->getColor(), engine::Color3B(1, 2, 3));
  EXPECT_EQ(layout->getGradientRender()->getEndColor(), engine::Color3B(4, 5, 6));
  // The layer does not watch the layout's size by itself; the resize has to be passed on to it.
  layout->setContentSize(Size(80, 40));
  EXPECT_EQ(layout->getGradientRender()->getContentSize(), Size(80, 40));

  layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
  EXPECT_EQ(layout->getGradientRender(), nullptr);
  // The first solid layer went away with the gradient, so this colour can only have come from the
  // layout's own fields.
  EXPECT_EQ(layout->getColorRender()->getColor(), engine::Color3B(10, 20, 30));

  // The gradient is selected again so that the step to no background has a gradient layer to
  // remove; the solid one was checked as gone by the earlier switch.
  layout->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
  layout->setBackGroundColorType(Layout::BackGroundColorType::NONE);
  EXPECT_EQ(layout->getGradientRender(), nullptr);
  EXPECT_EQ(layout->getColorRender(), nullptr);
  // Removing the layer leaves the stored colours alone, ready for a later change of type.
  EXPECT_EQ(layout->getBackGroundStartColor(), engine::Color3B(1, 2, 3));
}

TEST_F(LayoutTest, AnEmptyBackgroundImageNameChangesNothing) {
  Layout* layout = sized(scene, Size(100, 50));
  layout->setBackGroundImage("");
  EXPECT_EQ(layout->getBackGroundImage(), nullptr);
  // A name that leads to no image still creates the background object and is still recorded. A
  // non-null background therefore does not prove that a picture was loaded.
  layout->setBackGroundImage("no-such-image.png");
  ASSERT_NE(layout->getBackGroundImage(), nullptr);
  EXPECT_EQ(layout->getRenderFile().second, "no-such-image.png");
  // Removal has to undo all three traces of the image: the object, the recorded file name and the
  // texture size.
  layout->removeBackGroundImage();
  EXPECT_EQ(layout->getBackGroundImage(), nullptr);
  EXPECT_EQ(layout->getRenderFile().second, "");
  EXPECT_EQ(layout->getBackGroundImageTextureSize(), Size::ZERO);
}

TEST_F(LayoutTest, AClonedLayoutKeepsItsSettingsAndGivesItsWidgetChildrenParameters) {
  Layout* model = sized(scene, Size(100, 50));
  // The settings below differ from the defaults of a new layout, such as stencil clipping, focus
  // passed to children and no focus loop. A clone that forgot to copy one of them would fail its
  // check.
  model->setLayoutType(Layout::Type::VERTICAL);
  model->setClippingEnabled(true);
  model->setClippingType(Layout::ClippingType::SCISSOR);
  model->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
  model->setBackGroundColor(engine::Color3B(9, 8, 7));
  model->setLoopFocus(true);
  model->setPassFocusToChild(false);
  model->addChild(Widget::create());

  auto* copy = dynamic_cast<Layout*>(model->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getLayoutType(), Layout::Type::VERTICAL);
  EXPECT_TRUE(copy->isClippingEnabled());
  EXPECT_EQ(copy->getClippingType(), Layout::ClippingType::SCISSOR);
  // The copy must have a colour layer of its own, so the clone has to carry over the background
  // type as well as the colour.
  ASSERT_NE(copy->getColorRender(), nullptr);
  EXPECT_EQ(copy->getColorRender()->getColor(), engine::Color3B(9, 8, 7));
  EXPECT_TRUE(copy->isLoopFocus());
  EXPECT_FALSE(copy->isPassFocusToChild());
  ASSERT_EQ(copy->getChildrenCount(), 1u);
  auto* child = dynamic_cast<Widget*>(copy->getChildren()[0]);
  ASSERT_NE(child, nullptr);
  // The cloned child needs a parameter that suits the copy's vertical type; without one a linear
  // layout would have nothing to place it by.
  EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()), nullptr);
}

}  // namespace
}  // namespace uitest
