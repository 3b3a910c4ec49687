/*
 * Drives the settings menu in the running application and checks its rows, layout, scrolling and
 * what each row does. A test first sets up the network variable, the user, the language and stored
 * notices or blocked users, then opens the menu and finds rows by their tags. Choosing a row
 * pushes a page, opens a pop-up or the browser, or starts clearing the cache, and popping a page
 * returns to the same menu object. The cache tests replace the scene's static hooks for clock,
 * sleep, clearing and worker start, which has to happen before the row is chosen.
 */
#include <atomic>
#include <set>

#include "app/settings/SettingsMenuFixture.h"
#include "engine/2d/Label.h"
#include "home/HomeScene.h"
#include "settings/SettingScene.h"
#include "settings/SettingSceneAbout.h"
#include "settings/SettingSceneBlockedUsers.h"
#include "settings/SettingSceneNotice.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "support/FailingFolder.h"
#include "support/LoopbackApi.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "utils/PESaveFailure.h"

namespace uitest {
namespace {

using Tag = SettingScene::RowTag;

class SettingSceneTest : public SettingsMenuFixture {
 protected:
  // The Language row chosen: the item of the language in the pop-up it
  // opens, or null.
  engine::MenuItem* chooseLanguageRow(SettingScene* menu, engine::LanguageType language) {
    chooseRow(menu, Tag::kRowLanguage);
    // The pop-up just opened is the last in the list. Without one, or with a dialog on top that
    // has no menu, there is nothing to choose from.
    if (PEDialogBox::openDialogBoxes.empty() || PEDialogBox::openDialogBoxes.back()->menu == nullptr) return nullptr;
    for (engine::Node* child : PEDialogBox::openDialogBoxes.back()->menu->getChildren()) {
      // Each item's tag is the numeric value of its language.
      if (child->getTag() == static_cast<int>(language)) return dynamic_cast<engine::MenuItem*>(child);
    }
    return nullptr;
  }
};

TEST_F(SettingSceneTest, TheRowsFollowTheNetworkTheUserAndTheInstallation) {
  struct Case {
    const char* name;
    const char* network;
    bool signedIn;
    bool supportMail;
    bool font;
    bool noticesAndBlocks;
    // Compared as a whole, so the order of the rows matters as much as their presence.
    std::vector<int> rows;
  };
  // Managing spaces and parental control need the network, and the classroom needs a signed-in
  // user as well. Inquiry depends only on the support address. Font, notices and blocked users
  // depend on their own data and appear offline too. The cases that store notices and blocks stand
  // last, so the earlier ones do not rely on their removal.
  const Case cases[] = {
      {"offline",
       "offline",
       true,
       true,
       false,
       false,
       {Tag::kRowAbout, Tag::kRowFaq, Tag::kRowSettings, Tag::kRowLanguage, Tag::kRowInquiry, Tag::kRowTerms,
        Tag::kRowPrivacy, Tag::kRowRules, Tag::kRowLicense, Tag::kRowClearCache}},
      {"offline without support address",
       "offline",
       false,
       false,
       false,
       false,
       {Tag::kRowAbout, Tag::kRowFaq, Tag::kRowSettings, Tag::kRowLanguage, Tag::kRowTerms, Tag::kRowPrivacy,
        Tag::kRowRules, Tag::kRowLicense, Tag::kRowClearCache}},
      {"online signed out",
       "online",
       false,
       true,
       false,
       false,
       {Tag::kRowAbout, Tag::kRowFaq, Tag::kRowSettings, Tag::kRowManageSpaces, Tag::kRowParentalControl,
        Tag::kRowLanguage, Tag::kRowInquiry, Tag::kRowTerms, Tag::kRowPrivacy, Tag::kRowRules,
        Tag::kRowLicense, Tag::kRowClearCache}},
      {"online signed in",
       "online",
       true,
       true,
       false,
       false,
       {Tag::kRowAbout, Tag::kRowFaq, Tag::kRowSettings, Tag::kRowManageSpaces, Tag::kRowParentalControl,
        Tag::kRowClassroom, Tag::kRowLanguage, Tag::kRowInquiry, Tag::kRowTerms, Tag::kRowPrivacy,
        Tag::kRowRules, Tag::kRowLicense, Tag::kRowClearCache}},
      {"offline with font, notices and blocked users",
       "offline",
       true,
       true,
       true,
       true,
       {Tag::kRowAbout, Tag::kRowFaq, Tag::kRowSettings, Tag::kRowLanguage, Tag::kRowFont, Tag::kRowNotice,
        Tag::kRowInquiry, Tag::kRowTerms, Tag::kRowPrivacy, Tag::kRowRules, Tag::kRowLicense,
        Tag::kRowClearCache, Tag::kRowBlockedUsers}},
      {"everything",
       "online",
       true,
       true,
       true,
       true,
       {Tag::kRowAbout, Tag::kRowFaq, Tag::kRowSettings, Tag::kRowManageSpaces, Tag::kRowParentalControl,
        Tag::kRowClassroom, Tag::kRowLanguage, Tag::kRowFont, Tag::kRowNotice, Tag::kRowInquiry,
        Tag::kRowTerms, Tag::kRowPrivacy, Tag::kRowRules, Tag::kRowLicense, Tag::kRowClearCache,
        Tag::kRowBlockedUsers}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The installation is started before the user and the settings are changed, and all of it is
    // in place before the menu is opened.
    startInstallation(c.supportMail);
    ::setenv("HALCY_NETWORK", c.network, 1);
    user()->setSignedIn(c.signedIn);
    Settings::getInstance()->setAllowChangeFont(c.font);
    if (c.noticesAndBlocks) {
      storeNotices("[" + notice(1, 100, "Hello", "Welcome") + "]");
      block("u-1", "Blocked One");
    }
    SettingScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowTags(menu), c.rows);
  }
}

TEST_F(SettingSceneTest, SixteenRowsFillEightGridRowsOfTwoAndTheArrowsFollowTheScroll) {
  SettingScene* menu = openMenuOfEveryRow();
  ASSERT_NE(menu, nullptr);
  const std::vector<engine::MenuItem*> rows = items(menu);
  ASSERT_EQ(rows.size(), 16u);
  std::set<float> ys;
  // Even indexes stand in the left column and odd ones in the right. Row 3, for example, shares
  // its height with row 2, lies to the right of it and is lower than row 1.
  for (size_t i = 0; i < rows.size(); ++i) {
    ys.insert(rows[i]->getPositionY());
    // Row by row, left to right, in list order.
    if (i % 2 == 1) {
      EXPECT_FLOAT_EQ(rows[i]->getPositionY(), rows[i - 1]->getPositionY());
      EXPECT_GT(rows[i]->getPositionX(), rows[i - 1]->getPositionX());
    }
    if (i >= 2) {
      EXPECT_LT(rows[i]->getPositionY(), rows[i - 2]->getPositionY());
    }
  }
  // Sixteen rows in pairs give eight distinct heights.
  EXPECT_EQ(ys.size(), 8u);

  PEScrollingLayer* scroller = menu->getScrollingLayer();
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->verticalScrollEnabled);
  EXPECT_FALSE(scroller->horizontalScrollEnabled);
  // At the top only the arrow toward the rows below blinks.
  EXPECT_TRUE(arrowShown(menu, SettingScene::kArrowDownTag));
  EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowUpTag));
  // The down arrow lies wholly below the visible area and the up arrow wholly above it, so neither
  // covers a row.
  EXPECT_LT(worldBox(menu->getArrow(SettingScene::kArrowDownTag)).getMaxY(), worldBox(scroller).getMinY());
  screenshot("settings_menu_top");

  // A small step that leaves the grid between its two ends, where both arrows have somewhere to
  // lead.
  scroller->scrollBy(engine::Vec2(0, 40), 0);
  frames(3);
  EXPECT_TRUE(arrowShown(menu, SettingScene::kArrowDownTag));
  EXPECT_TRUE(arrowShown(menu, SettingScene::kArrowUpTag));
  EXPECT_GT(worldBox(menu->getArrow(SettingScene::kArrowUpTag)).getMinY(), worldBox(scroller).getMaxY());

  // Far more than the grid can move, so it stops at its end.
  scroller->scrollBy(engine::Vec2(0, 2000), 0);
  frames(3);
  EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowDownTag));
  EXPECT_TRUE(arrowShown(menu, SettingScene::kArrowUpTag));
  // The hidden arrow is also moved far away from the grid, not just made invisible.
  EXPECT_EQ(menu->getArrow(SettingScene::kArrowDownTag)->getPosition(), engine::Vec2(-1000, -1000));
  screenshot("settings_menu_end");
}

