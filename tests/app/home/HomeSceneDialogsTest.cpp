/*
 * Drives the home menu in the running test app through taps, long presses and counted frames, then
 * checks which dialog or scene comes of it. Each test arranges the user's settings, classroom or
 * lists, opens a new menu with openHome() and reads the menu's dialogBox, loadingDialogBox and
 * dialog list. The shared PEDialogBox::openDialogBoxes shows whether a box was added, replaced or
 * left behind. Lists load over several frames, so checks on cards and final positions wait for the
 * load first. The last fixture adds an API test server, so that the back button's sign-out can be
 * counted there.
 */
#include "app/home/HomeFixture.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/EventKeyboard.h"
#include "home/HomeScene.h"
#include "home/HomeSceneAssignment.h"
#include "home/HomeSceneMine.h"
#include "sound/PEAudio.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "ui/PEButton.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

class HomeSceneDialogsTest : public HomeFixture {
 protected:
  // Null when some other scene is running after the three frames, for example because the entry
  // led elsewhere. Most callers therefore assert the result before they use it.
  HomeScene* openHome() {
    director->replaceScene(HomeScene::createScene());
    frames(3);
    return dynamic_cast<HomeScene*>(running());
  }
  // The entries of the latest open box's menu.
  static std::vector<engine::MenuItem*> latestMenuItems() {
    // With no box open the result stays empty instead of reading back() of an empty vector. A test
    // for a missing menu can thus simply look at the size.
    std::vector<engine::MenuItem*> items;
    if (!PEDialogBox::openDialogBoxes.empty()) collect(PEDialogBox::openDialogBoxes.back(), items);
    return items;
  }
  // Frames until the dialog's list has loaded and the box has slid home.
  bool settled(HomeScene* home) {
    // False means that no dialog list exists or that its load did not end in time, so callers
    // assert the result. The 25 frames last about 417 ms at 60 frames a second, longer than the
    // 0.3 s slide, which takes 18 frames.
    HomeProjectSelector* list = home->getDialogList();
    if (list == nullptr) return false;
    if (!frameUntil([list] { return !list->isLoading(); })) return false;
    frames(25);
    return true;
  }
  // An empty id stands for no classroom. The loops below pass it to get the plain menu back after
  // a pass with "room".
  static void setClassroom(const std::string& id) { user()->setClassroomId(id); }
  // Templates "Template 1" … "Template n", which the New work dialog offers.
  static void writeTemplates(int count) { writeOwnList(count, 10000300, "Template "); }
};

// The height depends on the number of works: up to three fit the 360 box, from four on it is 430.
// The box can get its height only when the load has ended, which is why it stays hidden until
// then.
TEST_F(HomeSceneDialogsTest, NewWorkGrowsAboveThreeWorksAndSlidesIn) {
  struct Case {
    int works;
    float height;
  };
  // 3 and 4 stand on either side of the step. 0 shows that an empty list still opens the dialog,
  // and 7 that the box stays at 430 instead of growing with each work.
  for (const Case& c : {Case{0, 360}, Case{3, 360}, Case{4, 430}, Case{7, 430}}) {
    SCOPED_TRACE(c.works);
    writeTemplates(c.works);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    // Counted before the tap, so that the comparison at the end of the pass holds even if boxes
    // were open already.
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    tapNode(home->getTile(HomeScene::NEW_WORK));
    ASSERT_NE(home->dialogBox, nullptr);
    PEDialogBox* box = home->dialogBox;
    HomeProjectSelector* list = home->getDialogList();
    ASSERT_NE(list, nullptr);
    // Without its own background: the box's white shows through.
    EXPECT_EQ(list->getBackground(), nullptr);
    // Hidden behind the menu's "Loading" until the works are there.
    if (list->isLoading()) {
      // The load may have ended by now. The hidden state is therefore checked only while there is
      // still one to see.
      EXPECT_FALSE(box->isVisible());
      ASSERT_NE(home->loadingDialogBox, nullptr);
      EXPECT_TRUE(showsText(home->loadingDialogBox, "Loading"));
    }
    ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(home->loadingDialogBox, nullptr);
    // The count differs in each pass, so cards left over from the previous pass's list would show
    // up here.
    EXPECT_EQ(list->getItems().size(), static_cast<size_t>(c.works));
    EXPECT_EQ(box->frameLayer->getContentSize(), Size(640, c.height));
    // This dialog has no button band, so its list fills the whole content layer. The Recommended
    // dialog below differs in this while it opens by itself.
    EXPECT_EQ(list->getContentSize(), box->contentLayer->getContentSize());
    // It starts above the window and comes down in 0.3 s.
    const float start = box->frameLayer->getPositionY();
    frames(25);
    const float home_ = box->frameLayer->getPositionY();
    // Y grows upwards, so a box that comes down from above has the larger value at its start.
    EXPECT_GT(start, home_);
    EXPECT_NEAR(start, home->getRootLayer()->getContentSize().height, 20.0f);
    // Five more frames with exactly the same position prove that the slide has ended and was not
    // merely slow.
    frames(5);
    EXPECT_EQ(box->frameLayer->getPositionY(), home_);
    if (c.works == 7) screenshot("home_new_work");
    // The close button ends the dialog and releases the list.
    tapNode(box->closeButton);
    frames(2);
    // Both pointers must be cleared along with the box. Otherwise the menu would go on pointing at
    // a dialog that is closed.
    EXPECT_EQ(home->dialogBox, nullptr);
    EXPECT_EQ(home->getDialogList(), nullptr);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  }
}

