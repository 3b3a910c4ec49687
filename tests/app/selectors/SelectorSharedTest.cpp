// The shared works list in a plain test layer: the controls each list gets,
// the page buttons' states, searches and Shuffle, the tile, the tree menu and
// the author's works, and opening a work only after its download.
#include "app/selectors/SelectorListsFixture.h"
#include "home/HomeSceneShared.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "selectors/ProjectTileParts.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Tests here write a list file, point the manager at it, build a list from it and then read the
// list's nodes and the manager's search state. The tests that press something which starts a load
// wait for it with settled() before they go on.
class SelectorSharedTest : public SelectorListsTest {
 protected:
  void SetUp() override {
    SelectorListsTest::SetUp();
    // An ASSERT that fails in the base SetUp ends only that function, so without this check the
    // setup would go on with a half-built screen.
    if (HasFatalFailure()) return;
    useCatalogue({});
  }

  // The works of the list file, on page `page` of `pages`.
  static void writeWorks(const std::string& selector, int page, int pages) {
    // Rocket carries the optional fields and Garden leaves out the details, parent, badge, liked
    // flag and report token, so one list shows a tile with each part and a tile without it. The
    // page numbers go in as JSON strings: page 2 of 3 becomes
    // "current_page":"2","total_pages":"3".
    writeList(selector,
              {entry(30000001, "Rocket",
                     R"("author":{"en":"Ann"},"author_info":"Grade 3","view":"1234","like":"5","liked":"1",)"
                     R"("parent_project_id":"30000009","badge":"1","report_token":"rt-ann")"),
               entry(30000002, "Garden", R"("author":{"en":"Ben"},"view":"7","like":"0")")},
              R"("current_page":")" + std::to_string(page) + R"(","total_pages":")" + std::to_string(pages) + R"(")");
  }
  // The file must be written before the load that reads it. A list that cannot be created comes
  // back as null, so callers assert on the result; a load that fails is recorded as a failure but
  // still returns the list.
  HomeProjectSelectorShared* show(const std::string& selector, int page = 1, int pages = 1) {
    writeWorks(selector, page, pages);
    manager->setSelector(selector);
    auto* list = placed<HomeProjectSelectorShared>(HomeProjectSelectorShared::create(
        screen->getRootLayer(), screen->getContentLayer(), Size(760, 380), {selector}));
    if (list == nullptr) return nullptr;
    EXPECT_TRUE(load(list));
    frames(2);
    // This sees only that no load is running, not that one has taken place, so call it after the
    // action that starts the load.
    return list;
  }
  // Waits for a load the list started itself.
  bool settled(HomeProjectSelector* list) { return frameUntil([list] { return !list->isLoading(); }, 600); }

  static engine::Node* tileOf(HomeProjectSelector* list, const std::string& name) {
    PEProjectRef* project = projectNamed(list, name);
    // A name without a project gives null, which callers assert on before reading the tile's
    // children.
    return project != nullptr ? list->findProjectButton(project)->getNode() : nullptr;
  }

  // The shared-works scene a search outside "works" opened, once its list
  // has taken the search up; null when none opened.
  HomeSceneShared* openedSharedScene() {
    if (!frameUntil([] { return runningClass() == "HomeSceneShared"; })) return nullptr;
    auto* scene = dynamic_cast<HomeSceneShared*>(running());
    HomeProjectSelector* list = scene->getSelector();
    // A new scene's list is not loading before its first load either, so the load count is what
    // tells "done" from "not yet begun".
    if (!frameUntil([list] { return list->getLoadCount() > 0 && !list->isLoading(); }, 600)) return nullptr;
    return scene;
  }
};

