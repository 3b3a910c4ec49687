// Full loads of the shared works list against the API test server: the list
// request, the pictures of outdated works with their cache stamps, and the
// list callback; and the faults that must leave the previous list in place.
#include "app/projects/WorksFixture.h"

namespace projectstest {
namespace {

constexpr const char* kStampA = "Mon, 01 Jan 2024 00:00:00 GMT";
constexpr const char* kStampB = "Tue, 02 Jan 2024 00:00:00 GMT";

class WorksLoadTest : public WorksTest {
 protected:
  void SetUp() override {
    WorksTest::SetUp();
    addWork(work(30000101, "100", "/pictures/a.png"));
    addWork(work(30000102, "200", server.otherOrigin() + "/pictures/b.png"));
    // Plain http to a remote host: not an address a request may go to.
    addWork(work(30000103, "300", "http://192.0.2.1/pictures/c.png"));
    server.changeState([](ApiState& state) {
      state.apiFiles["/pictures/a.png"] = {"picture-a", "image/png", kStampA};
      state.otherFiles["/pictures/b.png"] = {"picture-b", "image/png", kStampB};
    });
  }

  std::vector<ApiRequest> requestsTo(const std::string& path) const {
    std::vector<ApiRequest> found;
    for (const ApiRequest& request : journal()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }

  std::string picture(int id) const { return workFolder(id) + "/thumbnail.png"; }
};

TEST_F(WorksLoadTest, AFullLoadFetchesTheListThenThePicturesAndAnswersTheList) {
  const HeardList heard = load("works");
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.result, Result::OK);
  // The third work has no picture on disk and no folder: the list shows what it can.
  EXPECT_EQ(heard.ids, (std::vector<int>{30000101, 30000102}));
  EXPECT_EQ(manager->getLoadStep(), 3);

  const std::vector<ApiRequest> sent = journal();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].path, "/api/v1/works");
  EXPECT_EQ(sent[0].query, "per_page=15&page=1&review_status=3");
  EXPECT_TRUE(sent[0].hasCookiez);
  const std::vector<ApiRequest> a = requestsTo("/pictures/a.png");
  const std::vector<ApiRequest> b = requestsTo("/pictures/b.png");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].origin, server.baseUrl());
  EXPECT_EQ(b[0].origin, server.otherOrigin());
  // The API's credentials go to the API only.
  EXPECT_FALSE(b[0].hasCookiez);
  EXPECT_FALSE(a[0].hasHeader("If-Modified-Since"));

  struct Expected {
    int id;
    std::string bytes, time, lastModified;
  };
  for (const Expected& e : {Expected{30000101, "picture-a", "100", kStampA},
                            Expected{30000102, "picture-b", "200", kStampB}}) {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(readText(picture(e.id)), e.bytes);
    EXPECT_EQ(readText(picture(e.id) + ".time"), e.time);
    EXPECT_EQ(readText(picture(e.id) + ".lastModified"), e.lastModified);
    EXPECT_FALSE(exists(picture(e.id) + ".time.tmp"));
    EXPECT_EQ(kbytesOf(e.id), std::vector<std::string>{"0"}) << "a few bytes round to no kilobytes";
  }
  EXPECT_FALSE(platform::isDirectory(workFolder(30000103)));
  // The list is the server's page, with its paging.
  picojson::value list;
  ASSERT_TRUE(PEProjectListFile::read(listPath("works"), list));
  EXPECT_EQ(list.get("current_page").to_str(), "1");
  // The loader keeps only the works whose folder is on disk.
  EXPECT_EQ(list.get("projects").get<picojson::array>().size(), 2u);
  EXPECT_FALSE(exists(listPath("works") + ".tmp"));
}

TEST_F(WorksLoadTest, APictureIsFetchedAgainOnlyForANewerTimeAndA304KeepsIt) {
  load("works");
  // The same times: only the list.
  server.clearJournal();
  load("works");
  EXPECT_EQ(server.journalSize(), 1u);

  // A newer time asks again with the stamp it has; the server's 304 keeps the picture.
  server.changeState([](ApiState& state) { state.works[0].time = "101"; });
  server.clearJournal();
  manager->setLoadStep(3);
  const HeardList heard = load("works");
  EXPECT_EQ(heard.result, Result::OK);
  const std::vector<ApiRequest> a = requestsTo("/pictures/a.png");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].header("If-Modified-Since"), kStampA);
  EXPECT_EQ(requestsTo("/pictures/b.png").size(), 0u);
  EXPECT_EQ(readText(picture(30000101)), "picture-a");
  EXPECT_EQ(readText(picture(30000101) + ".time"), "101");
  EXPECT_EQ(readText(picture(30000101) + ".lastModified"), kStampA);

  // A newer picture replaces the old one; a reply without "Last-Modified"
  // leaves the stamp it had.
  server.changeState([](ApiState& state) {
    state.works[0].time = "102";
    state.apiFiles["/pictures/a.png"] = {"picture-a2", "image/png", ""};
  });
  load("works");
  EXPECT_EQ(readText(picture(30000101)), "picture-a2");
  EXPECT_EQ(readText(picture(30000101) + ".time"), "102");
  EXPECT_EQ(readText(picture(30000101) + ".lastModified"), kStampA);
}

