// Search keywords of the current list: kept in the list state and in the
// list file, which goes back to its first page.
#include <functional>

#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectListFile.h"

namespace projectstest {
namespace {

using Result = PEProjectManager::Result;

class ListSearchTest : public ProjectsTest {
 protected:
  void SetUp() override {
    ProjectsTest::SetUp();
    manager->setSelector("works");
  }
};

TEST_F(ListSearchTest, EachKeywordGoesIntoTheStateAndTheFile) {
  struct Case {
    const char* name;
    void (PEProjectManager::*set)(const std::string&);
    std::string (PEProjectManager::*get)();
  };
  const Case cases[] = {
      {"title", &PEProjectManager::setSearchTitle, &PEProjectManager::getSearchTitle},
      {"nickname", &PEProjectManager::setSearchNickname, &PEProjectManager::getSearchNickname},
      {"report_token", &PEProjectManager::setSearchReportToken, &PEProjectManager::getReportToken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeList("works", R"({"projects":[{"id":"30000001","name":"a"}],"sort_by":"2"})");
    // Through std::invoke: GCC's checks misread a direct `->*` call on a
    // fixture member and report a misaligned fixture where there is none.
    std::invoke(c.set, manager, "Ann & Bo");
    EXPECT_EQ(std::invoke(c.get, manager), "Ann & Bo");
    picojson::value file;
    ASSERT_TRUE(PEProjectListFile::read(listPath("works"), file));
    EXPECT_EQ(file.get(c.name).to_str(), "Ann & Bo");
    // Every other member stays.
    EXPECT_EQ(file.get("sort_by").to_str(), "2");
    EXPECT_EQ(file.get("projects").get<picojson::array>().size(), 1u);
  }
}

TEST_F(ListSearchTest, TheSameKeywordTwiceWritesTheFileOnce) {
  writeList("works", R"({"projects":[]})");
  manager->setSearchTitle("cat");
  EXPECT_EQ(readList("works"), R"({"projects":[],"title":"cat"})");
  // Changed behind the service's back: an unchanged keyword does not write.
  writeList("works", R"({"projects":[],"title":"dog"})");
  manager->setSearchTitle("cat");
  EXPECT_EQ(readList("works"), R"({"projects":[],"title":"dog"})");
  // Setting an absent keyword to nothing only adds the empty entry.
  manager->setSearchNickname("");
  EXPECT_EQ(manager->getCurrentListState().params.count("nickname"), 1u);
  EXPECT_EQ(readList("works"), R"({"projects":[],"title":"dog"})");
}

TEST_F(ListSearchTest, AnArrayFormListBecomesAnObjectWithItsEntries) {
  writeList("works", R"([{"id":"30000001","name":"a"},{"id":"30000002","name":"b"}])");
  manager->setSearchTitle("robot");
  EXPECT_EQ(readList("works"),
            R"({"projects":[{"id":"30000001","name":"a"},{"id":"30000002","name":"b"}],"title":"robot"})");
}

TEST_F(ListSearchTest, AKeywordSendsTheListToTheFirstReviewedPageOnly) {
  PEProjectManager::ListState& state = manager->getCurrentListState();
  state.reviewIndex = 1;
  state.currentPage[0] = 3;
  state.currentPage[1] = 4;
  state.totalPages[0] = 5;
  state.totalPages[1] = 6;
  manager->setSearchNickname("Ann");
  EXPECT_EQ(state.reviewIndex, 0);
  EXPECT_EQ(state.currentPage[0], 1);
  EXPECT_EQ(state.currentPage[1], 4);
  EXPECT_EQ(state.totalPages[0], 5);
  EXPECT_EQ(state.totalPages[1], 6);
}

TEST_F(ListSearchTest, WithoutAWholeListFileOnlyTheStateChanges) {
  struct Case {
    const char* name;
    const char* file;  // null: no file
  };
  const Case cases[] = {{"no file", nullptr}, {"cut short", R"({"projects":[{"id":"1")"}, {"not JSON", "title"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::removeFile(listPath("works"));
    if (c.file != nullptr) writeList("works", c.file);
    manager->setSearchTitle(std::string("t-") + c.name);
    EXPECT_EQ(manager->getSearchTitle(), std::string("t-") + c.name);
    if (c.file == nullptr) {
      EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(listPath("works")));
    } else {
      EXPECT_EQ(readList("works"), c.file);
    }
  }
}

TEST_F(ListSearchTest, TheKeywordComesBackWhenTheListIsReadAgain) {
  writeList("works", R"({"projects":[]})");
  manager->setSearchTitle("cat");
  manager->setSearchReportToken("rt-1");
  // Another list and back: the state is new, the file keeps them.
  manager->setSelector("projects");
  manager->setSelector("works");
  EXPECT_EQ(manager->getSearchTitle(), "");
  std::vector<Result> results;
  manager->getProjects([&results](Result result, const std::vector<PEProjectRef*>&) { results.push_back(result); },
                       true);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(manager->getSearchTitle(), "cat");
  EXPECT_EQ(manager->getReportToken(), "rt-1");
}

}  // namespace
}  // namespace projectstest
