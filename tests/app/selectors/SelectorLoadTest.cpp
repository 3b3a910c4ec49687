// Loading a list's selectors one after the other, refusing a load while
// names wait, ignoring the answers of a replaced load, and the list closing.
#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Two lists of different length, "a" with two works and "b" with one, let the tests tell from card
// counts and log lines which list has loaded: 2 cards after "a", 3 after both.
class SelectorLoadTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function only, so without this
    // check the lines below would go on with a half-built screen.
    if (HasFatalFailure()) return;
    useLists({"a", "b"});
    writeWorks("a", {{20000001, "A one", {}, ""}, {20000002, "A two", {}, ""}});
    writeWorks("b", {{20000003, "B one", {}, ""}});
  }
};

TEST_F(SelectorLoadTest, SelectorsLoadInOrderWithTheirLogLines) {
  // Each pass builds its own list, but both write to the same log, which is read once after the
  // loop.
  for (bool quiet : {true, false}) {
    SCOPED_TRACE(quiet);
    RecordingSelector* list = makeList({"a", "b"});
    std::vector<PEButton*> handed;
    int calls = 0;
    list->loadedCallback = [&](const std::vector<PEButton*>& items) {
      ++calls;
      handed = items;
    };
    ASSERT_TRUE(load(list, quiet));
    frames(3);
    EXPECT_EQ(cardNames(list), (std::vector<std::string>{"A one", "A two", "B one"}));
    EXPECT_EQ(calls, 1);
    // The callback gets the buttons of both selectors in one call, 2 + 1 = 3, not one call per
    // selector.
    EXPECT_EQ(handed.size(), 3u);
    // The list drops the callback once it has run, so a later load would not call it again.
    EXPECT_FALSE(list->loadedCallback);
    EXPECT_EQ(list->loadingDialogBox, nullptr);
    list->removeFromParent();
  }
  const std::string text = log.text();
  // find returns the first match, so the order checked below is that of the quiet pass. The count
  // at the end covers both passes.
  const size_t a = text.find("loadNextSelector: a");
  const size_t addA = text.find("addProjects: a, 2");
  const size_t b = text.find("loadNextSelector: b");
  const size_t addB = text.find("addProjects: b, 1");
  ASSERT_NE(a, std::string::npos) << text;
  ASSERT_NE(addA, std::string::npos) << text;
  ASSERT_NE(b, std::string::npos) << text;
  ASSERT_NE(addB, std::string::npos) << text;
  EXPECT_LT(a, addA);
  EXPECT_LT(addA, b);
  EXPECT_LT(b, addB);
  EXPECT_EQ(log.count("loadNextSelector: a"), 2u);
}

// Two names are needed here: while "a" is being fetched, "b" still waits, and a waiting name is
// what makes a further load busy. With a single name a quiet load is accepted, as the next test
// shows.
TEST_F(SelectorLoadTest, ASecondLoadWhileNamesWaitIsBusyAndChangesNothing) {
  RecordingSelector* list = makeList({"a", "b"});
  list->loadSelectors(false);
  ASSERT_TRUE(list->isLoading());
  PEDialogBox* loading = list->loadingDialogBox;
  ASSERT_NE(loading, nullptr);
  // The load count rises when a load starts, so an unchanged count shows that the refused calls
  // began nothing.
  const int loads = list->getLoadCount();
  for (bool quiet : {true, false}) {
    list->loadSelectors(quiet);
    EXPECT_EQ(list->getLoadCount(), loads);
    EXPECT_EQ(list->loadingDialogBox, loading);
  }
  // One line for each refused call, the quiet one and the loud one.
  EXPECT_EQ(log.count("busy"), 2u);
  ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
  EXPECT_EQ(cardNames(list).size(), 3u);
  EXPECT_EQ(log.count("loadNextSelector: a"), 1u);
}

TEST_F(SelectorLoadTest, AnAnswerOfAReplacedLoadIsIgnored) {
  RecordingSelector* list = makeList({"a"});
  list->loadSelectors(false);
  ASSERT_TRUE(list->isLoading());
  ASSERT_NE(list->loadingDialogBox, nullptr);
  // The last name is being fetched, so a quiet load may start; its request
  // supersedes the first, whose answer (Result 1, no projects) must not end
  // the new load.
  list->loadSelectors(true);
  EXPECT_EQ(list->getLoadCount(), 2);
  ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
  // These extra frames give the first request's answer time to arrive. If it were used, the two
  // cards would be listed twice or the log would hold a second line.
  frames(10);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"A one", "A two"}));
  // The text stops after the comma, so a line with any project count matches, including one for an
  // empty answer.
  EXPECT_EQ(log.count("addProjects: a, "), 1u) << log.text();
  EXPECT_EQ(list->loadingDialogAtEnd.size(), 1u);
  // The replaced load's dialog closes with the load that replaced it.
  EXPECT_EQ(list->loadingDialogBox, nullptr);
}

