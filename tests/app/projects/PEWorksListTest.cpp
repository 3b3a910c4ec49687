// Addresses of the works lists and the paging of the current list, read back
// from what the API test server received.
#include "app/projects/WorksFixture.h"

namespace projectstest {
namespace {

TEST_F(WorksTest, TheWorksRequestBuildsItsQueryInOrder) {
  struct Case {
    const char* name;
    int page;
    std::string title, nickname, reportToken;
    std::vector<int> ids;
    int original;
    std::vector<std::string> tokens;
    int review;
    std::string query;
  };
  const Case cases[] = {
      {"nothing but the page", 4, "", "", "", {}, 0, {}, -1, "per_page=15&page=4"},
      {"reviewed, by nickname", 2, "", "Ann", "", {}, 0, {}, 3, "per_page=15&page=2&review_status=3&nickname=Ann"},
      {"one id", 0, "", "", "", {30000001}, 0, {}, -1, "per_page=15&page=0&shared_project_ids%5B%5D=30000001"},
      {"one id of an own project", 0, "", "", "", {30000001}, 42, {}, -1,
       "per_page=15&page=0&shared_project_id=30000001&original_project_id=42"},
      {"two ids and an origin", 0, "", "", "", {30000001, 30000002}, 42, {}, -1,
       "per_page=15&page=0&shared_project_ids%5B%5D=30000001&shared_project_ids%5B%5D=30000002"},
      {"search texts encoded", 1, "R&D robot", "A b&c", "r t", {}, 0, {}, 0,
       "per_page=15&page=1&review_status=0&nickname=A+b%26c&report_token=r+t&title=R%26D+robot"},
      {"a plain token as it is", 0, "", "", "", {}, 0, {"ab-9._~"}, -1, "per_page=15&page=0&project_tokens%5B%5D=ab-9._~"},
      {"a token with other characters encoded", 0, "", "", "", {}, 0, {"a/b?c d"}, -1,
       "per_page=15&page=0&project_tokens%5B%5D=a%2Fb%3Fc+d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ApiRequest sent = sentBy([&] {
      EXPECT_TRUE(manager->requestWorks(c.page, 15, c.title, c.nickname, c.reportToken, c.ids, c.original, c.tokens,
                                        c.review));
    });
    EXPECT_EQ(sent.path, "/api/v1/works");
    EXPECT_EQ(sent.query, c.query);
  }
}

TEST_F(WorksTest, TheAppTokenIsOnePathSegmentAndOnlyFeaturedCarriesItAmongTheOtherLists) {
  struct Case {
    std::string token;
    std::string selector;
    std::string path;
    std::string query;
  };
  const Case cases[] = {
      {"", "works", "/api/v1/works", "per_page=15&page=1&review_status=3"},
      {"at-1._~", "works", "/api/v1/apps/at-1._~/works", "per_page=15&page=1&review_status=3"},
      {"a b/c", "works", "/api/v1/apps/a%20b%2Fc/works", "per_page=15&page=1&review_status=3"},
      {"at-1", "favorites", "/api/v1/works/favorites", "per_page=15&page=3"},
      {"", "featured", "/api/v1/works/featured", "per_page=15&page=3"},
      {"at-1", "featured", "/api/v1/apps/at-1/works/featured", "per_page=15&page=3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector + " " + c.token);
    user->setAppToken(c.token);
    manager->setSelector(c.selector);
    if (c.selector != "works") manager->setCurrentPage(3);
    manager->setLoadStep(0);
    const ApiRequest sent = sentBy([&] { EXPECT_TRUE(manager->waitLoading()); });
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.query, c.query);
    // Back to the own works, so the next case selects its list afresh.
    manager->setSelector("projects");
  }
}

TEST_F(WorksTest, TheLastReviewedPageLeadsOnToTheWorksNotYetReviewed) {
  manager->setSelector("works");
  manager->setTotalPages(2);
  manager->setCurrentPage(2);
  EXPECT_TRUE(manager->hasNextPage());
  manager->nextPage();
  EXPECT_EQ(manager->getCurrentListState().reviewIndex, 1);
  EXPECT_EQ(manager->getCurrentPage(), 1);
  manager->setLoadStep(0);
  const ApiRequest sent = sentBy([&] { manager->waitLoading(); });
  EXPECT_EQ(sent.query, "per_page=15&page=1&review_status=0");

  // The last page of the works not yet reviewed is the end.
  manager->setTotalPages(1);
  EXPECT_FALSE(manager->hasNextPage());
  manager->nextPage();
  EXPECT_EQ(manager->getCurrentListState().reviewIndex, 1);

  // From the program editor the reviewed list is all there is.
  manager->resetPage();
  manager->setTotalPages(2);
  manager->setCurrentPage(2);
  manager->pushListState(3);
  EXPECT_FALSE(manager->hasNextPage());
}

TEST_F(WorksTest, PagingBackwardsAndTheOtherListsStayInTheirReviewList) {
  struct Case {
    const char* selector;
    int mode;
    int reviewIndex;
    int page;
    bool hasPrevious;
    int reviewIndexAfter;
    int pageAfter;
  };
  const Case cases[] = {
      {"works", 0, 1, 1, true, 0, 4},      // the last page of the reviewed list
      {"works", 0, 1, 3, true, 1, 2},      // one page back
      {"works", 0, 0, 1, false, 0, 1},     // the very start
      {"works", 3, 1, 1, false, 0, 4},     // the editor's list stops, but the step still goes back
      {"favorites", 0, 0, 1, false, 0, 1}, // one list only
      {"favorites", 0, 0, 2, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + std::to_string(c.reviewIndex) + "/" + std::to_string(c.page));
    manager->clearCache();
    manager->setSelector(c.selector);
    if (c.mode != 0) manager->pushListState(c.mode);
    PEProjectManager::ListState& state = manager->getCurrentListState();
    state.totalPages[0] = 4;
    state.totalPages[1] = 5;
    state.reviewIndex = c.reviewIndex;
    state.currentPage[c.reviewIndex] = c.page;
    EXPECT_EQ(manager->hasPreviousPage(), c.hasPrevious);
    manager->previousPage();
    EXPECT_EQ(state.reviewIndex, c.reviewIndexAfter);
    EXPECT_EQ(manager->getCurrentPage(), c.pageAfter);
  }
  // Not the works list: no second review list to go on to.
  manager->clearCache();
  manager->setSelector("favorites");
  EXPECT_FALSE(manager->hasNextPage());
}

TEST_F(WorksTest, SortingAndRandomPagesKeepTheirReviewList) {
  manager->setSelector("works");
  PEProjectManager::ListState& state = manager->getCurrentListState();
  state.reviewIndex = 1;
  state.totalPages[1] = 6;
  state.currentPage[1] = 4;
  state.currentPage[0] = 3;
  manager->setSortBy(2);
  EXPECT_EQ(manager->getSortBy(), 2);
  EXPECT_EQ(state.currentPage[1], 1);
  EXPECT_EQ(state.currentPage[0], 3);

  for (int i = 0; i < 20; ++i) {
    const int before = manager->getCurrentPage();
    const int drawn = manager->randomPage();
    EXPECT_NE(drawn, before);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 6);
    EXPECT_EQ(manager->getCurrentPage(), drawn);
  }
  state.totalPages[1] = 1;
  state.currentPage[1] = 1;
  EXPECT_EQ(manager->randomPage(), 1);
  EXPECT_EQ(manager->getCurrentPage(), 1);
}