TEST_F(SelectorSharedTest, EachListGetsItsControls) {
  struct Case {
    std::vector<std::string> names;
    bool boxes;
    bool shuffle;
  };
  // The controls depend on the whole set of names: "works" alone gets the search boxes and
  // "featured" alone gets Shuffle, but the two together get neither.
  const Case cases[] = {
      {{"works"}, true, false},
      {{"featured"}, false, true},
      {{"favorites"}, false, false},
      {{"works", "featured"}, false, false},
  };
  for (const Case& c : cases) {
    // The count keeps two cases apart that start with the same name: the traces read "works1" and
    // "works2".
    SCOPED_TRACE(c.names.front() + std::to_string(c.names.size()));
    // No list file is written and no load is run, so the controls checked below come from creation
    // alone.
    HomeProjectSelectorShared* list =
        HomeProjectSelectorShared::create(screen->getRootLayer(), screen->getContentLayer(), Size(760, 380), c.names);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getPrevPageButton(), nullptr);
    ASSERT_NE(list->getNextPageButton(), nullptr);
    // Both buttons sit 25 points in from their side and from the top, at (25, 355) and (735, 355).
    EXPECT_EQ(list->getPrevPageButton()->getPosition(), Vec2(25, 380 - 25));
    EXPECT_EQ(list->getNextPageButton()->getPosition(), Vec2(760 - 25, 380 - 25));
    EXPECT_EQ(list->getTitleSearchBox() != nullptr, c.boxes);
    EXPECT_EQ(list->getNicknameSearchBox() != nullptr, c.boxes);
    EXPECT_EQ(list->getShuffleButton() != nullptr, c.shuffle);
    // The band with the controls takes 50 points off the list's height: 380 - 50 = 330.
    EXPECT_EQ(list->getScrollingLayer()->getContentSize().height, 330);
    EXPECT_EQ(list->getItemOffset(), 100);
    list->removeFromParent();
  }
}

TEST_F(SelectorSharedTest, TheBandFollowsAResize) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // The band keeps its 50 points whatever the height, so 600 leaves 550 for the scrolling layer.
  list->resize(Size(760, 600));
  EXPECT_EQ(list->getScrollingLayer()->getContentSize().height, 550);
  // After a resize the controls stand 30 points below the top, at 570, and not the 25 points
  // checked right after creation.
  EXPECT_EQ(list->getPrevPageButton()->getPosition(), Vec2(25, 600 - 30));
  EXPECT_EQ(list->getTitleSearchBox()->getPositionY(), 600 - 30);
  // The boxes' positions lie 2.5 points to either side of the middle, at 377.5 and 382.5.
  EXPECT_EQ(list->getTitleSearchBox()->getPositionX(), 760 / 2 - 2.5f);
  EXPECT_EQ(list->getNicknameSearchBox()->getPositionX(), 760 / 2 + 2.5f);
}

TEST_F(SelectorSharedTest, PageButtonsAndShuffleFollowThePages) {
  struct Case {
    int page;
    int pages;
    bool previous;
    bool next;
  };
  // Previous needs a page before the current one and Next a page after it, so the cases cover a
  // single page, the first, a middle one and the last.
  const Case cases[] = {{1, 1, false, false}, {1, 3, false, true}, {2, 3, true, true}, {3, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.pages));
    HomeProjectSelectorShared* list = show("featured", c.page, c.pages);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getPrevPageButton()->isEnabled(), c.previous);
    EXPECT_EQ(list->getNextPageButton()->isEnabled(), c.next);
    // Shuffle needs another page to go to, which is the case exactly when one of the two page
    // buttons works; for 1/1 all three are off.
    EXPECT_EQ(list->getShuffleButton()->isEnabled(), c.previous || c.next);
    list->removeFromParent();
  }
}

TEST_F(SelectorSharedTest, ShuffleNeverLandsOnTheShownPage) {
  HomeProjectSelectorShared* list = show("featured", 2, 3);
  ASSERT_NE(list, nullptr);
  // One draw could miss page 2 by luck. If all three pages were equally likely, ten draws in a row
  // would still miss it only about 1.7 % of the time, (2/3)^10.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // The page the last load showed stays the current one in the list file.
    manager->setCurrentPage(2);
    list->getShuffleButton()->tap();
    EXPECT_NE(manager->getCurrentPage(), 2);
    EXPECT_GE(manager->getCurrentPage(), 1);
    EXPECT_LE(manager->getCurrentPage(), 3);
    // The tap has started a load, which must end before the next round sets the page again and
    // taps.
    ASSERT_TRUE(settled(list));
  }
}

