/*
 * Checks the home tab scenes and their header in two ways. The scene tests open a whole tab
 * through the director, let frames pass and read names, positions and sizes from the live nodes,
 * in some cases again after the window is resized. The header tests put a bare header on a test
 * screen and call its init steps directly, where order matters: the title block has to exist
 * before the settings button can be added to it. The last test opens both tabs in turn and expects
 * a used-up day to stop the student on each.
 */
#include "app/home/HomeFixture.h"
#include "support/DailyLimitFixtures.h"
#include "engine/2d/Sprite.h"
#include "home/HomeSceneAssignment.h"
#include "home/HomeSceneMine.h"
#include "home/HomeTab.h"
#include "home/HomeTabScene.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

class HomeTabSceneTest : public HomeFixture {
 protected:
  // Three frames pass after the replacement before the running scene is read. The cast gives null
  // when a scene of another class is running, so callers assert on the result before using it.
  HomeSceneMine* openMine(bool quiet = true) {
    director->replaceScene(HomeSceneMine::createScene(quiet));
    frames(3);
    return dynamic_cast<HomeSceneMine*>(running());
  }
  HomeSceneAssignment* openAssignments() {
    director->replaceScene(HomeSceneAssignment::createScene());
    frames(3);
    return dynamic_cast<HomeSceneAssignment*>(running());
  }
  // A header of its own on the running test screen.
  HomeTab* makeHeader(TestScreen* screen) {
    // A failed init is recorded with EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value. After autorelease the caller only borrows the pointer and must not
    // delete it.
    auto* header = new HomeTab(screen->getRootLayer(), screen->getContentLayer());
    EXPECT_TRUE(header->init(Size(200, 500)));
    header->autorelease();
    return header;
  }
  // Finds the title by its place among the children, so a new part added before it would make this
  // return the wrong node. The block is dereferenced unchecked, and it is null until initTitle has
  // succeeded: assert on it first.
  static engine::Label* titleOf(HomeTab* header) {
    // Band, body, icon, title, subtitle.
    return dynamic_cast<engine::Label*>(header->getTitleBlock()->getChildren().at(3));
  }
};

TEST_F(HomeTabSceneTest, TheBaseAnswersTheBaseNameAndEachTabItsOwn) {
  // The base is neither initialised nor run here, so both answers must hold straight after
  // construction, and a plain delete ends it.
  auto* base = new HomeTabScene();
  EXPECT_EQ(base->getClassName(), "PEBaseScene");
  EXPECT_EQ(base->getRootColor(), engine::Color4B(237, 232, 219, 255));
  delete base;
  HomeSceneMine* mine = openMine();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->getClassName(), "HomeSceneMine");
  HomeSceneAssignment* assignments = openAssignments();
  ASSERT_NE(assignments, nullptr);
  EXPECT_EQ(assignments->getClassName(), "HomeSceneAssignment");
}

TEST_F(HomeTabSceneTest, TheHeaderTakesTwoHundredPointsAndTheListTheRest) {
  HomeSceneMine* mine = openMine();
  ASSERT_NE(mine, nullptr);
  const Size content = mine->getContentLayer()->getContentSize();
  EXPECT_EQ(content.width, 800);
  ASSERT_NE(mine->getTab(), nullptr);
  EXPECT_EQ(mine->getTab()->getContentSize(), Size(200, content.height));
  ASSERT_NE(mine->getSelector(), nullptr);
  // The selector and the content must be one and the same object; the cast brings the pointer to
  // the HomeSelector type for the comparison.
  EXPECT_EQ(static_cast<HomeSelector*>(mine->getSelector()), mine->getContent());
  // The list starts where the header ends: 200 for the header and 600 for the list make up the
  // content width of 800.
  EXPECT_EQ(mine->getSelector()->getPositionX(), 200);
  EXPECT_EQ(mine->getSelector()->getContentSize(), Size(600, content.height));
  // The status area: the user's name.
  ASSERT_NE(mine->getStatusTitleLabel(), nullptr);
  EXPECT_EQ(mine->getStatusTitleLabel()->getString(), "kid");
  // The title block hangs 90 below the top; the mascot stands 60 above the bottom.
  engine::Node* block = mine->getTab()->getTitleBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->getPosition(), Vec2(100, content.height - 90));
  ASSERT_NE(mine->getTab()->getMascot(), nullptr);
  EXPECT_EQ(mine->getTab()->getMascot()->getPosition(), Vec2(100, 60));
}