TEST_F(HomeSceneDialogsTest, NewWorkDialogScreenshotsInBothLanguages) {
  writeTemplates(5);
  // The steps run once for each language, and each run opens a new menu so that its texts are
  // built in that language. An ASSERT inside the lambda leaves only the lambda, not the test.
  screenshotsInBothLanguages("home_new_work_dialog", [this] {
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    home->showNewWorkDialog();
    ASSERT_TRUE(settled(home));
  });
}

// While the recommendations open by themselves, the box has an extra band of 50 for the button
// that stops this: 360 + 50 = 410. Tapping it must close the dialog, clear the flag and store the
// change.
TEST_F(HomeSceneDialogsTest, RecommendedOffersToStayClosedOnlyWhileItOpensByItself) {
  for (bool popup : {true, false}) {
    SCOPED_TRACE(popup);
    // Set before the menu opens, and in each pass, because the first pass ends with the flag
    // turned off by the button itself.
    user()->setAutoPopupRecommend(popup);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getRecommendButton(), nullptr);
    tapNode(home->getRecommendButton());
    PEDialogBox* box = home->dialogBox;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The button's band comes under the 640 × 360 box's list.
    const Size size(640, popup ? 410 : 360);
    // Checked before and after the load: unlike the New work box, this one must have its final
    // size from the start.
    EXPECT_EQ(box->frameLayer->getContentSize(), size);
    EXPECT_TRUE(showsText(box, "Recommended"));
    ASSERT_TRUE(settled(home));
    EXPECT_EQ(box->frameLayer->getContentSize(), size);
    std::vector<PEButton*> buttons;
    collect(box->contentLayer, buttons);
    // Stays null when no button shows the text, which is the expected result of the second pass.
    PEButton* never = nullptr;
    for (PEButton* button : buttons) {
      if (showsText(button, "Do not show next time")) never = button;
    }
    HomeProjectSelector* list = home->getDialogList();
    ASSERT_NE(list, nullptr);
    // Without the band the list takes the whole content layer. The remaining checks need the
    // button, so this pass ends here.
    if (!popup) {
      EXPECT_EQ(never, nullptr);
      EXPECT_EQ(list->getContentSize(), box->contentLayer->getContentSize());
      continue;
    }
    ASSERT_NE(never, nullptr);
    // The cards' list (which clips them) ends above the button's band.
    EXPECT_GE(worldBox(list).getMinY(), worldBox(never).getMaxY());
    // The 50 missing from the list's height is the same 50 by which the box has grown, so the
    // cards keep the room they have without the button.
    EXPECT_EQ(list->getContentSize(), Size(box->contentLayer->getContentSize().width,
                                           box->contentLayer->getContentSize().height - 50));
    // The cards' own boxes are compared as well, not just the list's frame. A card reaching under
    // the button would fail here even where the list clips it from view.
    for (PEButton* card : list->getItems()) EXPECT_FALSE(worldBox(card).intersectsRect(worldBox(never)));
    screenshot("home_recommended");
    tapNode(never);
    frames(2);
    EXPECT_FALSE(user()->isAutoPopupRecommend());
    EXPECT_EQ(home->dialogBox, nullptr);
    // Stored: a fresh read of the settings file agrees.
    PEUser stored("kid");
    ASSERT_TRUE(stored.load());
    EXPECT_FALSE(stored.isAutoPopupRecommend());
  }
}

