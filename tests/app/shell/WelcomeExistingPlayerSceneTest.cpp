// The player list: its controls, the row's layout for each number of users,
// the sort orders, the search, the scroll position kept across screens, taps
// against drags, Escape, teacher mode's delete marks and an early URL.
#include <fstream>

#include "WelcomeFixture.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "sound/PEAudio.h"
#include "ui/PEButton.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"

namespace welcometest {
namespace {

// Drives the player list with touches, keys and typed keywords and reads its row of cards back.
// Users are folders whose modification times makeUsers sets a minute apart, so the order by date
// is known in advance. The sort order, scroll position and search keyword are static members that
// outlive a screen; SetUp resets them, and tests set them to prepare a list or to see what a new
// list takes over. A test makes its users before runList, since the row is built from the folders
// found then. The row ends with the "Add a user" button, whose name is empty.
class WelcomeExistingPlayerSceneTest : public WelcomeTest {
 protected:
  void SetUp() override {
    WelcomeTest::SetUp();
    // Static values would otherwise carry one test's order, place and keyword into the next.
    WelcomeExistingPlayerScene::sortType = 0;
    WelcomeExistingPlayerScene::scrollX = 0;
    WelcomeExistingPlayerScene::searchKeyword.clear();
  }
  WelcomeExistingPlayerScene* runList() {
    return runAs<WelcomeExistingPlayerScene>(WelcomeExistingPlayerScene::createScene());
  }
  // Users made in this order, each a minute after the one before.
  static void makeUsers(const std::vector<std::string>& names) {
    long time = 1700000000;
    for (const std::string& name : names) {
      makeUser(name);
      // The time is set after makeUser, because creating userdata inside the folder changes the
      // folder's own time. The first user gets 1700000060, the second 1700000120.
      touchUser(name, time += 60);
    }
  }
  static std::vector<std::string> rowNames(WelcomeExistingPlayerScene* screen) {
    std::vector<std::string> names;
    for (PEButton* button : screen->getUserButtons()) names.push_back(button->getName());
    return names;
  }
  // Takes the first button among the card's direct children, and gives null when the card has
  // none.
  static PEButton* deleteMark(PEButton* userButton) {
    for (engine::Node* child : userButton->getNode()->getChildren()) {
      if (auto* mark = dynamic_cast<PEButton*>(child)) return mark;
    }
    return nullptr;
  }
  // Zero at the row's beginning and negative once the row has moved to the left.
  static float innerX(WelcomeExistingPlayerScene* screen) {
    return screen->getScrollingLayer()->innerNode->getPositionX();
  }
};

TEST_F(WelcomeExistingPlayerSceneTest, LogoControlsAndListPlacement) {
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  engine::Layer* content = screen->getContentLayer();
  engine::Node* logo = content->getChildByTag(WelcomeExistingPlayerScene::kLogoTag);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->getLocalZOrder(), 2002);
  EXPECT_EQ(logo->getAnchorPoint(), Vec2(0.5f, 1));
  EXPECT_EQ(logo->getPosition(), Vec2(400, 431 - 20));
  const Size logoSize = logo->getContentSize();
  EXPECT_LE(logoSize.width, 320.01f);
  EXPECT_LE(logoSize.height, 80.01f);
  // Neither side may pass its limit and at least one has to reach it, so the logo fills the 320 by
  // 80 space without being stretched to both sides.
  EXPECT_TRUE(std::abs(logoSize.width - 320) < 0.01f || std::abs(logoSize.height - 80) < 0.01f) << "fitted";
  // The sort control and the search box are both placed from this height, 40 points under the
  // logo's lower edge.
  const float top = logo->getBoundingBox().getMinY() - 40;

