// The recommendations: which content lists are asked, which of their
// projects get one of the three tiles, the starter templates when nothing
// is left to recommend, and a starter copied and opened.
#include <ctime>

#include "app/selectors/SelectorListsFixture.h"
#include "projects/PEProjectDatabase.h"
#include "selectors/HomeProjectSelectorRecommend.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Sets four fields and leaves the rest of SelectorInfo at its defaults, so a case that depends on
// another field has to set it on the returned value.
SelectorInfo selectorOf(const std::string& name, PEProjectSelectorType type, int days, int stars) {
  SelectorInfo info;
  info.name = name;
  info.type = type;
  info.days = days;
  info.stars = stars;
  return info;
}

// The catalogue holds one list for each reason to be taken or passed over. "done" has all 3 of its
// 3 stars collected and "nostars" has none to collect, so neither appears in any expected result.
// "tomorrow" has 1 of its 2 stars and still qualifies. "special" appears only when the tie-up flag
// is set.
TEST(RecommendChoice, ListsByDaysStarsAndSpecialContent) {
  const std::vector<SelectorInfo> catalogue = {
      selectorOf("today", COURSE, 0, 3),      selectorOf("later", COURSE, 5, 3),
      selectorOf("done", QUEST, 0, 3),        selectorOf("nostars", SAMPLE, 0, 0),
      selectorOf("special", COLLABORATION, 0, 3), selectorOf("tomorrow", SAMPLE, 1, 2),
  };
  const auto collected = [](const std::string& name) { return name == "done" ? 3 : name == "tomorrow" ? 1 : 0; };
  struct Case {
    int days;
    bool tieUp;
    std::vector<std::string> names;
  };
  // A list qualifies once its days value is reached: with 1, "tomorrow" (1) joins and "later" (5)
  // waits. A negative count such as -4 gives the same result as 0. The result keeps the
  // catalogue's order and is not sorted by days, so with 5 "later" stands before "tomorrow".
  const Case cases[] = {
      {0, false, {"today"}},
      {-4, false, {"today"}},
      {1, false, {"today", "tomorrow"}},
      {5, false, {"today", "later", "tomorrow"}},
      {0, true, {"today", "special"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    // Traced as well as the days, because 0 days occurs in two cases that differ in this flag
    // alone.
    SCOPED_TRACE(c.tieUp);
    EXPECT_EQ(HomeProjectSelectorRecommend::chooseSelectors(catalogue, c.days, c.tieUp, collected), c.names);
  }
}

TEST(RecommendChoice, KindsByListType) {
  const std::pair<PEProjectSelectorType, const char*> kinds[] = {
      {MINE, "New work"},   {COURSE, "Rewards"},        {SAMPLE, "Put together"}, {SCHOOL, "School"},
      {COLLABORATION, "Special content"}, {SHARED, "Shared works"}, {QUEST, "Puzzle"},
  };
  for (const auto& [type, kind] : kinds) EXPECT_EQ(HomeProjectSelectorRecommend::kindOf(type), kind);
  // Types without a wording of their own share one fallback, and so does a bare number cast to the
  // type.
  for (PEProjectSelectorType other : {QUEST_BASIC, QUEST_ADVANCED, static_cast<PEProjectSelectorType>(99)})
    EXPECT_EQ(HomeProjectSelectorRecommend::kindOf(other), "My stuff");
}

// Sets up four content lists and two starters on disk and in the database. A test writes the
// content lists it needs and then calls show(), which loads them; lists must be written before
// that call to be seen.
class SelectorRecommendTest : public SelectorListsTest {
 protected:
  void SetUp() override {
    SelectorListsTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the setup would go on with a manager or screen that may not exist.
    if (HasFatalFailure()) return;
    useCatalogue({contentList("first", "COURSE", 0, 3), contentList("second", "SAMPLE", 0, 3),
                  contentList("third", "QUEST", 0, 3), contentList("fourth", "SCHOOL", 0, 3)});
    // The starters, as the own works list brings them.
    writeList("projects", {entry(10000300, "Blank"), entry(10000302, "Starter")});
    writeProjectFile(10000300, "projects");
    writeProjectFile(10000302, "projects");
    // Their rows, as the own works list's loads keep them.
    manager->syncDatabase("projects");
    // Stops here if the sync brought no rows, so that a broken setup is not mistaken for a broken
    // recommendation.
    ASSERT_EQ(manager->getDatabase()->findProjectById(10000302).id, 10000302);
  }

  // Builds the list, fixes its clock and then loads it. The clock has to be set before the load,
  // because start and end times are compared with it. Returns null when the list could not be
  // placed, so callers assert on the result.
  HomeProjectSelectorRecommend* show(int64_t now = 1000) {
    auto* list = placed<HomeProjectSelectorRecommend>(
        HomeProjectSelectorRecommend::create(screen->getRootLayer(), screen->getContentLayer(), Size(760, 380)));
    if (list == nullptr) return nullptr;
    list->now = [now] { return now; };
    EXPECT_TRUE(load(list));
    frames(2);
    return list;
  }
};

TEST_F(SelectorRecommendTest, OnlyProjectsNotStartedAndAvailableAreRecommended) {
  // With the clock at 1000, "Too early" (2000 to 3000) is out and "In time" (500 to 1500) is in.
  // "Started" drops out for its one star and "Not recommended" for its flag. "Fresh" has no times
  // at all and passes.
  writeList("first", {entry(100101, "Started", R"("star":1)"), entry(100102, "Not recommended", R"("recommended":"0")"),
                      entry(100103, "Too early", R"("start_at":"2000","end_at":"3000")"),
                      entry(100104, "In time", R"("start_at":"500","end_at":"1500")")});
  writeList("second", {entry(100201, "Fresh")});
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"In time", "Fresh"}));
}

