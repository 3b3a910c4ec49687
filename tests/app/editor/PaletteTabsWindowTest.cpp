// The palette's column of category tabs in a new work at the highest level, at
// window sizes from the smallest the application is used at to a full HD
// screen, the window resized after the work opened as a person resizes it:
// every tab is in sight in its column, or comes into sight when the column is
// scrolled, and a click on it selects it; a drag of the column scrolls it and
// selects nothing, wherever the pointer lets go.
#include <gtest/gtest.h>

#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Rect;
using engine::Vec2;

struct WindowSize {
  const char* what;
  int width;
  int height;
};

void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.what; }

class PaletteTabsWindowTest : public ShippedLibrarySceneTest,
                              public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    useFreshPlayer(std::string("palette-tabs-") + GetParam().what);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(999);
    openShippedProject(10000300, "projects", true);
    ASSERT_NE(editor, nullptr);
    PECharacter* character = editor->findCharacter(10000304);
    ASSERT_NE(character, nullptr);
    tapInList(character);
    settle();
    ASSERT_EQ(editor->getEditingState(), 1);
    view->onGLFWWindowSizeFunCallback(view->getWindow(), GetParam().width, GetParam().height);
    frames(3);
    palette = editor->getBlockPicker();
    ASSERT_NE(palette, nullptr);
  }

  void TearDown() override {
    view->onGLFWWindowSizeFunCallback(view->getWindow(), static_cast<int>(windowSize().width),
                                      static_cast<int>(windowSize().height));
    ShippedLibrarySceneTest::TearDown();
  }

  // Where the tab's button is drawn, in world coordinates.
  static Vec2 centreOf(PEButton* tab) { return tab->getParent()->convertToWorldSpace(tab->getPosition()); }
  // The part of the tab column the window shows.
  Rect shownColumn() const {
    const Rect column = worldBox(palette->tabBar);
    const engine::Size frame = engine::Director::getInstance()->getWinSize();
    const float top = std::min(column.getMaxY(), frame.height);
    const float bottom = std::max(column.getMinY(), 0.0f);
    return Rect(column.getMinX(), bottom, column.size.width, top - bottom);
  }
  // Whether the tab's whole height lies in the shown column.
  bool inSight(PEButton* tab) const {
    const Rect column = shownColumn();
    const Vec2 at = centreOf(tab);
    return column.containsPoint(at + Vec2(0, 15)) && column.containsPoint(at - Vec2(0, 15));
  }
  // The left button pressed at one point, moved to another in small moves
  // with a frame after each, and let go there: through the window's mouse
  // entry points, which know the window's new size.
  void mouseDrag(const Vec2& from, const Vec2& to) {
    mouseTo(from);
    leftButton(1);
    frame();
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
      mouseTo(from + (to - from) * (static_cast<float>(i) / kSteps));
      frame();
    }
    leftButton(0);
    frames(40);
  }
  // Drags the column by dy at its middle.
  void dragColumn(float dy) {
    const Rect column = shownColumn();
    const Vec2 from(column.getMidX(), column.getMidY() - dy / 2);
    mouseDrag(from, from + Vec2(0, dy));
  }

  PEBlockPickerLayer* palette = nullptr;
};

TEST_P(PaletteTabsWindowTest, EveryTabComesIntoSightAndAClickSelectsIt) {
  int clicked = 0;
  for (int category = PEBlock::INTERNAL; category <= PEBlock::MUSIC; ++category) {
    PEButton* tab = palette->getTabButton(category);
    if (tab == nullptr) continue;
    const std::string name = PEBlock::getCategoryName(category);
    // A tab out of sight comes into it as the column is dragged towards it.
    for (int i = 0; i < 8 && !inSight(tab); ++i)
      dragColumn(centreOf(tab).y < shownColumn().getMidY() ? 120 : -120);
    ASSERT_TRUE(inSight(tab)) << "the " << name << " tab stays out of sight at " << GetParam().what
                              << ": at y " << centreOf(tab).y << ", the column shows "
                              << shownColumn().getMinY() << " to " << shownColumn().getMaxY();
    clickAt(centreOf(tab));
    EXPECT_EQ(palette->currentCategory, category == PEBlock::VARIABLE ? PEBlock::NEW : category)
        << "a click on the " << name << " tab at " << GetParam().what;
    ++clicked;
  }
  EXPECT_GE(clicked, 8);
  screenshot(std::string("palette-tabs-") + GetParam().what);
}

// A drag that starts on one tab and lets go anywhere scrolls the column (or
// pulls it a little and lets it spring back, when it has room for every tab)
// and changes no selection.
TEST_P(PaletteTabsWindowTest, ADragOfTheColumnSelectsNoTab) {
  PEButton* first = palette->getTabButton(PEBlock::MESSAGE);
  PEButton* second = palette->getTabButton(PEBlock::FLOW);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(inSight(first)) << "the first tab is out of sight at " << GetParam().what;
  clickAt(centreOf(first));
  ASSERT_EQ(palette->currentCategory, PEBlock::MESSAGE);
  for (const float dy : {-150.0f, 150.0f, 60.0f, -60.0f, -20.0f}) {
    const Vec2 from = centreOf(second);
    mouseDrag(from, from + Vec2(0, dy));
    EXPECT_EQ(palette->currentCategory, PEBlock::MESSAGE)
        << "a drag of " << dy << " points from the second tab selects "
        << PEBlock::getCategoryName(palette->currentCategory) << " at " << GetParam().what;
    // Back to the top, where the first tabs are.
    for (int i = 0; i < 8 && !inSight(second); ++i) dragColumn(-120);
    ASSERT_TRUE(inSight(second));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PaletteTabsWindowTest,
    ::testing::Values(WindowSize{"W1024x640", 1024, 640}, WindowSize{"W1280x800", 1280, 800},
                      WindowSize{"W1440x900", 1440, 900}, WindowSize{"W1920x1080", 1920, 1080}),
    [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace editortest