TEST_F(SettingSceneTest, AGridThatFitsHasNoArrowsAndDoesNotScroll) {
  startInstallation(false);
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The nine rows are those of the offline menu without a support address. Inquiry is the one that
  // is missing.
  ASSERT_EQ(items(menu).size(), 9u);
  // Coming back from a page lays the menu out for the window, whose height
  // the nine rows fit.
  chooseRow(menu, Tag::kRowFaq);
  director->popScene();
  frames(5);
  ASSERT_EQ(running(), menu);
  EXPECT_GT(menu->getScrollingLayer()->getContentSize().height, menu->getMenu()->getContentSize().height);
  std::set<float> ys;
  for (engine::MenuItem* row : items(menu)) ys.insert(row->getPositionY());
  // Four full pairs and one single row make five lines.
  EXPECT_EQ(ys.size(), 5u);
  // The odd row stands alone at the left.
  const std::vector<engine::MenuItem*> rows = items(menu);
  // Index 8 starts the fifth line, so it shares the left column with index 0.
  EXPECT_FLOAT_EQ(rows[8]->getPositionX(), rows[0]->getPositionX());
  EXPECT_FALSE(menu->getScrollingLayer()->verticalScrollEnabled);
  EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowDownTag));
  EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowUpTag));
}

// The menu stands where it stands after a visit to a page from its first
// entry on: the title, the visible area and every row.
TEST_F(SettingSceneTest, TheFirstEntryIsLaidOutAsAReturnFromAPage) {
  startInstallation(false);
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // Box 0 is the title, box 1 the visible area and the rest are the rows in list order. The checks
  // below depend on these positions.
  const auto placement = [&] {
    std::vector<engine::Rect> boxes = {worldBox(menu->getTitleLabel()), worldBox(menu->getScrollingLayer())};
    for (engine::MenuItem* row : items(menu)) boxes.push_back(worldBox(row));
    return boxes;
  };
  // Taken before any page has been visited, so that the layout of the very first entry is what
  // gets compared.
  const std::vector<engine::Rect> first = placement();
  // Every row lies inside the visible area, which needs no scrolling.
  for (size_t i = 2; i < first.size(); ++i) {
    // The first row is box 2, so i - 1 counts the rows from one in the message.
    EXPECT_GE(first[i].getMinY(), first[1].getMinY()) << "row " << i - 1 << " is cut off at the bottom";
  }
  EXPECT_FALSE(menu->getScrollingLayer()->verticalScrollEnabled);
  EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowDownTag));
  chooseRow(menu, Tag::kRowFaq);
  director->popScene();
  frames(5);
  ASSERT_EQ(running(), menu);
  const std::vector<engine::Rect> again = placement();
  // Checked first because the loop reads both lists by the same index.
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(again[i].equals(first[i])) << "box " << i << ": first at y " << first[i].getMinY()
                                           << ", after the page at y " << again[i].getMinY();
  }
}