  PEButton* sort = screen->getSortButton();
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->getPosition(), Vec2(259, top - 20));
  EXPECT_EQ(sort->getContentSize(), Size(250, 40));
  EXPECT_EQ(sort->getLocalZOrder(), 2001);
  EXPECT_FLOAT_EQ(sort->pressScale, 1.0f);
  EXPECT_EQ(screen->getSortLabel()->getString(), "Sort");
  EXPECT_EQ(screen->getSortLabel()->getColor(), engine::Color3B(98, 105, 101));
  PEInputBox* search = screen->getSearchBox();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->getPosition(), Vec2(541, top));
  EXPECT_EQ(search->getAnchorPoint(), Vec2(0.5f, 1));
  EXPECT_EQ(search->getLocalZOrder(), 2001);
  EXPECT_EQ(search->maxLength, 50);
  EXPECT_EQ(search->getPlaceholderLabel()->getString(), "Nickname");

  PEScrollingLayer* list = screen->getScrollingLayer();
  EXPECT_EQ(list->getContentSize(), Size(800, 300));
  EXPECT_EQ(list->getPosition(), Vec2::ZERO);
  EXPECT_EQ(list->getLocalZOrder(), 2000);
  EXPECT_NE(screen->getCloseButton(), nullptr);
  EXPECT_NE(screen->getVersionLabel(), nullptr);
}

TEST_F(WelcomeExistingPlayerSceneTest, RowLayoutForEachNumberOfUsers) {
  // Cards are 247.5 apart, 230 of it the card itself. A row narrower than the 800 point list is
  // centred: two cards stand at 400 - 123.75 and 400 + 123.75. Four need 4 * 247.5 = 990, so the
  // row starts at 123.75 and scrolls. The right end is always the last card's x plus 123.75.
  const struct {
    std::vector<std::string> users;
    std::vector<float> xs;
    float right;
    bool scrolls;
  } cases[] = {
      {{}, {400}, 523.75f, false},
      {{"u1"}, {276.25f, 523.75f}, 647.5f, false},
      {{"u1", "u2"}, {152.5f, 400, 647.5f}, 771.25f, false},
      {{"u1", "u2", "u3"}, {123.75f, 371.25f, 618.75f, 866.25f}, 990, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.users.size());
    // Users of the earlier rounds are still there, so each case has to list them again and add to
    // them.
    makeUsers(c.users);
    WelcomeExistingPlayerScene* screen = runList();
    const std::vector<PEButton*>& row = screen->getUserButtons();
    // Stops the test before a shorter row could be indexed past its end.
    ASSERT_EQ(row.size(), c.xs.size());
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_NEAR(row[i]->getPositionX(), c.xs[i], 0.01) << i;
      EXPECT_FLOAT_EQ(row[i]->getPositionY(), -150);
      EXPECT_EQ(row[i]->getContentSize(), Size(230, 150));
    }
    EXPECT_EQ(row.back()->getName(), "") << "\"Add a user\" ends the row";
    EXPECT_EQ(row.back()->getTag(), -1);
    EXPECT_NEAR(screen->getScrollingLayer()->getScrollRect().size.width, c.right, 0.01);
    EXPECT_EQ(screen->getScrollingLayer()->horizontalScrollEnabled, c.scrolls);
    EXPECT_FALSE(screen->getScrollingLayer()->verticalScrollEnabled);
  }
}

TEST_F(WelcomeExistingPlayerSceneTest, UserButtonsCarryNameDateAndDeleteMark) {
  makeUsers({"kai"});
  // Replaces the time makeUsers gave, so that the card's tag can be compared with a known number
  // of seconds.
  touchUser("kai", 1700001234);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // list is built.
  std::ofstream(AppDelegate::getInstance()->getUserFolder("notes.txt")) << "not a user";
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_EQ(rowNames(screen), (std::vector<std::string>{"kai", ""})) << "a file is no user";
  PEButton* kai = screen->getUserButtons()[0];
  EXPECT_EQ(kai->getTag(), 1700001234);
  EXPECT_EQ(kai->longPressMillis, 7000);
  PEButton* mark = deleteMark(kai);
  ASSERT_NE(mark, nullptr);
  // Centred on the card's top right corner, off the card's face.
  EXPECT_EQ(mark->getPosition(), Vec2(230, 150));
  EXPECT_FLOAT_EQ(mark->touchMargin, 20);
  // The mark is 20 points wide as drawn, whatever the size of its content before scaling.
  EXPECT_NEAR(mark->getContentSize().width * mark->getScaleX(), 20, 0.01);
  EXPECT_EQ(mark->getNode()->getColor(), engine::Color3B::WHITE);
  PEButton* add = screen->getUserButtons()[1];
  EXPECT_EQ(add->longPressMillis, 7000);
}

