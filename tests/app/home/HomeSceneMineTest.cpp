/*
 * Checks the tabs for the child's own works and for assignments: their cards, titles, settings
 * dialog, reloads and the way back to the menu. open() builds a tab and loaded() runs frames until
 * its list is there; then the tests act on the tab and compare the list, the user and the settings
 * file. The page size and the scroll offset belong to the user, not to the tab, so they carry over
 * from one tab to the next. Tests that change the page size therefore set it back to 100 at their
 * end.
 */
#include "app/home/HomeFixture.h"
#include "engine/base/EventKeyboard.h"
#include "home/HomePerPageDialog.h"
#include "home/HomeScene.h"
#include "home/HomeSceneAssignment.h"
#include "home/HomeSceneMine.h"
#include "home/HomeTab.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

class HomeSceneMineTest : public HomeFixture {
 protected:
  // Hands its arguments to the tab's createScene(): the quiet flag for HomeSceneMine, nothing for
  // HomeSceneAssignment. The result is null if a scene of another class is running after the three
  // frames.
  template <class Tab, class... Args>
  Tab* open(Args... args) {
    director->replaceScene(Tab::createScene(args...));
    frames(3);
    return dynamic_cast<Tab*>(running());
  }
  // Frames until the list has loaded.
  bool loaded(HomeProjectSelector* list) {
    return frameUntil([list] { return !list->isLoading(); });
  }
  // Null unless the box has exactly one input field, so a second field would fail the tests
  // instead of being picked by chance.
  static PEInputBox* fieldOf(PEDialogBox* box) {
    std::vector<PEInputBox*> fields;
    collect(box, fields);
    return fields.size() == 1 ? fields[0] : nullptr;
  }
  // Finds the button by the text it shows and returns null when there is none.
  static PEButton* okOf(PEDialogBox* box) {
    std::vector<PEButton*> buttons;
    collect(box->contentLayer, buttons);
    for (PEButton* button : buttons) {
      if (showsText(button, "OK")) return button;
    }
    return nullptr;
  }
  static std::string settingsPath() { return user()->getSettingsJsonPath(); }
};