// The grid never scrolls a whole page, so the keys' page shows in the step of
// the down arrow key, a fifth of it.
TEST_F(SettingSceneTest, KeysScrollByTheHeightAfterAResizeWhileTheArrowKeepsTheBuiltOne) {
  ::setenv("HALCY_NETWORK", "online", 1);
  user()->setSignedIn(true);
  Settings::getInstance()->setAllowChangeFont(true);
  block("u-1", "Blocked One");
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  PEScrollingLayer* scroller = menu->getScrollingLayer();
  // The height the menu was built with. The on-screen arrow goes on using it after the resize,
  // while the keys follow the current height.
  const float built = scroller->getContentSize().height;
  EXPECT_FLOAT_EQ(menu->getArrowScrollHeight(), built);

  resizeWindow(1280, 700);
  frames(3);
  const float resized = scroller->getContentSize().height;
  ASSERT_GT(built - resized, 50.0f) << "the window's new height reaches the grid";
  // A relayout shows the grid from its top.
  const float top = scroller->innerNode->getPositionY();
  // At the top, the inner node's y equals the visible height. It changes with the window, so the
  // starting point is read after the resize.
  EXPECT_FLOAT_EQ(top, resized);
  // The distance the grid can still move from its top. It limits every step below.
  const float range = scroller->getMaxScrollY() - top;
  // Without this room, the arrow key's step would be cut short and would not show which height it
  // was taken from.
  ASSERT_GT(range, resized / 5 + 1) << "room for one step of the arrow key";
  EXPECT_TRUE(arrowShown(menu, SettingScene::kArrowDownTag));

  key(engine::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
  frames(20);
  EXPECT_NEAR(scroller->innerNode->getPositionY() - top, resized / 5, 0.5f);
  key(engine::EventKeyboard::KeyCode::KEY_UP_ARROW);
  frames(20);
  EXPECT_NEAR(scroller->innerNode->getPositionY(), top, 0.5f);
  key(engine::EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  // A step ends where the grid ends: with a height of 400 and a range of 150, the page key moves
  // it by 150. The down arrow then has nothing left to lead to.
  EXPECT_NEAR(scroller->innerNode->getPositionY() - top, std::min(resized, range), 0.5f);
  EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowDownTag));
  key(engine::EventKeyboard::KeyCode::KEY_PAGE_UP);
  frames(40);
  EXPECT_NEAR(scroller->innerNode->getPositionY(), top, 0.5f);

  auto* arrow = dynamic_cast<PEButton*>(menu->getArrow(SettingScene::kArrowDownTag));
  ASSERT_NE(arrow, nullptr);
  // When the range is smaller than both heights, the movement alone cannot tell them apart, so the
  // arrow's height is also compared directly.
  EXPECT_FLOAT_EQ(menu->getArrowScrollHeight(), built);
  arrow->tap();
  frames(40);
  EXPECT_NEAR(scroller->innerNode->getPositionY() - top, std::min(built, range), 0.5f);
  screenshot("settings_menu_resized");
  // The window outlives this test, so its height is put back for those that follow.
  resizeWindow(1280, 800);
}