TEST_F(WelcomeExistingPlayerSceneTest, SortOrders) {
  // The folders' times rise in the order Bx, bx, a, and types 0 and 2 both put the newest first;
  // they differ only in the label. By name the bytes decide, so the capital B (0x42) comes before
  // a (0x61).
  const struct {
    int type;
    std::vector<std::string> order;
    const char* label;
  } cases[] = {
      {0, {"a", "bx", "Bx", ""}, "Sort"},
      {1, {"Bx", "a", "bx", ""}, "Sort by name"},
      {2, {"a", "bx", "Bx", ""}, "Sort by date"},
  };
  makeUsers({"Bx", "bx", "a"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    WelcomeExistingPlayerScene::sortType = c.type;
    WelcomeExistingPlayerScene* screen = runList();
    EXPECT_EQ(rowNames(screen), c.order);
    EXPECT_EQ(screen->getSortLabel()->getString(), c.label);
  }
}

TEST_F(WelcomeExistingPlayerSceneTest, ChoosingAnOrderFromTheSortControl) {
  makeUsers({"Bx", "bx", "a", "c"});
  WelcomeExistingPlayerScene* screen = runList();
  // Set to something other than 0, or the reset to the beginning could not be told from the value
  // SetUp left.
  WelcomeExistingPlayerScene::scrollX = -100;
  tapOn(screen->getSortButton(), 1);
  PESelectBox* box = PESelectBox::getCurrent();
  ASSERT_NE(box, nullptr);
  std::vector<std::string> values;
  // The box may hold other nodes too, so only the children that are items are read, in their
  // order.
  for (engine::Node* child : box->getScrollingLayer()->innerNode->getChildren()) {
    if (auto* item = dynamic_cast<PESelectBoxItem*>(child)) values.push_back(item->getValue());
  }
  EXPECT_EQ(values, (std::vector<std::string>{"Sort by name", "Sort by date"}));
  // Takes away the requests made so far, so that a sound found later comes from choosing the
  // order.
  PEAudio::takeRequests();
  // Rows hang 26 points high from the list's top, "Sort by name" first.
  const engine::Rect list = worldBox(box->getContentLayer());
  // Half of a 26 point row, so the tap lands in the middle of the first one.
  tap(Vec2(list.getMidX(), list.getMaxY() - 13), 2);
  frames(2);
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(WelcomeExistingPlayerScene::sortType, 1);
  EXPECT_EQ(WelcomeExistingPlayerScene::scrollX, 0) << "a new order starts at the beginning";
  EXPECT_EQ(screen->getSortLabel()->getString(), "Sort by name");
  EXPECT_EQ(screen->getSortLabel()->getColor(), engine::Color3B(30, 40, 34));
  EXPECT_EQ(rowNames(screen), (std::vector<std::string>{"Bx", "a", "bx", "c", ""}));
  // Other effects may be requested as well; it is enough that one of them is this sound.
  bool put = false;
  for (const PEAudio::EffectRequest& request : PEAudio::takeRequests()) put |= request.path == "se/put.m4a";
  EXPECT_TRUE(put);
}

TEST_F(WelcomeExistingPlayerSceneTest, SearchKeepsNamesHoldingTheKeywordByteForByte) {
  makeUsers({"okay", "ka", "Ka", "kai"});
  // Order by name makes the expected rows independent of the folders' times.
  WelcomeExistingPlayerScene::sortType = 1;
  WelcomeExistingPlayerScene* screen = runList();
  // "ka" also finds "okay", where it stands in the middle, but not "Ka". With "zz" no user is left
  // and "Add a user" still ends the row; an empty keyword brings everybody back.
  const struct {
    const char* keyword;
    std::vector<std::string> kept;
  } cases[] = {
      {"ka", {"ka", "kai", "okay", ""}},
      {"Ka", {"Ka", ""}},
      {"zz", {""}},
      {"", {"Ka", "ka", "kai", "okay", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    WelcomeExistingPlayerScene::scrollX = -50;
    typeAndClose(screen->getSearchBox(), c.keyword);
    EXPECT_EQ(rowNames(screen), c.kept);
    EXPECT_EQ(WelcomeExistingPlayerScene::searchKeyword, c.keyword);
  }
  // A new keyword starts the row at its beginning; the same one keeps the place.
  WelcomeExistingPlayerScene::scrollX = -50;
  // The loop ended on the empty keyword, so "ka" is a change here and the same keyword the second
  // time.
  typeAndClose(screen->getSearchBox(), "ka");
  EXPECT_EQ(WelcomeExistingPlayerScene::scrollX, 0);
  WelcomeExistingPlayerScene::scrollX = -50;
  typeAndClose(screen->getSearchBox(), "ka");
  EXPECT_EQ(WelcomeExistingPlayerScene::scrollX, -50);
  // The keyword outlives the screen.
  WelcomeExistingPlayerScene* again = runList();
  EXPECT_EQ(again->getSearchBox()->getText(), "ka");
  EXPECT_EQ(rowNames(again), (std::vector<std::string>{"ka", "kai", "okay", ""}));
}

TEST_F(WelcomeExistingPlayerSceneTest, KeysScrollTheRowWithinItsLimits) {
  makeUsers({"u1", "u2", "u3", "u4"});
  WelcomeExistingPlayerScene* screen = runList();
  // Five buttons: the row is 1237.5 wide, so it moves at most 437.5 to the left.
  const struct {
    engine::EventKeyboard::KeyCode key;
    int frames;
    float x;
  } steps[] = {
      {engine::EventKeyboard::KeyCode::KEY_RIGHT_ARROW, 12, -800.0f / 3},
      {engine::EventKeyboard::KeyCode::KEY_LEFT_ARROW, 12, 0},
      {engine::EventKeyboard::KeyCode::KEY_PAGE_DOWN, 40, -437.5f},
      {engine::EventKeyboard::KeyCode::KEY_PAGE_UP, 40, 0},
  };
  // Each step starts where the one before ended: the right arrow moves a third of the 800 point
  // list, about 266.7, and the left arrow undoes it. Page Down stops at the row's limit.
  for (const auto& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.key));
    pressOnly(s.key);
    frames(s.frames);
    EXPECT_NEAR(innerX(screen), s.x, 0.5);
  }
  // Makes sure that no scrolling key was taken for quitting, so that the counts after it start
  // from zero.
  EXPECT_EQ(quits, 0);
  escape();
  EXPECT_EQ(quits, 1) << "Escape released quits";
  tapOn(screen->getCloseButton(), 9);
  EXPECT_EQ(quits, 2) << "so does the close button";
}

TEST_F(WelcomeExistingPlayerSceneTest, ChoosingAUserGoesHomeAndTheRowComesBackWhereItWas) {
  makeUsers({"u1", "u2", "u3", "u4"});
  WelcomeExistingPlayerScene* screen = runList();
  pressOnly(engine::EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  ASSERT_NEAR(innerX(screen), -437.5f, 0.5);
  // Newest first, the third card is u2. It stands at 618.75 in the row, and with the row moved by
  // -437.5 at 181.25 in the list, where it can be tapped.
  PEButton* chosen = screen->getUserButtons()[2];
  // The name is copied before the tap, because the card belongs to a screen that is about to be
  // replaced.
  const std::string name = chosen->getName();
  tapOn(chosen, 1);
  frames(2);
  EXPECT_NE(screen->loadingDialogBox, nullptr);
  EXPECT_EQ(settledOn(kFirstVisitScreen), kFirstVisitScreen);
  EXPECT_EQ(AppDelegate::getInstance()->getCurrentUserName(), name);
  // A new screen with the old offset shows that the place comes from the static value and not from
  // the screen that was left.
  WelcomeExistingPlayerScene* back = runList();
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(innerX(back), -437.5f, 0.5);
}

TEST_F(WelcomeExistingPlayerSceneTest, ATapEndingALongDragChoosesNobody) {
  makeUsers({"u1", "u2", "u3", "u4"});
  WelcomeExistingPlayerScene* screen = runList();
  PEButton* button = screen->getUserButtons()[1];
  const Vec2 start = worldCentre(button);
  began(start, 1);
  frame();
  // Five moves of 8 points take the touch 40 points to the left. It is still within the 230 point
  // card, so its release would choose the user if the drag did not count.
  for (int dx = 8; dx <= 40; dx += 8) {
    moved(start + Vec2(-dx, 0), 1);
    step();
  }
  ended(start + Vec2(-40, 0), 1);
  frames(3);
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  // Waits as long as a change of screen could take, so a late choice would show here too.
  EXPECT_EQ(settledScreen(), "WelcomeExistingPlayerScene");
  EXPECT_EQ(AppDelegate::getInstance()->getCurrentUserName(), "");
}

TEST_F(WelcomeExistingPlayerSceneTest, AddAUserOpensTheNicknameScreen) {
  makeUsers({"u1"});
  WelcomeExistingPlayerScene* screen = runList();
  tapOn(screen->getUserButtons().back(), 1);
  EXPECT_EQ(settledScreen(), "WelcomeNewPlayerScene");
}

TEST_F(WelcomeExistingPlayerSceneTest, TeacherModeTintsTheDeleteMarksUntilTheGestureAgain) {
  makeUsers({"u1", "u2"});
  WelcomeExistingPlayerScene* screen = runList();
  EXPECT_TRUE(screen->unlockGestureEnabled);
  // Each round calls onUnlock once: the first switches teacher mode from 0 to 2, the second back
  // to 0.
  const struct {
    int teacherMode;
    engine::Color3B tint;
  } cases[] = {{2, engine::Color3B(255, 86, 107)}, {0, engine::Color3B::WHITE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.teacherMode);
    screen->onUnlock();
    frames(2);
    EXPECT_EQ(Settings::getInstance()->teacherMode, c.teacherMode);
    // The gesture puts a new list in place of the old one, so the pointer has to be fetched again
    // before the cards are read or onUnlock is called in the next round.
    screen = dynamic_cast<WelcomeExistingPlayerScene*>(PEBaseScene::getRunningBaseScene());
    ASSERT_NE(screen, nullptr) << "a new player list";
    for (PEButton* button : screen->getUserButtons()) {
      // "Add a user" stands for no user, so no delete mark is expected on it.
      if (button->getName().empty()) continue;
      ASSERT_NE(deleteMark(button), nullptr);
      EXPECT_EQ(deleteMark(button)->getNode()->getColor(), c.tint) << button->getName();
    }
  }
}

TEST_F(WelcomeExistingPlayerSceneTest, AnEarlyUrlOnlyMakesTheLogoSpeak) {
  WelcomeExistingPlayerScene* screen = runList();
  engine::Node* logo = screen->getContentLayer()->getChildByTag(WelcomeExistingPlayerScene::kLogoTag);
  screen->onOpenUrl();
  EXPECT_NE(logo->getChildByName("speech"), nullptr);
  EXPECT_EQ(runningScreen(), "WelcomeExistingPlayerScene");
}

TEST_F(WelcomeExistingPlayerSceneTest, ResultDialogReloadsWhenAsked) {
  makeUsers({"u1"});
  WelcomeExistingPlayerScene* screen = runList();
  screen->beginLoadingDialog("Loading");
  // The last argument asks for the reload: closing the dialog then runs a new list instead of
  // going on with this one.
  screen->showDoneDialog("Done", "Uploaded", true);
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  ASSERT_NE(screen->dialogBox, nullptr);
  EXPECT_EQ(messageOf(screen->dialogBox), "Uploaded");
  const std::vector<PEButton*> buttons = buttonsOf(screen->dialogBox);
  ASSERT_EQ(buttons.size(), 1u);
  tapOn(buttons[0], 1);
  frames(2);
  // The class name alone would also fit the old screen, so the instances are compared as well.
  EXPECT_NE(PEBaseScene::getRunningBaseScene(), screen);
  EXPECT_EQ(runningScreen(), "WelcomeExistingPlayerScene");
}

}  // namespace
}  // namespace welcometest