// parse() says whether the text counts as a whole number, and normalise() gives the text to show
// for it. Numbers are brought into 1 to 999, while text that is no number becomes the default 100.
TEST_F(HomeSceneMineTest, TheEntryIsNormalisedToAWholeNumberFromOneTo999) {
  struct Case {
    const char* typed;
    const char* shown;
    bool number;
  };
  // "1000" is cut to 999, "-3" is raised to 1, and "042" loses its zero. An empty field counts as
  // a number and gives 1. A space in front, a decimal point or a lone minus sign makes the text
  // invalid. The twenty nines do not fit an int but still end at 999 instead of overflowing.
  const Case cases[] = {{"0", "1", true},
                        {"", "1", true},
                        {"999", "999", true},
                        {"1000", "999", true},
                        {"7", "7", true},
                        {"042", "42", true},
                        {"-3", "1", true},
                        {"abc", "100", false},
                        {"12a", "100", false},
                        {"1.5", "100", false},
                        {" 5", "100", false},
                        {"-", "100", false},
                        {"99999999999999999999", "999", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(HomePerPageDialog::normalise(c.typed), c.shown) << '"' << c.typed << '"';
    int value = -1;
    EXPECT_EQ(HomePerPageDialog::parse(c.typed, &value), c.number) << '"' << c.typed << '"';
  }
}

TEST_F(HomeSceneMineTest, OwnWorksShowAsCardsAndTheTabReadsItsTexts) {
  writeOwnWorks(5);
  HomeSceneMine* mine = open<HomeSceneMine>(false);
  ASSERT_NE(mine, nullptr);
  HomeProjectSelector* list = mine->getSelector();
  ASSERT_TRUE(loaded(list));
  EXPECT_EQ(list->getItems().size(), 5u);
  EXPECT_TRUE(showsText(list, "Work 1"));
  EXPECT_TRUE(showsText(mine->getTab()->getTitleBlock(), "My stuff"));
  EXPECT_TRUE(showsText(mine->getTab()->getTitleBlock(), "Make your original work!"));
  // A page holds no more than the user's count.
  user()->setPerPageMyWorks(3);
  // The new page size is set while the first tab is open, and a newly built tab takes it up: three
  // of the five works show.
  HomeSceneMine* fewer = open<HomeSceneMine>(true);
  ASSERT_TRUE(loaded(fewer->getSelector()));
  EXPECT_EQ(fewer->getSelector()->getItems().size(), 3u);
  user()->setPerPageMyWorks(100);
}

// Empty names from the server must not leave the title blank, so the tab falls back to its own
// texts. With a name and a description it shows those instead.
TEST_F(HomeSceneMineTest, TheAssignmentsTabIsTitledByTheClassroom) {
  struct Case {
    const char* name;
    const char* description;
    const char* title;
    const char* subtitle;
  };
  const Case cases[] = {{"", "", "Assignments", "Let's turn in assignments!"},
                        {"Class 3B", "Robots this term", "Class 3B", "Robots this term"}};
  for (const Case& c : cases) {
    // Built with the keys setClassroom() reads, so the classroom gets its name and description and
    // not just its id.
    picojson::object reply;
    reply["classroom_id"] = picojson::value(std::string("room"));
    reply["classroom_name"] = picojson::value(std::string(c.name));
    reply["classroom_description"] = picojson::value(std::string(c.description));
    user()->setClassroom(reply);
    HomeSceneAssignment* tab = open<HomeSceneAssignment>();
    ASSERT_NE(tab, nullptr);
    engine::Node* block = tab->getTab()->getTitleBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(showsText(block, c.title)) << c.title;
    EXPECT_TRUE(showsText(block, c.subtitle)) << c.subtitle;
    EXPECT_EQ(tab->getTab()->getMascot(), nullptr);
  }
}

TEST_F(HomeSceneMineTest, OkWithAnUnchangedValueWritesNothingButReloadsTheList) {
  for (bool assignments : {false, true}) {
    SCOPED_TRACE(assignments);
    // The two tabs are different classes, and ?: needs one common type. Casting one side to the
    // base lets the other side convert by itself.
    HomeTabProjectScene* tab = assignments ? static_cast<HomeTabProjectScene*>(open<HomeSceneAssignment>())
                                           : open<HomeSceneMine>(true);
    ASSERT_NE(tab, nullptr);
    HomeProjectSelector* list = tab->getSelector();
    ASSERT_TRUE(loaded(list));
    // With the file gone, any save would bring it back. Its absence after OK thus proves that
    // nothing was written.
    platform::removeFile(settingsPath());
    ASSERT_FALSE(fileExists(settingsPath()));
    PEButton* gear = tab->getTab()->getSettingsButton();
    ASSERT_NE(gear, nullptr);
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    tapNode(gear);
    ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
    PEDialogBox* box = PEDialogBox::openDialogBoxes.back();
    EXPECT_EQ(box->frameLayer->getContentSize(), Size(600, 300));
    EXPECT_TRUE(showsText(box, assignments ? "Assignment Settings" : "My Stuff Settings"));
    EXPECT_TRUE(showsText(box, assignments ? "Assignments per page" : "Works per page"));
    PEInputBox* field = fieldOf(box);
    ASSERT_NE(field, nullptr);
    // The default shows because no test leaves another page size behind. Three characters are just
    // enough for the upper limit, 999.
    EXPECT_EQ(field->getText(), "100");
    EXPECT_EQ(field->maxLength, 3);
    EXPECT_EQ(field->keyboardKind, 7);
    // Taken right before OK, so that the difference of one below is the reload caused by OK.
    const int loads = list->getLoadCount();
    PEButton* ok = okOf(box);
    ASSERT_NE(ok, nullptr);
    tapNode(ok);
    frames(2);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
    EXPECT_FALSE(fileExists(settingsPath()));
    EXPECT_EQ(list->getLoadCount(), loads + 1);
    EXPECT_EQ(list->loadingDialogBox, nullptr);
  }
}

// A changed number has to arrive in three places: the user, the open list and the settings file.
// The list then loads again and shows four of the six works, with no new tab needed.
TEST_F(HomeSceneMineTest, OkStoresAChangedValueAndPassesItToTheList) {
  writeOwnWorks(6);
  HomeSceneMine* mine = open<HomeSceneMine>(true);
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(loaded(mine->getSelector()));
  PEDialogBox* box = mine->showSettingsDialog();
  ASSERT_NE(box, nullptr);
  PEInputBox* field = fieldOf(box);
  ASSERT_NE(field, nullptr);
  field->setText("4");
  tapNode(okOf(box));
  ASSERT_TRUE(loaded(mine->getSelector()));
  frames(2);
  EXPECT_EQ(user()->getPerPageMyWorks(), 4);
  EXPECT_EQ(mine->getSelector()->getItemsPerPage(), 4);
  EXPECT_EQ(mine->getSelector()->getItems().size(), 4u);
  ASSERT_TRUE(fileExists(settingsPath()));
  // Letters store nothing; the close button leaves without saving.
  box = mine->showSettingsDialog();
  // normalise() would show 100 for this text, but it does not parse as a number, so OK must leave
  // the stored 4 alone.
  fieldOf(box)->setText("abc");
  tapNode(okOf(box));
  frames(2);
  EXPECT_EQ(user()->getPerPageMyWorks(), 4);
  box = mine->showSettingsDialog();
  // A valid number this time, so that only the way of closing can be the reason why 4 stays.
  fieldOf(box)->setText("9");
  ASSERT_NE(box->closeButton, nullptr);
  tapNode(box->closeButton);
  frames(2);
  EXPECT_EQ(user()->getPerPageMyWorks(), 4);
  user()->setPerPageMyWorks(100);
}

TEST_F(HomeSceneMineTest, LeavingTheOwnWorksKeepsTheScrollOffsetAndTheAssignmentsDoNot) {
  // Twelve cards make the list long enough to scroll by the full 120.
  writeOwnWorks(12);
  HomeSceneMine* mine = open<HomeSceneMine>(false);
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(loaded(mine->getSelector()));
  mine->getSelector()->getScrollingLayer()->scrollBy(Vec2(0, 120), 0);
  frame();
  // Scrolling alone stores nothing. The offset is written when the tab is left, here with Escape.
  EXPECT_FALSE(user()->hasScrollOffset("projects"));
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeScene");
  ASSERT_TRUE(user()->hasScrollOffset("projects"));
  EXPECT_NEAR(user()->getScrollOffset("projects"), 120, 0.5f);

  // Quiet keeps the offset; not quiet forgets it.
  HomeSceneMine* quiet = open<HomeSceneMine>(true);
  ASSERT_TRUE(loaded(quiet->getSelector()));
  EXPECT_TRUE(user()->hasScrollOffset("projects"));
  // Opening without quiet drops the offset, so that the own works start at the top again.
  open<HomeSceneMine>(false);
  EXPECT_FALSE(user()->hasScrollOffset("projects"));

  HomeSceneAssignment* tab = open<HomeSceneAssignment>();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(loaded(tab->getSelector()));
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeScene");
  // Leaving the assignments by the same key stores no offset under their name.
  EXPECT_FALSE(user()->hasScrollOffset("assignments"));
}

TEST_F(HomeSceneMineTest, LeavingCancelsTheOpenRequestOnceAndLaterReloadsAreRefused) {
  writeOwnWorks(2);
  HomeSceneMine* mine = open<HomeSceneMine>(true);
  ASSERT_NE(mine, nullptr);
  HomeProjectSelector* list = mine->getSelector();
  ASSERT_TRUE(loaded(list));
  // The extra reference keeps the list valid for all the checks after cancelPending(), and the
  // release() at the end returns it.
  list->retain();
  // Called with false the reload shows the Loading box, which gives cancelPending() both a request
  // and a box to clear away.
  list->reload(false);
  ASSERT_TRUE(list->isLoading());
  EXPECT_NE(list->loadingDialogBox, nullptr);
  // A second reload while loading is refused.
  const int loads = list->getLoadCount();
  // Refused while a load is running, so the counter stays and no second request can fill the grid
  // twice.
  list->reload(true);
  EXPECT_EQ(list->getLoadCount(), loads);
  list->cancelPending();
  EXPECT_TRUE(list->isClosing());
  EXPECT_FALSE(list->isLoading());
  EXPECT_EQ(list->loadingDialogBox, nullptr);
  // Cancelling again must do no harm. Once the list is closing, a reload is refused as well,
  // although nothing is loading any more.
  list->cancelPending();
  list->reload(false);
  EXPECT_EQ(list->getLoadCount(), loads);
  // Gives the cancelled load time to deliver its cards, in case it still could.
  frames(3);
  // The cancelled load had emptied the grid as it started, and never filled it.
  EXPECT_EQ(list->getItems().size(), 0u);
  list->release();
}

TEST_F(HomeSceneMineTest, SyncLoadsTheAssignmentsAgainWithLoading) {
  HomeSceneAssignment* tab = open<HomeSceneAssignment>();
  ASSERT_NE(tab, nullptr);
  HomeProjectSelector* list = tab->getSelector();
  ASSERT_TRUE(loaded(list));
  PEButton* sync = tab->getSyncButton();
  ASSERT_NE(sync, nullptr);
  // The button hangs on the root layer at the tool buttons' height, not inside the list, so it
  // does not scroll away with the cards.
  EXPECT_EQ(sync->getLocalZOrder(), HomeTabScene::kToolButtonZOrder);
  EXPECT_EQ(sync->getParent(), tab->getRootLayer());
  EXPECT_TRUE(showsText(sync, "Sync"));
  const int loads = list->getLoadCount();
  tapNode(sync);
  EXPECT_EQ(list->getLoadCount(), loads + 1);
  // The load may already be over after the tap. What must not happen is a Loading box that stays
  // up without a load behind it.
  EXPECT_TRUE(list->isLoading() || list->loadingDialogBox == nullptr);
  ASSERT_TRUE(loaded(list));
  EXPECT_EQ(list->loadingDialogBox, nullptr);
}

TEST_F(HomeSceneMineTest, TheSyncButtonShowsLoadingWhileTheListComes) {
  HomeSceneAssignment* tab = open<HomeSceneAssignment>();
  ASSERT_NE(tab, nullptr);
  HomeProjectSelector* list = tab->getSelector();
  ASSERT_TRUE(loaded(list));
  // tap() runs no frames, so the load cannot have ended yet and the Loading box is certain to be
  // seen. The touch in the previous test cannot promise that.
  tab->getSyncButton()->tap();
  EXPECT_TRUE(list->isLoading());
  ASSERT_NE(list->loadingDialogBox, nullptr);
  EXPECT_TRUE(showsText(list->loadingDialogBox, "Loading"));
}

TEST_F(HomeSceneMineTest, ReloadAndAParentalChangeBuildTheTabAgain) {
  HomeSceneMine* mine = open<HomeSceneMine>(true);
  ASSERT_NE(mine, nullptr);
  mine->onParentalControlChanged();
  frames(2);
  EXPECT_EQ(runningClass(), "HomeSceneMine");
  // The class is the same before and after, so only a different pointer shows that the tab was
  // built anew.
  EXPECT_NE(running(), mine);
  HomeSceneAssignment* tab = open<HomeSceneAssignment>();
  tab->reload();
  frames(2);
  EXPECT_EQ(runningClass(), "HomeSceneAssignment");
  EXPECT_NE(running(), tab);
}

TEST_F(HomeSceneMineTest, HomeToMyStuffToItsSettingsAndBackByTouchesAndKeys) {
  writeOwnWorks(4);
  screenshotsInBothLanguages("home_mine_flow", [this] {
    // Each language starts again from the home menu, so the menu and the tab are both built with
    // that language's texts.
    director->replaceScene(HomeScene::createScene());
    frames(3);
    auto* home = dynamic_cast<HomeScene*>(running());
    ASSERT_NE(home, nullptr);
    tapNode(home->getTile(HomeScene::MY_STUFF));
    frames(3);
    auto* mine = dynamic_cast<HomeSceneMine*>(running());
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(loaded(mine->getSelector()));
    // The cards are loaded by now, and these frames let the picture come to rest before the
    // screenshot.
    frames(20);
    screenshot(
        std::string("home_mine_") +
        (AppDelegate::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE ? "ja" : "en"));
    tapNode(mine->getTab()->getSettingsButton());
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
  });
  // The dialog of the last (English) pass is open: Escape closes it, then leaves.
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeSceneMine");
  // The first Escape went to the dialog alone and left the tab standing. Only this second one
  // leaves for the home menu.
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeScene");
}

TEST_F(HomeSceneMineTest, AssignmentsScreenshotsInBothLanguages) {
  picojson::object reply;
  // With no name or description the tab shows its own texts, and these are the ones that change
  // with the language.
  reply["classroom_id"] = picojson::value(std::string("room"));
  user()->setClassroom(reply);
  screenshotsInBothLanguages("home_assignments", [this] {
    HomeSceneAssignment* tab = open<HomeSceneAssignment>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(loaded(tab->getSelector()));
    // The dialog is left open, so the screenshot shows the tab with its settings on top.
    tab->showSettingsDialog();
  });
}

}  // namespace
}  // namespace uitest