TEST_F(SettingSceneTest, TheNoticeBadgeCountsTheUnreadAndIsGoneOnReturn) {
  storeNotices("[" + notice(1, 100, "Old", "Old news") + "]");
  // Reading the notice before the menu opens gives the case of a notice row without a badge.
  user()->getNoticeManager()->readAll(PENoticeTargetAll);
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(item(menu, Tag::kRowNotice), nullptr);
  EXPECT_EQ(item(menu, Tag::kRowNotice)->getChildByTag(SettingScene::kBadgeTag), nullptr) << "all read";

  storeNotices("[" + notice(2, 200, "A", "a") + "," + notice(3, 300, "B", "b") + "," +
               notice(4, 400, "C", "c") + "]");
  // Opened again after the new notices are stored. The count is 3, as the old notice is already
  // read.
  menu = openMenu();
  engine::Node* badge = item(menu, Tag::kRowNotice)->getChildByTag(SettingScene::kBadgeTag);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(showsText(badge, "3"));
  // Over the row's top left corner.
  const engine::Rect row = worldBox(item(menu, Tag::kRowNotice));
  const engine::Rect mark = worldBox(badge);
  // The badge sticks out past the row on the left and at the top.
  EXPECT_LT(mark.getMinX(), row.getMinX());
  EXPECT_GT(mark.getMaxY(), row.getMaxY());

  tapNode(item(menu, Tag::kRowNotice));
  frames(5);
  EXPECT_EQ(runningClass(), "SettingSceneNotice");
  EXPECT_EQ(user()->getNoticeManager()->countUnread(PENoticeTargetAll, ""), 0);
  director->popScene();
  frames(5);
  // The same menu object is back, so the badge was removed from the existing row and not merely
  // left out of a newly built menu.
  ASSERT_EQ(running(), menu);
  EXPECT_EQ(item(menu, Tag::kRowNotice)->getChildByTag(SettingScene::kBadgeTag), nullptr);
}