TEST_F(HomeTabSceneTest, OnAWindowWiderThanTheDesignTheHeaderStaysAndTheMascotComesDown) {
  HomeSceneMine* mine = openMine();
  ASSERT_NE(mine, nullptr);
  resizeWindow(1800, 600);
  frames(2);
  // A root layer shifted to the right shows that the window really is in the wide case; without
  // that, the unchanged widths below would prove nothing.
  ASSERT_GT(mine->getRootLayer()->getPositionX(), 0);
  EXPECT_EQ(mine->getTab()->getContentSize().width, 200);
  EXPECT_EQ(mine->getSelector()->getContentSize().width, 600);
  EXPECT_EQ(mine->getSelector()->getPositionX(), 200);
  const float height = mine->getContentLayer()->getContentSize().height;
  EXPECT_EQ(mine->getTab()->getMascot()->getPosition(), Vec2(100, 30));
  EXPECT_EQ(mine->getTab()->getTitleBlock()->getPosition(), Vec2(100, height - 90));
  // The list fills the height below the own works' control band.
  EXPECT_EQ(mine->getSelector()->getScrollingLayer()->getContentSize().height, height - 50);
  screenshot("home_mine_wide");
  // A freshly built tab on the wide window places its mascot low from the start.
  HomeSceneMine* again = openMine();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getTab()->getMascot()->getPositionY(), 30);
}

TEST_F(HomeTabSceneTest, ALightBandDarkensTheTitleAndGreenLeavesItWhite) {
  TestScreen* screen = runScreen();
  struct Case {
    engine::Color3B band;
    engine::Color3B title;
  };
  // The cases fit a threshold that all three channels must pass: 201, 201, 201 darkens the title,
  // while 255, 255, 200 keeps it white because of its blue alone.
  const Case cases[] = {{{2, 182, 135}, engine::Color3B::WHITE},
                        {{201, 201, 201}, {82, 91, 91}},
                        {{255, 255, 200}, engine::Color3B::WHITE},
                        {{230, 240, 250}, {82, 91, 91}}};
  for (const Case& c : cases) {
    HomeTab* header = makeHeader(screen);
    header->initTitle(c.band, "home_icon_mystuff.png", "Title", "Subtitle");
    ASSERT_NE(header->getTitleBlock(), nullptr);
    ASSERT_NE(titleOf(header), nullptr);
    EXPECT_EQ(titleOf(header)->getString(), "Title");
    // The channels are cast to int for the message, since byte-sized values would be printed as
    // characters.
    EXPECT_EQ(titleOf(header)->getColor(), c.title)
        << int(c.band.r) << "," << int(c.band.g) << "," << int(c.band.b);
    EXPECT_EQ(header->getTitleBlock()->getChildren().at(0)->getColor(), c.band);
    // Each case builds its own header, as a second initTitle on the same one would change nothing.
    header->removeFromParent();
  }
}

TEST_F(HomeTabSceneTest, EachPartOfTheHeaderIsBuiltOnce) {
  TestScreen* screen = runScreen();
  HomeTab* header = makeHeader(screen);
  // Asked for before there is a title block, the button is refused with null; the same call
  // succeeds further down, once the block exists.
  EXPECT_EQ(header->initSettingsButton(), nullptr);
  header->initTitle(engine::Color3B(2, 182, 135), "home_icon_mystuff.png", "Title", "Subtitle");
  engine::Node* block = header->getTitleBlock();
  ASSERT_NE(block, nullptr);
  const size_t parts = block->getChildrenCount();
  EXPECT_EQ(parts, 5u);
  // Every argument differs from the first call, so the unchanged block, child count and title show
  // that the second call was ignored as a whole.
  header->initTitle(engine::Color3B(255, 0, 0), "home_icon_classroom.png", "Other", "Other");
  EXPECT_EQ(header->getTitleBlock(), block);
  EXPECT_EQ(block->getChildrenCount(), parts);
  EXPECT_EQ(titleOf(header)->getString(), "Title");

  header->initMascot("mascot_green.png");
  engine::Sprite* mascot = header->getMascot();
  ASSERT_NE(mascot, nullptr);
  header->initMascot("mascot_green.png");
  EXPECT_EQ(header->getMascot(), mascot);

  PEButton* gear = header->initSettingsButton();
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(header->initSettingsButton(), gear);
  // Two successful calls have added one child: the gear sits inside the title block, next to its
  // five parts.
  EXPECT_EQ(block->getChildrenCount(), parts + 1);
  // The gear: 22 wide, 5 in from the right edge, 5 above the icon's bottom.
  EXPECT_NEAR(gear->getContentSize().width, 22, 0.01f);
  engine::Node* icon = block->getChildByTag(HomeTab::kIconTag);
  ASSERT_NE(icon, nullptr);
  // The position is the gear's middle: 5 of margin plus half of its width of 22 makes 16, taken
  // from a right edge at 170, which gives 154.
  EXPECT_EQ(gear->getPositionX(), 170 - 16);
  // Taking the height away from the icon's y gives its bottom, so that y is treated as the top
  // edge.
  EXPECT_NEAR(gear->getPositionY(), icon->getPositionY() - icon->getBoundingBox().size.height + 5, 0.01f);
  EXPECT_EQ(gear->touchMargin, 20);
}