TEST_F(WorksLoadTest, AFailedPictureDropsItsPendingStampSoTheNextLoadAsksAgain) {
  server.scriptOther("GET", "/pictures/b.png", ApiReply::bytes("gone", "text/plain", 404), 1);
  load("works");
  EXPECT_FALSE(exists(picture(30000102)));
  EXPECT_FALSE(exists(picture(30000102) + ".time"));
  EXPECT_FALSE(exists(picture(30000102) + ".time.tmp"));
  server.clearJournal();
  load("works");
  EXPECT_EQ(requestsTo("/pictures/b.png").size(), 1u);
  EXPECT_EQ(readText(picture(30000102)), "picture-b");
}

// A list the server did not give leaves the one last fetched, and the load
// ends with it and says so: the lists then tell the child why.
TEST_F(WorksLoadTest, AListThatIsNotWholeLeavesThePreviousListAndTheLoadEndsWithAServerError) {
  load("works");
  const std::string before = readList("works");
  ASSERT_FALSE(before.empty());

  struct Case {
    const char* name;
    ApiReply reply;
  };
  ApiReply invalid = ApiReply::json("[", 200);
  ApiReply cut = ApiReply::json(R"({"projects":[{"id":"30000999","name":"x"}],"current_page":"1"})");
  cut.closeMidBody = true;
  ApiReply failed = ApiReply::json(R"({"error":"busy"})", 503);
  const Case cases[] = {{"invalid JSON", invalid}, {"cut mid-body", cut}, {"a failure status", failed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/api/v1/works", c.reply, 1);
    manager->setLoadStep(3);
    const HeardList heard = load("works");
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, Result::SERVER_ERROR);
    EXPECT_EQ(heard.ids, (std::vector<int>{30000101, 30000102}));
    EXPECT_EQ(readList("works"), before);
    EXPECT_EQ(manager->getLoadStep(), 3);
  }
  // The next list that comes is answered as such.
  manager->setLoadStep(3);
  EXPECT_EQ(load("works").result, Result::OK);
}

TEST_F(WorksLoadTest, NobodySignedInMeansTheListLastFetchedAndNotSignedIn) {
  load("works");
  user->setSignedIn(false);
  server.clearJournal();
  manager->setLoadStep(3);
  const HeardList offline = load("works");
  EXPECT_EQ(offline.result, Result::NOT_SIGNED_IN);
  EXPECT_EQ(offline.ids, (std::vector<int>{30000101, 30000102}));
  EXPECT_EQ(server.journalSize(), 0u);
  // Read from the disk alone, a list asks nobody and is the list.
  manager->setSelector("works");
  HeardList local;
  manager->getProjects(listInto(local), true);
  EXPECT_EQ(local.result, Result::OK);
}

TEST_F(WorksLoadTest, AListStalledPastItsTimeOutEndsTheLoadWithThePreviousList) {
  load("works");
  const std::string before = readList("works");
  settings->connectTimeout = 1;
  ApiReply stalled;
  stalled.noAnswer = true;
  server.script("GET", "/api/v1/works", stalled, 1);
  manager->setLoadStep(3);
  const auto started = std::chrono::steady_clock::now();
  const HeardList heard = load("works");
  EXPECT_EQ(heard.result, Result::SERVER_ERROR);
  EXPECT_EQ(readList("works"), before);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  settings->connectTimeout = 30;
}

TEST_F(WorksLoadTest, AReloadWhileRequestsWaitOnlyReplacesTheCallback) {
  ApiReply slow = ApiReply::json(R"({"projects":[]})");
  slow.statusDelay = std::chrono::milliseconds(300);
  server.script("GET", "/api/v1/works", slow, 1);
  manager->setSelector("works");
  HeardList first;
  HeardList second;
  manager->getProjects(listInto(first), false);
  manager->getProjects(listInto(second), false);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.result, Result::SUPERSEDED);
  ASSERT_TRUE(stepUntil([&] { return second.calls > 0; }));
  stepUntilIdle();
  EXPECT_EQ(second.result, Result::OK);
  EXPECT_EQ(server.journalSize(), 1u);
}

TEST_F(WorksLoadTest, APictureReplyLeavesAPendingRemovalToItsOwnWorker) {
  // A removal waits in the slot that downloads use too.
  PEProjectRef* own = ownProject(20000001);
  std::vector<Result> removal;
  manager->removeProject(own, recordInto(removal));
  const size_t removalWorker = held.size() - 1;
  std::function<void()> body = std::move(held[removalWorker]);
  held[removalWorker] = nullptr;

  load("works");
  EXPECT_TRUE(removal.empty()) << "the pictures must not report the removal done";
  body();
  stepUntil([&] { return !removal.empty(); });
  ASSERT_EQ(removal.size(), 1u);
  EXPECT_EQ(removal[0], Result::OK);
}

}  // namespace
}  // namespace projectstest