TEST_F(SettingSceneTest, RowsOpenTheirPages) {
  // The rows for blocked users and notices are listed only when there is something to show in
  // them, so both are stored before the menu opens.
  block("u-1", "Blocked One");
  storeNotices("[" + notice(1, 100, "Hello", "Welcome") + "]");
  struct Case {
    int tag;
    const char* page;
  };
  // Several rows share one page class. The check proves that a row opens that kind of page, not
  // which content it shows.
  const Case cases[] = {
      {Tag::kRowAbout, "SettingSceneAbout"},
      {Tag::kRowFaq, "SettingSceneAbout"},
      {Tag::kRowSettings, "SettingSceneLimit"},
      {Tag::kRowTerms, "AgreementScene"},
      {Tag::kRowPrivacy, "AgreementScene"},
      {Tag::kRowRules, "SettingSceneAbout"},
      {Tag::kRowLicense, "LicensesScene"},
      {Tag::kRowNotice, "SettingSceneNotice"},
      {Tag::kRowBlockedUsers, "SettingSceneBlockedUsers"},
  };
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    chooseRow(menu, c.tag);
    EXPECT_EQ(runningClass(), c.page);
    // The two scenes are the menu and its page. Replacing the menu would leave one, and popScene()
    // could not return to it.
    EXPECT_EQ(director->getSceneCount(), 2u) << "pages are pushed over the menu";
    director->popScene();
    frames(5);
    ASSERT_EQ(running(), menu);
  }
}

TEST_F(SettingSceneTest, BackAndEscapeReturnHome) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  tapNode(menu->getBackButton());
  // The change of scene may take several frames, so frames are run until the home scene is there.
  ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }));

  HomeScene* home = dynamic_cast<HomeScene*>(running());
  ASSERT_NE(home, nullptr);
  // The second menu is reached through the home scene's own button, so the way there is covered as
  // well, and Escape is tried on a fresh menu.
  tapNode(home->getSettingsButton());
  ASSERT_TRUE(frameUntil([] { return runningClass() == "SettingScene"; }));
  key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
  EXPECT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }));
}

TEST_F(SettingSceneTest, AboutOpensTheWebSiteOnlyInJapaneseOnline) {
  struct Case {
    engine::LanguageType language;
    const char* network;
    bool browser;
  };
  const Case cases[] = {
      {engine::LanguageType::JAPANESE, "online", true},
      {engine::LanguageType::JAPANESE, "offline", false},
      {engine::LanguageType::ENGLISH, "online", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + (c.language == engine::LanguageType::JAPANESE ? " ja" : " en"));
    // Language and network are both set before the menu is opened.
    useLanguage(c.language);
    ::setenv("HALCY_NETWORK", c.network, 1);
    SettingScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    chooseRow(menu, Tag::kRowAbout);
    if (c.browser) {
      // The web site opens outside the application, so no page is pushed and there is nothing to
      // pop.
      EXPECT_EQ(runningClass(), "SettingScene");
      EXPECT_EQ(waitForLines(opened), "https://web.halcy.test\n");
    } else {
      EXPECT_EQ(runningClass(), "SettingSceneAbout");
      director->popScene();
      frames(5);
    }
    // The opened addresses are collected in this file. It is removed after each case so that the
    // exact comparison of the next one finds only its own line.
    platform::removeFile(opened);
  }
  ::setenv("HALCY_NETWORK", "online", 1);
  // The row for managing spaces exists only online, hence the switch just before.
  SettingScene* menu = openMenu();
  chooseRow(menu, Tag::kRowManageSpaces);
  EXPECT_EQ(waitForLines(opened), "https://space.halcy.test\n");
}