TEST_F(WorksTest, IdsAndTokensAreKeptAsJsonAndSendTheListToItsStart) {
  manager->setSelector("works");
  PEProjectManager::ListState& state = manager->getCurrentListState();
  state.reviewIndex = 1;
  state.currentPage[0] = 5;
  manager->setProjectIds({30000001, 30000002});
  EXPECT_EQ(state.params["project_ids"], R"(["30000001","30000002"])");
  EXPECT_EQ(manager->getProjectIds(), (std::vector<int>{30000001, 30000002}));
  EXPECT_EQ(state.reviewIndex, 0);
  EXPECT_EQ(state.currentPage[0], 1);
  manager->setProjectTokens({"a\"b", "c"});
  EXPECT_EQ(manager->getProjectTokens(), (std::vector<std::string>{"a\"b", "c"}));

  // Only texts count; anything else is no list.
  state.params["project_ids"] = R"(["7",8,null,"9"])";
  EXPECT_EQ(manager->getProjectIds(), (std::vector<int>{7, 9}));
  state.params["project_ids"] = R"({"a":"1"})";
  EXPECT_TRUE(manager->getProjectIds().empty());
  state.params.erase("project_tokens");
  EXPECT_TRUE(manager->getProjectTokens().empty());

  // The list's load asks for exactly those works.
  state.params["project_ids"] = R"(["30000001"])";
  manager->setLoadStep(0);
  const ApiRequest sent = sentBy([&] { manager->waitLoading(); });
  EXPECT_EQ(sent.query, "per_page=15&page=1&review_status=3&shared_project_ids%5B%5D=30000001");
}

TEST_F(WorksTest, AListFilesPagingLandsInTheReviewListItBelongsTo) {
  struct Case {
    const char* file;
    int startIndex;
    int reviewIndex;
    int page;
    int pages;
  };
  const Case cases[] = {
      {R"({"review_status":"3","current_page":"2","total_pages":"5"})", 1, 0, 2, 5},
      {R"({"review_status":"0","current_page":"3","total_pages":"4"})", 0, 1, 3, 4},
      {R"({"current_page":"6","total_pages":"7"})", 1, 1, 6, 7},
      {R"({"current_page":6})", 0, 0, 1, 1},  // not a text: not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    manager->clearCache();
    manager->setSelector("works");
    manager->getCurrentListState().reviewIndex = c.startIndex;
    picojson::value document;
    ASSERT_EQ(picojson::parse(document, c.file), "");
    manager->loadCurrentPage(document);
    EXPECT_EQ(manager->getCurrentListState().reviewIndex, c.reviewIndex);
    EXPECT_EQ(manager->getCurrentPage(), c.page);
    EXPECT_EQ(manager->getTotalPages(), c.pages);
  }
  // The search texts and the order come back too.
  picojson::value document;
  ASSERT_EQ(picojson::parse(document, R"({"nickname":"Ann","title":"Cat","report_token":"rt","sort_by":"2"})"), "");
  manager->loadCurrentPage(document);
  EXPECT_EQ(manager->getSearchNickname(), "Ann");
  EXPECT_EQ(manager->getSearchTitle(), "Cat");
  EXPECT_EQ(manager->getReportToken(), "rt");
  EXPECT_EQ(manager->getSortBy(), 2);
}

TEST_F(WorksTest, NothingIsQueuedWhileSignedOut) {
  user->setSignedIn(false);
  EXPECT_FALSE(manager->requestWorks(1, 15, "", "", "", {}, 0, {}, 3));
  EXPECT_EQ(manager->getWaitingCount(), 0u);
  // The list on disk is read as it stands, and said to be no answer.
  writeList("works", R"({"projects":[]})");
  const HeardList heard = load("works");
  EXPECT_EQ(heard.result, Result::NOT_SIGNED_IN);
  EXPECT_EQ(manager->getLoadStep(), 3);
  EXPECT_EQ(server.journalSize(), 0u);
}

}  // namespace
}  // namespace projectstest