// The menu holds a single dialog at a time. Opening New work while Recommended is up must close
// the old list first and then put the new box in its place.
TEST_F(HomeSceneDialogsTest, NewWorkOverRecommendedClosesRecommendedFirst) {
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  const size_t boxes = PEDialogBox::openDialogBoxes.size();
  home->showRecommendDialog();
  ASSERT_TRUE(settled(home));
  PEDialogBox* recommended = home->dialogBox;
  HomeProjectSelector* recommendedList = home->getDialogList();
  ASSERT_NE(recommended, nullptr);
  // Closing the dialog may drop the last reference to its list. The extra one keeps the object
  // alive until isClosing() has been read, and the release() below gives it back.
  recommendedList->retain();
  // tap() calls the tile directly, so no touch has to get past the open Recommended box.
  home->getTile(HomeScene::NEW_WORK)->tap();
  EXPECT_TRUE(recommendedList->isClosing());
  recommendedList->release();
  ASSERT_NE(home->dialogBox, nullptr);
  EXPECT_NE(home->dialogBox, recommended);
  ASSERT_TRUE(settled(home));
  EXPECT_TRUE(showsText(home->dialogBox, "New work"));
  // Just one box more than at the start. A Recommended box left open underneath would make it two.
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
}

// Each button has its own threshold, 1,500 ms for New work and 2,000 ms for Assignments. A shorter
// hold counts as an ordinary tap, and a longer one opens the restore menu instead of doing what
// the tap does.
TEST_F(HomeSceneDialogsTest, HoldsOpenTheRestoreMenusOnlyWhenLongEnough) {
  struct Case {
    const char* name;
    bool assignments;
    int heldFrames;
    bool menu;
  };
  // 60 frames a second: 84 frames are 1,400 ms, 92 more than 1,500 ms.
  const Case cases[] = {{"new work 1,400 ms", false, 84, false},
                        {"new work 1,500 ms", false, 92, true},
                        {"assignments 1,900 ms", true, 114, false},
                        {"assignments 2,000 ms", true, 122, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before openHome(), because the menu has its Assignments button only for a user with a
    // classroom.
    setClassroom(c.assignments ? "room" : "");
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    PEButton* target = c.assignments ? home->getAssignmentButton() : home->getTile(HomeScene::NEW_WORK);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->longPressMillis, c.assignments ? 2000 : 1500);
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    // For Assignments, 114 frames make 1,900 ms, just too short, and 122 make about 2,033 ms, just
    // long enough.
    pressNode(target, c.heldFrames);
    const std::vector<engine::MenuItem*> items = latestMenuItems();
    // The size is tested first, so items[0] is never read from an empty vector. The tag tells the
    // restore entry from a menu that happens to have one other entry.
    const bool restoreShown = items.size() == 1 && items[0]->getTag() == HomeScene::kRestoreTag;
    EXPECT_EQ(restoreShown, c.menu);
    if (c.menu) {
      // The release after a long press must not count as a tap too: the scene stays, and only the
      // menu's box is added.
      EXPECT_EQ(runningClass(), "HomeScene");
      EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
    } else if (c.assignments) {
      // An ordinary tap: the assignments tab.
      frames(2);
      EXPECT_EQ(runningClass(), "HomeSceneAssignment");
    } else {
      EXPECT_NE(home->dialogBox, nullptr) << "the New work dialog";
    }
  }
}