TEST_F(SelectorRecommendTest, AtMostThreeTilesAndLaterListsAreNotLoaded) {
  writeList("first", {entry(100101, "One"), entry(100102, "Two")});
  writeList("second", {entry(100201, "Three"), entry(100202, "Four")});
  writeList("third", {entry(100301, "Five")});
  writeList("fourth", {entry(100401, "Six")});
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  // "first" gives two tiles and "second" fills the third, so "Four" is dropped although its list
  // was loaded. The log shows that the search then stopped.
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(log.count("loadNextSelector: second"), 1u);
  EXPECT_EQ(log.count("loadNextSelector: third"), 0u);
  EXPECT_EQ(log.count("loadNextSelector: fourth"), 0u);
  // Stopping early must still end the loading state, even though two lists were never asked.
  EXPECT_FALSE(list->isLoading());
  // The lambda captures list by reference, so after each pass the variable names the new list and
  // not the removed one.
  screenshotsInBothLanguages("selector_recommend_tiles", [&] {
    list->removeFromParent();
    list = show();
  });
}

TEST_F(SelectorRecommendTest, TheHeadersStayInsideTheListWithARowGapAbove) {
  writeList("first", {entry(100101, "One"), entry(100102, "Two")});
  writeList("second", {entry(100201, "Three")});
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getItems().size(), 3u);
  PEScrollingLayer* scrolling = list->getScrollingLayer();
  ASSERT_NE(scrolling, nullptr);
  for (PEButton* item : list->getItems()) {
    // In the content, measured down from its top: the header rises half
    // its height above the tile node.
    const float half = item->getContentSize().height / 2;
    const float headerTop = item->getPositionY() + half + HomeProjectSelectorRecommend::kHeaderOverhang;
    EXPECT_FLOAT_EQ(headerTop, -20.0f);
    // Position minus half the height is the tile's lower edge, and its negative is the distance
    // from the content's top. A tile centred at -150 and 200 high would end 250 down, so the
    // visible height would have to be at least 270.
    EXPECT_GE(scrolling->getScrollRect().size.height, -(item->getPositionY() - half) + 20);
  }
  // One row fits the list: nothing to scroll.
  EXPECT_FALSE(scrolling->verticalScrollEnabled);
}