TEST_F(HomeTabSceneTest, ALongSubtitleWrapsAndMakesTheBlockTaller) {
  TestScreen* screen = runScreen();
  HomeTab* shortOne = makeHeader(screen);
  shortOne->initTitle(engine::Color3B(2, 182, 135), "home_icon_mystuff.png", "Title", "Short");
  HomeTab* longOne = makeHeader(screen);
  longOne->initTitle(engine::Color3B(2, 182, 135), "home_icon_mystuff.png", "Title",
                     "A subtitle long enough to need three or four lines in the block");
  // Only the two heights are compared, so the test doesn't depend on exact line heights.
  EXPECT_GT(longOne->getTitleBlock()->getContentSize().height,
            shortOne->getTitleBlock()->getContentSize().height);
  auto* subtitle = dynamic_cast<engine::Label*>(longOne->getTitleBlock()->getChildren().at(4));
  ASSERT_NE(subtitle, nullptr);
  EXPECT_LE(subtitle->getBoundingBox().size.width, 136.5f);
  EXPECT_EQ(subtitle->getColor(), engine::Color3B(30, 40, 34));
  // A missing icon leaves the header without a block and without a gear.
  HomeTab* bare = makeHeader(screen);
  bare->initTitle(engine::Color3B(2, 182, 135), "no_such_icon.png", "Title", "Subtitle");
  EXPECT_EQ(bare->getTitleBlock(), nullptr);
  EXPECT_EQ(bare->initSettingsButton(), nullptr);
}

TEST_F(HomeTabSceneTest, AResizeMovesTheHeaderWithoutRebuildingIt) {
  HomeSceneMine* mine = openMine();
  ASSERT_NE(mine, nullptr);
  engine::Node* block = mine->getTab()->getTitleBlock();
  const size_t parts = block->getChildrenCount();
  resizeWindow(1280, 1000);
  frames(2);
  const float height = mine->getContentLayer()->getContentSize().height;
  // The same pointer and the same child count together rule out both a new block and parts added a
  // second time.
  EXPECT_EQ(mine->getTab()->getTitleBlock(), block);
  EXPECT_EQ(block->getChildrenCount(), parts);
  EXPECT_EQ(block->getPosition(), Vec2(100, height - 90));
  EXPECT_EQ(mine->getSelector()->getContentSize().height, height);
  EXPECT_TRUE(showsText(block, "My stuff"));
}

TEST_F(HomeTabSceneTest, EveryTabStopsAStudentWhoseDayIsUsedUp) {
  for (bool assignments : {false, true}) {
    SCOPED_TRACE(assignments);
    // The two branches have different pointer types, so one is cast to the shared base to give the
    // conditional a common type.
    PEBaseScene* tab = assignments ? static_cast<PEBaseScene*>(openAssignments()) : openMine();
    ASSERT_NE(tab, nullptr);
    {
      // The object has to outlive the frames and the check; the inner braces end it before the
      // scenes are unwound.
      const halcytest::PlayedDay day(0, 60, 120);
      frames(3);
      halcytest::expectStoppedOnce(1);
    }
    // Unwinds the scene stack to its root, so that the second tab doesn't open on top of what the
    // first pass left.
    director->popToRootScene();
    frames(2);
  }
}

}  // namespace
}  // namespace uitest