TEST_F(HomeSceneDialogsTest, RestoreRebuildsTheMenuWhateverTheOutcome) {
  for (bool assignments : {false, true}) {
    SCOPED_TRACE(assignments);
    setClassroom(assignments ? "room" : "");
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    PEButton* from = assignments ? home->getAssignmentButton() : home->getTile(HomeScene::NEW_WORK);
    // Throws away the sounds requested so far, so that the broken sound found below belongs to the
    // restore.
    PEAudio::takeRequests();
    home->showRestoreMenu(from, assignments);
    std::vector<engine::MenuItem*> items = latestMenuItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(showsText(items[0], "Restore"));
    if (!assignments) {
      frames(2);
      screenshot("home_restore_menu");
    }
    // Runs the entry's action directly. The "Restoring" box must be there at once, before any
    // frame has run.
    items[0]->activate();
    ASSERT_NE(home->loadingDialogBox, nullptr);
    EXPECT_TRUE(showsText(home->loadingDialogBox, "Restoring"));
    bool broken = false;
    for (const PEAudio::EffectRequest& request : PEAudio::takeRequests())
      broken = broken || request.path == "se/broken.m4a";
    EXPECT_TRUE(broken);
    // The new scene is a HomeScene as well, so only the pointer shows that the menu was rebuilt.
    // From here on the old pointer may be compared but not followed.
    ASSERT_TRUE(frameUntil([home, this] { return running() != home; }));
    EXPECT_EQ(runningClass(), "HomeScene");
  }
}

TEST_F(HomeSceneDialogsTest, MyStuffAndAssignmentsOpenTheirTabs) {
  HomeScene* home = openHome();
  tapNode(home->getTile(HomeScene::MY_STUFF));
  frames(2);
  EXPECT_EQ(runningClass(), "HomeSceneMine");
  // The open menu was built without a classroom, so it takes a second openHome() to get the
  // Assignments button.
  setClassroom("room");
  home = openHome();
  ASSERT_NE(home->getAssignmentButton(), nullptr);
  tapNode(home->getAssignmentButton());
  frames(2);
  EXPECT_EQ(runningClass(), "HomeSceneAssignment");
}