TEST_F(SettingSceneTest, ChoosingJapaneseBuildsTheMenuAgainInJapanese) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getTitleLabel()->getString(), "Parents / Teachers");
  engine::MenuItem* japanese = chooseLanguageRow(menu, engine::LanguageType::JAPANESE);
  ASSERT_NE(japanese, nullptr);
  // Choosing the language puts a newly built menu in place of the old one, whose pointer serves
  // only for comparison from here on.
  japanese->activate();
  frames(5);
  auto* rebuilt = dynamic_cast<SettingScene*>(running());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, menu);
  EXPECT_EQ(AppDelegate::getInstance()->getCurrentLanguage(), engine::LanguageType::JAPANESE);
  EXPECT_EQ(rebuilt->getTitleLabel()->getString(), tr("Parents") + " / " + tr("Teachers"));
  // If tr() gave back its English keys, the check before this one would still pass. This one
  // proves that the title really changed.
  EXPECT_NE(rebuilt->getTitleLabel()->getString(), "Parents / Teachers");
  EXPECT_TRUE(showsText(rebuilt->getMenu(), tr("Clear cache")));
}

TEST_F(SettingSceneTest, ALanguageThatCannotBeKeptIsToldInItBeforeTheMenuSpeaksIt) {
  using halcytest::FailingFolder;
  // The store of the choices is read before its folder refuses writes.
  platform::DefaultsStore::standard();
  for (const FailingFolder::Way& c : FailingFolder::kWays) {
    SCOPED_TRACE(c.reason);
    // Each round ends in Japanese, so the language is set back before the next menu is built.
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    SettingScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Made after the menu is open, so that only the saving of the choice meets the refusal. It
    // lasts until the end of the round.
    FailingFolder failing(platform::configDirectory(), c.kind, 0);
    // Where the folder still accepts writes, the failure cannot be produced and the test has
    // nothing to check.
    if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    engine::MenuItem* japanese = chooseLanguageRow(menu, engine::LanguageType::JAPANESE);
    ASSERT_NE(japanese, nullptr);
    japanese->activate();
    frames(5);
    // It holds for this run, and says in its own words that the next start
    // will not have it.
    EXPECT_EQ(AppDelegate::getInstance()->getCurrentLanguage(), engine::LanguageType::JAPANESE);
    // The old menu has to stay, because the dialog that tells of the failure belongs to it. The
    // rebuild waits until that dialog is answered.
    EXPECT_EQ(running(), menu) << "the menu changed before the failure was told";
    ASSERT_NE(menu->errorDialogBox, nullptr);
    ASSERT_NE(menu->errorDialogBox->messageLabel, nullptr);
    EXPECT_EQ(menu->errorDialogBox->messageLabel->getString(), saveFailureMessage(c.reason));
    // The message would also equal itself in English, so it is compared with the English wording
    // to show that it was translated.
    EXPECT_NE(saveFailureMessage(c.reason), std::string("Could not save: ") + c.reason) << "not in Japanese";
    // Answers the dialog directly through its callback, which lets the rebuild go ahead.
    menu->errorDialogCallback(0);
    frames(5);
    auto* rebuilt = dynamic_cast<SettingScene*>(running());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, menu);
    EXPECT_EQ(rebuilt->getTitleLabel()->getString(), tr("Parents") + " / " + tr("Teachers"));
  }
  // The language belongs to the whole application, so later tests would otherwise start in
  // Japanese.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