TEST_F(SelectorLoadTest, NoSelectorsOpenAndCloseTheLoadingDialog) {
  RecordingSelector* list = makeList({});
  int calls = 0;
  list->loadedCallback = [&](const std::vector<PEButton*>& items) {
    ++calls;
    EXPECT_TRUE(items.empty());
  };
  list->loadSelectors(false);
  // No frames are run before these checks: with no names the load opens its dialog, ends and calls
  // back inside the call itself. The single true records that the dialog was still open at that
  // end.
  EXPECT_EQ(list->loadingDialogAtEnd, std::vector<bool>{true});
  EXPECT_EQ(list->loadingDialogBox, nullptr);
  EXPECT_FALSE(list->isLoading());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(list->getItems().empty());
}

TEST_F(SelectorLoadTest, ALoadThatCannotShowLoadingDoesNotStart) {
  RecordingSelector* list = loadedList({"a"});
  // The dialog opened by hand takes the place the loud load needs for its own. The two cards must
  // survive, so the refusal has to come before the old projects are cleared.
  ASSERT_TRUE(list->beginLoadingDialog("Busy"));
  const int loads = list->getLoadCount();
  list->loadSelectors(false);
  EXPECT_EQ(list->getLoadCount(), loads);
  EXPECT_EQ(cardNames(list).size(), 2u);
  list->endLoadingDialog();
}

TEST_F(SelectorLoadTest, AfterFinishLoadsAreBusyAndLateAnswersDoNothing) {
  RecordingSelector* list = makeList({"a", "b"});
  list->loadSelectors(false);
  list->finish();
  EXPECT_TRUE(list->isClosing());
  frames(30);
  // The first answer found the list closing: the second name never loaded.
  EXPECT_EQ(log.count("loadNextSelector: b"), 0u);
  EXPECT_TRUE(list->getItems().empty());
  // A closing list refuses a load with the same "busy" line as one whose names wait.
  list->loadSelectors(true);
  EXPECT_GE(log.count("busy"), 1u);
  list->endLoadingDialog();
}

TEST_F(SelectorLoadTest, SpecialContentIsListedOnlyWhileAllowed) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  PEProjectRef* plain = PEProjectRef::create(1, "Plain");
  PEProjectRef* special = PEProjectRef::create(2, "Special");
  special->collaboration = true;
  RecordingSelector* list = makeList({"a"});
  EXPECT_TRUE(list->isProjectVisible(plain));
  // The expected value is read from the user, so the test holds whichever way the setting stands.
  EXPECT_EQ(list->isProjectVisible(special), user->isAllowTieUp());
}

TEST_F(SelectorLoadTest, AButtonAddedAgainReplacesTheMapEntryAndTheOldOneStays) {
  RecordingSelector* list = makeList({"a"});
  PEProjectRef* project = PEProjectRef::create(20000009, "Twice");
  list->addProjectButton(project);
  PEButton* first = list->findProjectButton(project);
  ASSERT_NE(first, nullptr);
  // The item list keeps both buttons while the map holds one per project, so the counts part: 2
  // items, 1 map entry. Looking up the project now gives the newer button.
  list->addProjectButton(project);
  PEButton* second = list->findProjectButton(project);
  EXPECT_NE(second, first);
  EXPECT_EQ(list->getItems().size(), 2u);
  EXPECT_EQ(list->getProjectButtons().size(), 1u);
  // A null project is ignored and adds no item.
  list->addProjectButton(nullptr);
  EXPECT_EQ(list->getItems().size(), 2u);
  list->clearProjects();
  EXPECT_TRUE(list->getItems().empty());
  EXPECT_TRUE(list->getProjectButtons().empty());
}

TEST_F(SelectorLoadTest, AQuietLoadKeepsTheScrollPlaceAndALoudOneForgetsIt) {
  std::vector<Work> many;
  // Twelve works make the content taller than the view, which leaves room to scroll by 150.
  for (int i = 0; i < 12; ++i) many.push_back({20000010 + i, "Work " + std::to_string(i), {}, ""});
  writeWorks("a", many);
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  RecordingSelector* list = loadedList({"a"});
  list->getScrollingLayer()->scrollBy(Vec2(0, 150), 0);
  frames(2);
  // The place is stored with the user under the selector's name, not in the list, so a load can
  // find it again.
  list->saveScrollOffset();
  ASSERT_TRUE(user->hasScrollOffset("a"));
  EXPECT_NEAR(user->getScrollOffset("a"), 150, 0.5f);
  ASSERT_TRUE(load(list, true));
  frames(2);
  PEScrollingLayer* layer = list->getScrollingLayer();
  // The inner node's y equals the layer's height at the top and grows when scrolled down. For a
  // layer 400 high, 400 means the top and 550 means scrolled by 150.
  EXPECT_NEAR(layer->innerNode->getPositionY() - layer->getContentSize().height, 150, 0.5f);
  ASSERT_TRUE(load(list, false));
  frames(2);
  // The loud load removes the stored place as well as returning to the top, so a following quiet
  // load has nothing to go back to.
  EXPECT_FALSE(user->hasScrollOffset("a"));
  EXPECT_NEAR(layer->innerNode->getPositionY() - layer->getContentSize().height, 0, 0.5f);
}

}  // namespace
}  // namespace uitest