// Mostly the list's type decides: SAMPLE, SCHOOL and COLLABORATION share one tab, and the three
// quest types share another. The names "assignments" and "projects" lead to their tabs as well. A
// name that matches nothing falls back to the home menu.
TEST_F(HomeSceneDialogsTest, OpenSelectorChoosesTheTabByTypeAndName) {
  startCatalogue(
      halcytest::catalogueList("mine2", "MINE") + "," + halcytest::catalogueList("course1", "COURSE") + "," +
      halcytest::catalogueList("sample1", "SAMPLE") + "," + halcytest::catalogueList("works", "SHARED") +
      "," + halcytest::catalogueList("quest1", "QUEST") + "," + halcytest::catalogueList("school1", "SCHOOL") +
      "," + halcytest::catalogueList("together1", "COLLABORATION") + "," +
      halcytest::catalogueList("basic1", "QUEST_BASIC") + "," + halcytest::catalogueList("advanced1", "QUEST_ADVANCED"));
  struct Case {
    const char* name;
    const char* scene;
  };
  // "mine2" shows that type MINE is enough without the name "projects". "Projects" with a capital
  // matches nothing, so names are compared with their case.
  const Case cases[] = {{"assignments", "HomeSceneAssignment"},
                        {"projects", "HomeSceneMine"},
                        {"mine2", "HomeSceneMine"},
                        {"course1", "HomeSceneCourseProject"},
                        {"sample1", "HomeSceneSampleProject"},
                        {"school1", "HomeSceneSampleProject"},
                        {"together1", "HomeSceneSampleProject"},
                        {"works", "HomeSceneShared"},
                        {"quest1", "HomeSceneQuestProject"},
                        {"basic1", "HomeSceneQuestProject"},
                        {"advanced1", "HomeSceneQuestProject"},
                        {"nothing", "HomeScene"},
                        {"Projects", "HomeScene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from a tab, so that a home menu is a real change.
    director->replaceScene(HomeSceneMine::createScene(true));
    frames(2);
    // Even an unknown name returns true and is remembered as the last opened selector, because
    // falling back to the home menu counts as opening.
    EXPECT_TRUE(AppDelegate::getInstance()->openSelector(c.name, true));
    frames(2);
    EXPECT_EQ(runningClass(), c.scene);
    EXPECT_EQ(AppDelegate::getInstance()->getLastOpenedSelector(), c.name);
  }
  // The flag reaches the own works: quiet keeps the stored scroll offset,
  // not quiet forgets it.
  for (bool quiet : {true, false}) {
    // Stored again in each pass, so that both start with an offset to keep or to lose.
    user()->setScrollOffset("projects", 50);
    AppDelegate::getInstance()->openSelector("projects", quiet);
    // Read before any frame runs: the offset must be gone as soon as openSelector() returns, not
    // some frames later.
    EXPECT_EQ(user()->hasScrollOffset("projects"), quiet);
    frames(2);
    EXPECT_EQ(runningClass(), "HomeSceneMine");
  }
}

TEST_F(HomeSceneDialogsTest, AResizeKeepsTheMenuCentredAndTheAssignmentsButtonInTheCorner) {
  setClassroom("room");
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  resizeWindow(1600, 700);
  frames(2);
  const Size content = home->getContentLayer()->getContentSize();
  // The menu is 800 × 431, and half of the remaining space goes to each side. A content layer
  // 1,200 wide, for example, gives x = (1200 - 800) / 2 = 200.
  EXPECT_EQ(home->getMenuLayer()->getPosition(), Vec2((content.width - 800) / 2, (content.height - 431) / 2));
  const Size screen = home->getContentSize();
  // Y grows upwards, so the largest x and y together mean the top right corner of the screen.
  const engine::Rect corner = worldBox(home->getAssignmentButton());
  EXPECT_NEAR(corner.getMaxX(), screen.width, 0.5f);
  EXPECT_NEAR(corner.getMaxY(), screen.height, 0.5f);
  screenshot("home_resized_assignments");
}

// The back action against the API test server: the sign-out goes out, then
// the player list fades in.
class HomeSignOutTest : public HomeSceneDialogsTest {
 protected:
  void SetUp() override {
    HomeSceneDialogsTest::SetUp();
    // A fatal failure in the base SetUp() ends only that function, so it has to be asked for here
    // before going on.
    if (HasFatalFailure()) return;
    halcytest::useLoopbackApi(server.baseUrl());
  }
  void TearDown() override {
    // The server stops first, and the two frames give callbacks still waiting a chance to run
    // while the app is up. Only then is the loopback setting dropped and the base fixture taken
    // down.
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    HomeSceneDialogsTest::TearDown();
  }

  // Belongs to the fixture object, which is new for each test, so the journal holds this test's
  // requests alone.
  halcytest::ApiTestServer server;
};

TEST_F(HomeSignOutTest, BackSignsOutAtTheServerAndFadesToThePlayerList) {
  server.script("POST", "/api/v1/users/sign_out", halcytest::ApiReply::json("{}"), 1);
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  // Signed in before the tap, so that there is a session for the back button to end.
  user()->setSignedIn(true);
  tapNode(home->getBackButton());
  ASSERT_NE(home->loadingDialogBox, nullptr);
  EXPECT_TRUE(showsText(home->loadingDialogBox, "Loading"));
  // Frames must go on running while the server answers, since the app handles the reply in them.
  // The wait ends when the fade itself is the running scene.
  ASSERT_TRUE(halcytest::framesUntilAnswered(
      [this] { frame(); },
      [this] { return dynamic_cast<engine::TransitionScene*>(director->getRunningScene()); }));
  // Each comparison adds 0 or 1, so this counts the sign-out requests. A second one would fail the
  // test just as a missing one would.
  size_t signOuts = 0;
  for (const halcytest::ApiRequest& request : server.journal())
    signOuts += request.path == "/api/v1/users/sign_out";
  EXPECT_EQ(signOuts, 1u);
  EXPECT_FALSE(user()->isSignedIn());
  // 70 frames are a good second at 60 frames a second, enough for the fade to end and the player
  // list to become the running scene.
  frames(70);
  EXPECT_EQ(runningClass(), "WelcomeExistingPlayerScene");
}

}  // namespace
}  // namespace uitest