// The clearing runs on a worker whose clock the test drives: the clearing
// advances it by its duration, and the wait that follows is recorded.
class ClearCacheTest : public SettingSceneTest {
 protected:
  void SetUp() override {
    SettingSceneTest::SetUp();
    // A fatal failure in the base only leaves the base's SetUp(), so it has to be asked for here
    // before going on.
    if (HasFatalFailure()) return;
    SettingScene::clockMillis = [this] { return clock.load(); };
    // Clearing takes no real time. It counts the call and moves the clock on by the duration the
    // test has chosen.
    SettingScene::cacheClearer = [this] {
      ++clearings;
      clock += clearingMillis;
    };
    // Records the wait and moves the clock past it, so later readings look as if the time had
    // really gone by.
    SettingScene::sleepMillis = [this](int64_t millis) {
      waited = millis;
      clock += millis;
    };
  }
  bool loading(SettingScene* menu) { return menu->loadingDialogBox != nullptr; }
  // The worker is not started; the test runs its work in `held` when it likes.
  void holdTheWorker() {
    held = nullptr;
    // Returning true tells the menu that the work has started, so it goes on showing its dialog
    // while the test still holds the work back.
    SettingScene::workerStarter = [this](std::function<void()> work) {
      held = std::move(work);
      return true;
    };
  }

  // Empty until the clear cache row is chosen, which is how a test can tell that the menu really
  // handed its work over.
  std::function<void()> held;

  // These values are shared between the worker thread and the test's thread, hence atomic. Only
  // differences of the clock matter, not where it starts.
  std::atomic<int64_t> clock{5000};
  std::atomic<int64_t> clearingMillis{0};
  // -1 means that no wait was asked for, which a wait of 0 could not express.
  std::atomic<int64_t> waited{-1};
  std::atomic<int> clearings{0};
};

TEST_F(ClearCacheTest, TheDialogStandsAtLeastOneSecondAndTheGridIsHiddenMeanwhile) {
  struct Case {
    int64_t clearing;
    int64_t wait;
  };
  // The wait fills up what is missing to 1000 milliseconds: 200 leaves 800 and 999 leaves 1. After
  // 3000 nothing is missing, so the sleep is not called and -1 remains.
  for (const Case& c : {Case{200, 800}, Case{999, 1}, Case{3000, -1}}) {
    SCOPED_TRACE(c.clearing);
    clearingMillis = c.clearing;
    waited = -1;
    // Set up anew in each round, so that work left from the round before cannot be mistaken for
    // this one's.
    holdTheWorker();
    SettingScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    chooseRow(menu, Tag::kRowClearCache);
    EXPECT_TRUE(loading(menu));
    EXPECT_FALSE(menu->getScrollingLayer()->isVisible());
    EXPECT_FALSE(arrowShown(menu, SettingScene::kArrowDownTag));
    ASSERT_TRUE(held);
    // The work runs on a real second thread, and joining it makes sure that the wait is recorded
    // before it is read.
    std::thread worker(held);
    worker.join();
    EXPECT_EQ(waited.load(), c.wait);
    // The worker does not touch the dialog itself. It hands the end over to the main thread, which
    // handles it in the frames that follow.
    EXPECT_TRUE(loading(menu)) << "the dialog ends on the main thread";
    frames(2);
    EXPECT_FALSE(loading(menu));
    EXPECT_TRUE(menu->getScrollingLayer()->isVisible());
  }
}

TEST_F(ClearCacheTest, TheFifthTapWhileSignedInOffersTheDeviceReset) {
  // Runs the work inside the call, on the test's own thread, so the clearing is over when the
  // row's action returns.
  SettingScene::workerStarter = [](std::function<void()> work) {
    work();
    return true;
  };
  for (bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn);
    clearings = 0;
    user()->setSignedIn(signedIn);
    // Each round gets a new menu, and its tap count starts again from zero.
    SettingScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    for (int tap = 1; tap <= 6; ++tap) {
      chooseRow(menu, Tag::kRowClearCache);
      const bool offered =
          menu->dialogBox != nullptr &&
          showsText(menu->dialogBox, "Are you sure you want to clear cache of device information?");
      // The offer comes at exactly the fifth tap and only for a signed-in user. The sixth tap
      // clears as usual again.
      EXPECT_EQ(offered, signedIn && tap == 5) << "tap " << tap;
      // "No" leaves everything as it was.
      if (offered) answer(menu->dialogBox, 1);
      // Lets the end of the clearing reach the main thread, so that the grid is back before the
      // next tap.
      frames(2);
      EXPECT_EQ(menu->getClearCacheTapCount(), tap);
      EXPECT_TRUE(menu->getScrollingLayer()->isVisible());
    }
    // The fifth tap shows the question instead of clearing, and "No" does not make up for it. That
    // leaves five clearings out of six taps when signed in.
    EXPECT_EQ(clearings.load(), signedIn ? 5 : 6);
  }
}