TEST_F(SelectorRecommendTest, WithNothingToRecommendTheStartersCome) {
  writeList("first", {entry(100101, "Started", R"("star":3)")});
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  // The starters come in the reverse of the order in which SetUp wrote them to the "projects"
  // list.
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Starter", "Blank"}));
  for (PEButton* item : list->getItems()) {
    EXPECT_TRUE(showsText(item, "New work"));
    EXPECT_EQ(item->getNode()->getContentSize().height, 190);
  }
  screenshotsInBothLanguages("selector_recommend_starters", [&] {
    list->removeFromParent();
    list = show();
  });
}

// A child who finished the lessons before ever opening "New work": the own
// works' list was never loaded, so the service knows no starter yet.
TEST_F(SelectorRecommendTest, TheStartersComeBeforeTheOwnWorksListWasEverLoaded) {
  writeList("first", {entry(100101, "Started", R"("star":3)")});
  // Deleting the rows undoes the sync done by SetUp, while the list file and the project files
  // stay on disk. The starters therefore have to be found from those files.
  ASSERT_TRUE(manager->getDatabase()->deleteProject(10000300));
  ASSERT_TRUE(manager->getDatabase()->deleteProject(10000302));
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Starter", "Blank"}));
  EXPECT_FALSE(list->isLoading());
  // Opened, a starter is copied into the own works as ever.
  PEProjectRef* blank = projectNamed(list, "Blank");
  ASSERT_NE(blank, nullptr);
  // Opening replaces the screen that holds the list, so the test keeps a reference of its own
  // until the wait is over.
  list->retain();
  list->openProject(blank);
  ASSERT_TRUE(frameUntil([] { return runningClass() != "TestScreen"; }, 600));
  list->release();
  const std::string listed = readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects"));
  EXPECT_NE(listed.find(R"("id":"2000)"), std::string::npos) << listed;
}

TEST_F(SelectorRecommendTest, AStarterIsCopiedGivenThreeStarsAndTheCopyOpens) {
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  PEProjectRef* blank = projectNamed(list, "Blank");
  ASSERT_NE(blank, nullptr);
  // Stored beforehand so that its removal can be seen: the new copy must not be hidden behind an
  // old scroll position.
  user()->setScrollOffset("projects", 30);
  list->retain();
  list->openProject(blank);
  ASSERT_TRUE(frameUntil([] { return runningClass() != "TestScreen"; }, 600));
  EXPECT_TRUE(list->isClosing());
  list->release();
  // The three stars go to the template's own row, found by the template's id and not by that of
  // the copy.
  EXPECT_EQ(manager->getDatabase()->findProjectById(10000300).star, 3);
  EXPECT_FALSE(user()->hasScrollOffset("projects"));
  // The copy is a new own work under the template's name.
  const std::string listed = readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects"));
  // The missing closing quote makes this a prefix match: an id such as 20000001 fits, while the
  // templates' ids starting with 1000 do not.
  EXPECT_NE(listed.find(R"("id":"2000)"), std::string::npos) << listed;
  size_t named = 0;
  for (size_t at = listed.find("Blank"); at != std::string::npos; at = listed.find("Blank", at + 1)) ++named;
  // One occurrence is the template's entry and the other is the copy's; a single one would mean
  // that the copy is unlisted or has another name.
  EXPECT_EQ(named, 2u) << listed;
}

TEST_F(SelectorRecommendTest, AContentProjectOpensItself) {
  writeList("first", {entry(100101, "Lesson")});
  writeProjectFile(100101, "first");
  HomeProjectSelectorRecommend* list = show();
  ASSERT_NE(list, nullptr);
  list->retain();
  list->openProject(projectNamed(list, "Lesson"));
  EXPECT_TRUE(list->isClosing());
  // A few frames are enough here because nothing is copied first, unlike a starter, which gets up
  // to 600.
  frames(3);
  EXPECT_NE(runningClass(), "TestScreen");
  list->release();
  // Opening a lesson earns nothing; the three stars on opening are for starters.
  EXPECT_EQ(manager->getDatabase()->findProjectById(100101).star, 0);
}

}  // namespace
}  // namespace uitest