TEST_F(SelectorSharedTest, ThePageButtonsTurnThePageAndStartAtTheTop) {
  HomeProjectSelectorShared* list = show("featured", 2, 3);
  ASSERT_NE(list, nullptr);
  // An offset is stored first, so that its absence after the tap shows the page turn dropped it.
  user()->setScrollOffset("featured", 40);
  list->getNextPageButton()->tap();
  // Page and offset are read before waiting, so both must change in the tap itself and not when
  // the load ends.
  EXPECT_EQ(manager->getCurrentPage(), 3);
  EXPECT_FALSE(user()->hasScrollOffset("featured"));
  ASSERT_TRUE(settled(list));
}

TEST_F(SelectorSharedTest, SearchesPushTheListStateAndCombineTitleAndNickname) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // Leftovers of an earlier search by token and ids. Without them the checks below for an empty
  // token and empty ids would prove nothing.
  manager->setSearchReportToken("rt-old");
  manager->setProjectIds({30000005});
  list->getNicknameSearchBox()->setText("Ann");
  // Dismissing the keyboard is what starts the search; the call stands in for the child closing
  // it.
  list->getNicknameSearchBox()->onKeyboardDismissed();
  // A load ends by filling the boxes from the list state, so the title is typed only once the
  // nickname's search is over.
  ASSERT_TRUE(settled(list));
  list->getTitleSearchBox()->setText("Rocket");
  list->getTitleSearchBox()->onKeyboardDismissed();
  EXPECT_EQ(manager->getSearchTitle(), "Rocket");
  // The title was typed on its own, and the nickname from the search before still counts: the two
  // are combined.
  EXPECT_EQ(manager->getSearchNickname(), "Ann");
  EXPECT_EQ(manager->getReportToken(), "");
  EXPECT_TRUE(manager->getProjectIds().empty());
  ASSERT_TRUE(settled(list));

  // The name the home scenes call it by.
  list->search("Moon", "Cy", "rt-cy", {30000007});
  const PEProjectManager::ListState& state = manager->getCurrentListState();
  EXPECT_EQ(state.mode, HomeProjectSelectorShared::kSearchMode);
  EXPECT_EQ(state.selectorName, "works");
  EXPECT_EQ(manager->getSearchTitle(), "Moon");
  EXPECT_EQ(manager->getSearchNickname(), "Cy");
  EXPECT_EQ(manager->getReportToken(), "rt-cy");
  EXPECT_EQ(manager->getProjectIds(), std::vector<int>{30000007});
  // The boxes take the new texts at once, before the load has finished.
  EXPECT_EQ(list->getTitleSearchBox()->getText(), "Moon");
  EXPECT_EQ(list->getNicknameSearchBox()->getText(), "Cy");
  ASSERT_TRUE(settled(list));
  // After the load the boxes show what the list state holds.
  EXPECT_EQ(list->getTitleSearchBox()->getText(), manager->getSearchTitle());
  EXPECT_EQ(list->getNicknameSearchBox()->getText(), manager->getSearchNickname());
}