TEST_F(ClearCacheTest, WithoutAWorkerTheGridComesBackAtOnce) {
  // Returning false stands for a thread that could not be started. The menu has to undo the dialog
  // and the hidden grid itself, as no hand-back will come.
  SettingScene::workerStarter = [](std::function<void()>) { return false; };
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowClearCache);
  // No frames are run in between: the menu recovers within the choice of the row.
  EXPECT_FALSE(loading(menu));
  EXPECT_TRUE(menu->getScrollingLayer()->isVisible());
  EXPECT_EQ(clearings.load(), 0);
}

TEST_F(ClearCacheTest, LeavingWhileClearingKeepsTheSceneForTheHandBack) {
  clearingMillis = 100;
  holdTheWorker();
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowClearCache);
  ASSERT_TRUE(held);
  // The menu leaves the stack while its work is still held, and the frames give its release a
  // chance to happen. Something other than the stack has to keep it alive for the work.
  director->replaceScene(HomeScene::createScene());
  frames(5);
  EXPECT_EQ(runningClass(), "HomeScene");
  std::thread worker(held);
  worker.join();
  // The hand-back to the menu runs in these frames. It must neither crash nor bring the old menu
  // back.
  frames(3);
  EXPECT_EQ(clearings.load(), 1);
  EXPECT_EQ(runningClass(), "HomeScene");
}

TEST_F(ClearCacheTest, TheApplicationsClearingRunsOnAWorkerOfItsOwn) {
  // With the hooks empty, the menu uses its real clearing, clock and sleep. The worker starter is
  // not replaced either, so a real thread runs.
  SettingScene::cacheClearer = nullptr;
  SettingScene::clockMillis = nullptr;
  SettingScene::sleepMillis = nullptr;
  // A stored scroll position is something the real clearing removes, which makes its effect
  // visible at the end.
  user()->setScrollOffset("projects", 120);
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowClearCache);
  EXPECT_TRUE(loading(menu));
  EXPECT_FALSE(menu->getScrollingLayer()->isVisible());
  // Real time passes here, so no fixed number of frames would do. Frames run until the dialog is
  // gone.
  ASSERT_TRUE(halcytest::framesUntilAnswered([this] { frame(); }, [this, menu] { return !loading(menu); }));
  EXPECT_TRUE(menu->getScrollingLayer()->isVisible());
  EXPECT_FALSE(user()->hasScrollOffset("projects")) << "the scroll positions went with the caches";
}

TEST_F(SettingSceneTest, ScreenshotsOfTheMenuOfflineAndOnline) {
  // The notice has texts in both languages, so it has something to show in either one.
  storeNotices("[" + notice(1, 100, "Hello", "Welcome", "こんにちは", "ようこそ") + "]");
  for (const char* network : {"offline", "online"}) {
    ::setenv("HALCY_NETWORK", network, 1);
    // Signing in goes together with being online, so the pictures show the menu without and with
    // the rows that need both.
    user()->setSignedIn(std::string(network) == "online");
    // The network's name becomes part of the picture's name, which keeps the two sets apart. A
    // failed assertion in the callback leaves only the callback.
    screenshotsInBothLanguages(std::string("settings_menu_") + network,
                               [this] { ASSERT_NE(openMenu(), nullptr); });
  }
}

}  // namespace
}  // namespace uitest
