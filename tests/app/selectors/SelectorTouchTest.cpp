// A child's touches on the tiles: a tap opens (not after a drag of more
// than 32 points), a long press or a right click asks for the menu, teachers
// and developers choose a role first, and nothing opens once the list closed.
#include "app/selectors/SelectorFixture.h"
#include "engine/base/Director.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "ui/PEBaseScene.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

class SelectorTouchTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<Work> works;
    for (int i = 1; i <= 12; ++i) works.push_back({20000000 + i, "Work " + std::to_string(i), {}, ""});
    writeWorks("projects", works);
    list = loadedList();
    ASSERT_EQ(list->getItems().size(), 12u);
    first = list->findProjectButton(projectNamed(list, "Work 1"));
    ASSERT_NE(first, nullptr);
  }
  void TearDown() override {
    Settings::getInstance()->teacherMode = 0;
    user()->forceRole(0);
    SelectorTest::TearDown();
  }

  // A finger put on the tile, moved straight up (the list scrolls on) by the distance in a few
  // steps, held still and lifted.
  void dragThenLift(PEButton* button, float distance) {
    const Vec2 start = worldCentre(button);
    began(toWindow(start), 3);
    frame();
    for (int step = 1; step <= 4; ++step) {
      moved(toWindow(start + Vec2(0, distance * step / 4)), 3);
      frame();
    }
    // Still long enough for the glide to settle.
    frames(20);
    ended(toWindow(start + Vec2(0, distance)), 3);
    frames(3);
  }
  void rightClick(PEButton* button) {
    const Vec2 at = toWindow(worldCentre(button));
    GLFWwindow* window = view->getWindow();
    view->onGLFWMouseMoveCallBack(window, at.x, windowSize().height - at.y);
    view->onGLFWMouseCallBack(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    view->onGLFWMouseCallBack(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    frames(2);
  }

  PEButton* first = nullptr;
};

TEST_F(SelectorTouchTest, ATapAfterADragOf32PointsOpensAfter33ItDoesNot) {
  ASSERT_TRUE(list->getScrollingLayer()->verticalScrollEnabled);
  struct Case {
    float distance;
    bool opens;
  };
  for (const Case& c : {Case{0, true}, Case{32, true}, Case{33, false}, Case{80, false}}) {
    SCOPED_TRACE(c.distance);
    list->opened.clear();
    // Back at the top, still.
    ASSERT_TRUE(load(list));
    frames(30);
    first = list->findProjectButton(projectNamed(list, "Work 1"));
    dragThenLift(first, c.distance);
    frames(2);
    ASSERT_EQ(list->opened.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(list->opened[0], "Work 1");
    }
  }
}

TEST_F(SelectorTouchTest, ALongPressOrARightClickAsksForTheMenu) {
  pressNode(first, 80);
  EXPECT_TRUE(list->menuRequests.empty()) << "1.33 s is a tap";
  EXPECT_EQ(list->opened.size(), 1u);
  pressNode(first, 92);
  ASSERT_EQ(list->menuRequests.size(), 1u);
  EXPECT_EQ(list->menuRequests[0]->getName(""), "Work 1");
  EXPECT_EQ(list->opened.size(), 1u) << "a long press opens nothing";
  rightClick(first);
  EXPECT_EQ(list->menuRequests.size(), 2u);
  EXPECT_EQ(list->opened.size(), 1u);
}

TEST_F(SelectorTouchTest, TeachersAndDevelopersChooseARoleBeforeOpening) {
  struct Case {
    int role;
    std::vector<std::string> entries;
    size_t chosen;
    int roleAfter;
  };
  const Case cases[] = {{1, {"Student", "Teacher"}, 0, 0},
                        {1, {"Student", "Teacher"}, 1, 1},
                        {2, {"Student", "Teacher", "Developer"}, 0, 0},
                        {2, {"Student", "Teacher", "Developer"}, 2, 2}};
  list->reallyOpen = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    SCOPED_TRACE(c.chosen);
    user()->forceRole(c.role);
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    list->openProjectWithRole(projectNamed(list, "Work 2"));
    ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
    PEDialogBox* menu = latestBox();
    // Headed with what the choice is for.
    ASSERT_NE(menu->titleLabel, nullptr);
    EXPECT_EQ(menu->titleLabel->getString(), "Open as");
    std::vector<engine::MenuItem*> items = menuItems(menu);
    ASSERT_EQ(items.size(), c.entries.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(showsText(items[i], c.entries[i])) << c.entries[i];
    // Opening is kept from running: only the role and the menu matter here.
    list->finish();
    items[c.chosen]->activate();
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
    EXPECT_EQ(user()->getRole(), c.roleAfter);
    frames(2);
  }
  user()->forceRole(2);
  list->openProjectWithRole(projectNamed(list, "Work 2"));
  frames(20);
  screenshot("selector_role_menu");
  PEDialogBox::dismissLatest(0);
  frames(2);
}

TEST_F(SelectorTouchTest, ARoleAboveTheUsersMaximumIsRefused) {
  list->reallyOpen = true;
  user()->forceRole(1);
  list->openProjectWithRole(projectNamed(list, "Work 2"));
  std::vector<engine::MenuItem*> items = menuItems(latestBox());
  ASSERT_EQ(items.size(), 2u);
  list->finish();
  // The developer's tag reaches a teacher only by a forged menu, and is refused.
  items[1]->setTag(HomeProjectSelector::kRoleDeveloperTag);
  items[1]->activate();
  EXPECT_EQ(user()->getRole(), 1);
}

TEST_F(SelectorTouchTest, AStudentsTapOpensTheProjectAndTheListCloses) {
  list->reallyOpen = true;
  PEScrollingLayer* layer = list->getScrollingLayer();
  layer->scrollBy(Vec2(0, 100), 0);
  frames(30);
  // The programming scene replaces the screen and with it the list, which
  // is kept here to be read afterwards.
  list->retain();
  tapNode(list->findProjectButton(projectNamed(list, "Work 4")));
  frames(3);
  ASSERT_EQ(list->opened.size(), 1u);
  EXPECT_TRUE(list->isClosing());
  ASSERT_TRUE(user()->hasScrollOffset("projects"));
  EXPECT_NEAR(user()->getScrollOffset("projects"), 100, 0.5f);
  frames(3);
  EXPECT_NE(runningClass(), "TestScreen");
  list->release();
}

TEST_F(SelectorTouchTest, OpeningANewProjectForgetsTheScrollPlace) {
  user()->setScrollOffset("projects", 40);
  PEProjectRef* project = projectNamed(list, "Work 3");
  project->isNew = true;
  list->openProject(project);
  EXPECT_TRUE(list->isClosing());
  EXPECT_FALSE(user()->hasScrollOffset("projects"));
  frames(3);
  EXPECT_NE(runningClass(), "TestScreen");
}

TEST_F(SelectorTouchTest, AfterFinishNothingOpens) {
  list->reallyOpen = true;
  list->finish();
  tapNode(first);
  frames(3);
  EXPECT_EQ(list->opened.size(), 1u);
  EXPECT_EQ(runningClass(), "TestScreen");
  list->openProject(projectNamed(list, "Work 1"));
  frames(3);
  EXPECT_EQ(runningClass(), "TestScreen");
}

TEST_F(SelectorTouchTest, ATapPostedBeforeTheListWentIsHarmless) {
  first->tap();
  // The tap's check waits for the next frame; the list goes first.
  list->retain();
  list->removeFromParent();
  list->release();
  list = nullptr;
  frames(3);
  EXPECT_EQ(runningClass(), "TestScreen");
}

}  // namespace
}  // namespace uitest