TEST_F(SelectorSharedTest, TheTileShowsAuthorCountsMedalAndTree) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  engine::Node* rocket = tileOf(list, "Rocket");
  engine::Node* garden = tileOf(list, "Garden");
  ASSERT_NE(rocket, nullptr);
  ASSERT_NE(garden, nullptr);
  EXPECT_EQ(rocket->getContentSize(), Size(170, 190));
  EXPECT_TRUE(showsText(rocket, "Ann"));
  // The details are broken over two lines: "Grade 3" from the file is shown as "Grade", a line
  // break and "3".
  EXPECT_TRUE(showsText(rocket, "Grade\n3"));
  // Counts from a thousand up are shortened, 1234 to "1.2K", while Garden's 7 stays as it is.
  EXPECT_TRUE(showsText(rocket->getChildByName("views"), "1.2K"));
  EXPECT_TRUE(showsText(rocket->getChildByName("likes"), "5"));
  EXPECT_NE(rocket->getChildByName("tree"), nullptr);
  EXPECT_NE(rocket->getChildByName("medal"), nullptr);
  EXPECT_NE(rocket->getChildByName("settings"), nullptr);
  // The two buttons mirror each other on the 170 point tile: 16 from the left edge, and 170 - 16 =
  // 154.
  EXPECT_EQ(rocket->getChildByName("tree")->getPosition(), Vec2(16, 89));
  EXPECT_EQ(rocket->getChildByName("settings")->getPosition(), Vec2(154, 89));
  EXPECT_EQ(garden->getChildByName("tree"), nullptr);
  EXPECT_EQ(garden->getChildByName("medal"), nullptr);
  EXPECT_TRUE(showsText(garden->getChildByName("views"), "7"));
  // The arrow from the author to the details; an author without details
  // shows the name alone.
  ASSERT_NE(rocket->getChildByName("infoArrow"), nullptr);
  EXPECT_EQ(rocket->getChildByName("infoArrow")->getPosition(), Vec2(130, 13.5f));
  EXPECT_EQ(rocket->getChildByName("infoArrow")->getColor(), ProjectTileParts::kIconGrey);
  EXPECT_TRUE(showsText(garden, "Ben"));
  EXPECT_EQ(garden->getChildByName("infoArrow"), nullptr);
  // The liked heart pink, the empty one grey.
  EXPECT_EQ(rocket->getChildByName("likes")->getChildren().front()->getColor(), ProjectTileParts::kLikedPink);
  EXPECT_EQ(garden->getChildByName("likes")->getChildren().front()->getColor(), ProjectTileParts::kIconGrey);
  // The callback builds a new list for the shot and puts it in the captured variable. The rocket
  // and garden pointers belong to the removed list and must not be used after this.
  screenshotsInBothLanguages("selector_shared_works", [&] {
    list->removeFromParent();
    list = show("works");
  });
}

TEST_F(SelectorSharedTest, TheMedalsNumberSitsOnItsPlainDisc) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // The pixels are read from the drawn screen, so the tile needs some frames to be shown first.
  frames(5);
  engine::Node* rocket = tileOf(list, "Rocket");
  ASSERT_NE(rocket, nullptr);
  engine::Node* badge = rocket->getChildByName("badge");
  ASSERT_NE(badge, nullptr);
  const Vec2 number = badge->getPosition();
  const Rgb gold{255, 184, 0};
  // All round the number, clear of its digit, the medal's gold disc.
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE(step);
    // Eight points, 45 degrees apart, on a circle of 7 points; step 2, for example, lies straight
    // above the number.
    const float angle = static_cast<float>(step) * 3.14159265f / 4;
    const Vec2 around = number + Vec2(std::cos(angle), std::sin(angle)) * 7;
    // The badge's position is in the coordinates of its parent, the tile, so the tile converts it
    // to world space and not the badge.
    const Rgb seen = designPixel(rocket->convertToWorldSpace(around));
    EXPECT_TRUE(near(seen, gold, 24)) << seen;
  }
  // Above the disc the tile's white: the number is not low on the medal.
  EXPECT_TRUE(near(designPixel(rocket->convertToWorldSpace(number + Vec2(0, 14))), {255, 255, 255}, 12));
}

TEST_F(SelectorSharedTest, FindTheOriginalSearchesInPlaceOnWorks) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  list->onButtonTappedTree(projectNamed(list, "Rocket"));
  std::vector<engine::MenuItem*> items = menuItems(latestBox());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(showsText(items.front(), "Find the original"));
  EXPECT_EQ(items.front()->getTag(), HomeProjectSelectorShared::kFindOriginalTag);
  items.front()->activate();
  EXPECT_EQ(manager->getCurrentListState().mode, HomeProjectSelectorShared::kSearchMode);
  // The search is for Rocket's parent id from the list file, not for its own id 30000001.
  EXPECT_EQ(manager->getProjectIds(), std::vector<int>{30000009});
  ASSERT_TRUE(settled(list));
  // A list that already shows "works" searches itself, so no other scene opens.
  EXPECT_EQ(runningClass(), "TestScreen");
}

TEST_F(SelectorSharedTest, ElsewhereTheSharedScenesOpenOnTheSearch) {
  // The scene that opens loads "works", while show() below writes only the "featured" file.
  writeWorks("works", 1, 1);
  struct Case {
    const char* what;
    int tag;
    std::vector<int> ids;
    std::string nickname;
    std::string reportToken;
  };
  const Case cases[] = {
      {"the original", HomeProjectSelectorShared::kFindOriginalTag, {30000009}, "", ""},
      {"the author's works", HomeProjectSelectorShared::kAuthorWorksTag, {}, "Ann", "rt-ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before ended in the shared-works scene, so each one starts again from a test screen
    // of its own.
    screen = runScreen();
    manager->clearCache();
    HomeProjectSelectorShared* list = show("featured");
    ASSERT_NE(list, nullptr);
    PEProjectRef* rocket = projectNamed(list, "Rocket");
    // A tag the project menu does not know is answered with false; the author's works tag below is
    // answered with true.
    EXPECT_FALSE(list->onProjectMenu(rocket, 1));
    if (c.tag == HomeProjectSelectorShared::kFindOriginalTag) {
      list->onTreeMenu(rocket, c.tag);
    } else {
      EXPECT_TRUE(list->onProjectMenu(rocket, c.tag));
    }
    // The list it was asked from stays as it was until the scene changes.
    EXPECT_EQ(manager->getCurrentListState().selectorName, "featured");
    HomeSceneShared* scene = openedSharedScene();
    ASSERT_NE(scene, nullptr);
    const PEProjectManager::ListState& state = manager->getCurrentListState();
    EXPECT_EQ(state.mode, HomeProjectSelectorShared::kSearchMode);
    EXPECT_EQ(state.selectorName, "works");
    EXPECT_EQ(manager->getProjectIds(), c.ids);
    EXPECT_EQ(manager->getSearchNickname(), c.nickname);
    EXPECT_EQ(manager->getReportToken(), c.reportToken);
    auto* works = dynamic_cast<HomeProjectSelectorShared*>(scene->getSelector());
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(works->getNicknameSearchBox()->getText(), c.nickname);
  }
}

TEST_F(SelectorSharedTest, TheAuthorsWorksSearchInPlaceOnWorks) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->onProjectMenu(projectNamed(list, "Rocket"), HomeProjectSelectorShared::kAuthorWorksTag));
  EXPECT_EQ(manager->getSearchNickname(), "Ann");
  // The author's report token goes with the nickname into the search, and the title stays empty.
  EXPECT_EQ(manager->getReportToken(), "rt-ann");
  EXPECT_EQ(manager->getSearchTitle(), "");
  ASSERT_TRUE(settled(list));
  EXPECT_EQ(runningClass(), "TestScreen");
}

TEST_F(SelectorSharedTest, AFailedDownloadShowsServerErrorAndOpensOrCopiesNothing) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // The whole text of the own works file is kept, so that the comparison at the end catches any
  // entry a failed copy left behind.
  const std::string ownWorks = readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects"));
  for (bool remix : {false, true}) {
    SCOPED_TRACE(remix);
    // No project file: there is nothing to open and the server is not asked.
    if (remix) {
      list->copyProject(projectNamed(list, "Garden"), "My garden");
    } else {
      list->openProject(projectNamed(list, "Garden"));
    }
    ASSERT_TRUE(finished(list));
    ASSERT_NE(list->errorDialogBox, nullptr);
    EXPECT_EQ(list->errorDialogBox->titleLabel->getString(), "Error");
    EXPECT_EQ(list->errorDialogBox->messageLabel->getString(), "Server error");
    EXPECT_NE(buttonOf(list->errorDialogBox, "OK"), nullptr);
    list->errorDialogCallback(0);
    frames(3);
    EXPECT_EQ(list->errorDialogBox, nullptr);
    // A list that opens a work starts closing; this one must not, and the second round goes on
    // using it.
    EXPECT_FALSE(list->isClosing());
    EXPECT_EQ(runningClass(), "TestScreen");
  }
  EXPECT_EQ(readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects")), ownWorks);
}

// A list the server did not give is the one last fetched, and the child is
// told why: no network while server use is off, the server's failure while
// it cannot be reached. A quiet load reads the disk alone and says nothing.
TEST_F(SelectorSharedTest, AListTheServerDidNotGiveSaysWhyOverTheLastOne) {
  std::string gone;
  {
    // The server lives only long enough to give an address. Once the block ends nothing answers
    // there, which makes the failure to connect repeatable.
    halcytest::ApiTestServer stopped;
    gone = stopped.baseUrl();
  }
  struct Case {
    const char* what;
    bool online;
    bool quiet;
    std::string message;
  };
  // The last two cases share the dead address and differ only in the quiet flag, so the missing
  // message can come only from that.
  const Case cases[] = {
      {"server use off", false, false, "No network"},
      {"the server gone", true, false, "Server error"},
      {"a quiet load", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.online) {
      halcytest::useLoopbackApi(gone);
    } else {
      Settings::getInstance()->setUseCloud(0);
    }
    user()->setSignedIn(c.online);
    writeWorks("works", 1, 1);
    manager->setSelector("works");
    manager->setLoadStep(3);
    // Built by hand and not with show(), because the load has to be started with the case's quiet
    // flag.
    auto* list = placed<HomeProjectSelectorShared>(HomeProjectSelectorShared::create(
        screen->getRootLayer(), screen->getContentLayer(), Size(760, 380), {"works"}));
    ASSERT_NE(list, nullptr);
    list->loadSelectors(c.quiet);
    ASSERT_TRUE(settled(list));
    frames(2);
    EXPECT_NE(projectNamed(list, "Rocket"), nullptr) << "the list last fetched";
    if (c.message.empty()) {
      EXPECT_EQ(list->errorDialogBox, nullptr);
    } else {
      ASSERT_NE(list->errorDialogBox, nullptr);
      EXPECT_EQ(list->errorDialogBox->titleLabel->getString(), "Error");
      EXPECT_EQ(list->errorDialogBox->messageLabel->getString(), c.message);
      list->errorDialogCallback(0);
      frames(2);
    }
    list->removeFromParent();
  }
  halcytest::leaveLoopbackApi();
}

TEST_F(SelectorSharedTest, ARemixIsCopiedEvenWhenItIsNotCounted) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // With the project file and its backgrounds folder on disk the copy can go ahead; the
  // failed-download test uses the same work without them and gets an error.
  writeProjectFile(30000002, "works");
  platform::createDirectories(folderOf(30000002, "works") + "/backgrounds");
  list->copyProject(projectNamed(list, "Garden"), "My garden");
  ASSERT_TRUE(frameUntil([list] { return list->dialogBox != nullptr; }, 600));
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Remix");
  // Only the name is looked for, since the message has other words around it.
  EXPECT_NE(done.message.find("My garden"), std::string::npos) << done.message;
  EXPECT_NE(readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects")).find("My garden"),
            std::string::npos);
}

TEST_F(SelectorSharedTest, AWorkOpensEvenWhenItsViewIsNotCounted) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // On disk and complete; the user may not share, so the view count fails.
  writeProjectFile(30000002, "works");
  platform::createDirectories(folderOf(30000002, "works") + "/backgrounds");
  // Opening replaces the screen and with it the list, which is retained here so that it can still
  // be read afterwards; the release at the end balances this.
  list->retain();
  list->openProject(projectNamed(list, "Garden"));
  ASSERT_TRUE(frameUntil([] { return runningClass() != "TestScreen"; }, 600));
  EXPECT_TRUE(list->isClosing());
  EXPECT_EQ(list->errorDialogBox, nullptr);
  list->release();
}

TEST_F(SelectorSharedTest, WhileALoadingDialogIsUpNothingOpens) {
  HomeProjectSelectorShared* list = show("works");
  ASSERT_NE(list, nullptr);
  // Garden has no project file here, so an open or a copy that went ahead would end in an error
  // dialog. That none appears is the sign that both calls were turned away.
  ASSERT_TRUE(list->beginLoadingDialog("Busy"));
  list->openProject(projectNamed(list, "Garden"));
  list->copyProject(projectNamed(list, "Garden"), "Mine");
  frames(3);
  EXPECT_EQ(list->errorDialogBox, nullptr);
  list->endLoadingDialog();
}

}  // namespace
}  // namespace uitest
