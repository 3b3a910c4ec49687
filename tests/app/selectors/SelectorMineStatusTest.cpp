// The server's view of the own shared works merged into the list: counts,
// likes, a withdrawn work losing its share and contest entry, a work that may
// not be shared again, the stored "last_updated", and every body of another
// shape changing nothing. Against the API test server, and directly on the
// merge for the shapes a server should never send.
#include "app/selectors/SelectorMineFixture.h"
#include "selectors/OwnWorksStatus.h"
#include "selectors/ProjectTile.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"

namespace uitest {
namespace {

// Replies are scripted for this path with "*" added, so that a query may follow it, while the
// journal's path is compared with exactly this text.
constexpr const char* kMinePath = "/api/v1/works/mine";

// Gives each test its own server and three works: "Alpha" is shared and in a contest, "Beta" is
// shared and "Gamma" was never shared. Their stored values differ from those in the replies, so a
// merge that did or did not happen can be seen.
class SelectorMineStatusTest : public SelectorMineTest {
 protected:
  void SetUp() override {
    SelectorMineTest::SetUp();
    if (HasFatalFailure()) return;
    // The address is switched before any list is loaded, so that the first request already goes to
    // the test server.
    halcytest::useLoopbackApi(server.baseUrl());
    user()->setSignedIn(true);
    user()->setAllowSharing(true);
    writeWorks("projects",
               {{20000001, "Alpha", {}, R"(,"sharedProjectId":"30000101","contestBarcode":"4901234567894","view":"1")"},
                {20000002, "Beta", {}, R"(,"sharedProjectId":"30000102","review_status":"1")"},
                {20000003, "Gamma", {}, R"(,"view":"4")"}});
  }
  void TearDown() override {
    // The server stops first and frames still run while the loopback address is set. The base
    // fixture is torn down last, since the frames need it.
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    SelectorMineTest::TearDown();
  }

  // A full load, which asks the server, to its end.
  RecordingMine* fullyLoaded() {
    // The argument false asks for a full load; true is the quiet one that reads the files alone.
    RecordingMine* mine = makeMine();
    mine->loadSelectors(false);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_TRUE(halcytest::framesUntilAnswered([this] { frame(); }, [mine] { return !mine->isLoading(); }));
    frames(2);
    return mine;
  }
  size_t mineRequests() const {
    size_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const halcytest::ApiRequest& request : server.journal()) count += request.path == kMinePath;
    return count;
  }
  // A missing strip or label gives an empty text, so the caller sees a failed comparison and not a
  // crash.
  static std::string stripText(HomeProjectSelector* mine, PEProjectRef* project) {
    PEButton* strip = stripOf(mine->findProjectButton(project));
    std::vector<engine::Label*> labels;
    if (strip != nullptr) collect(strip, labels);
    return labels.empty() ? "" : labels.front()->getString();
  }

  halcytest::ApiTestServer server;
};

// One reply mixes a withdrawn work, one barred from sharing, one that is not tracked and elements
// that match nothing, to show that none of them disturbs the others.
TEST_F(SelectorMineStatusTest, TheRepliedStatusIsMergedStoredAndShown) {
  server.script("GET", std::string(kMinePath) + "*",
                halcytest::ApiReply::json(
                    R"({"last_updated":"2026-12-01 10:00:00","projects":[)"
                    R"({"id":"20000001","view":"12","like":"3","liked":"1","remix":"2","review_status":"5","project_token":"tok"},)"
                    R"({"id":"20000002","review_status":"3","review_reason":"6","sharedProjectId":"30000555"},)"
                    R"({"id":"20000003","view":"99"},{"id":"29999999","view":"9"},{"view":"1"},"x"]})"));
  RecordingMine* mine = fullyLoaded();
  EXPECT_EQ(mineRequests(), 1u);
  PEProjectRef* alpha = projectNamed(mine, "Alpha");
  PEProjectRef* beta = projectNamed(mine, "Beta");
  PEProjectRef* gamma = projectNamed(mine, "Gamma");
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(beta, nullptr);
  ASSERT_NE(gamma, nullptr);
  // Withdrawn: no share, no contest entry, so "Share" again.
  EXPECT_EQ(alpha->viewCount, 12);
  EXPECT_EQ(alpha->likeCount, 3);
  EXPECT_TRUE(alpha->liked);
  EXPECT_EQ(alpha->remixCount, 2);
  // State 5 is what takes away the share and the contest entry checked below; the counts of the
  // same element are still taken over.
  EXPECT_EQ(alpha->reviewStatus, 5);
  EXPECT_EQ(alpha->sharedProjectId, 0);
  EXPECT_EQ(alpha->contestBarcode, "");
  EXPECT_EQ(alpha->projectToken, "tok");
  EXPECT_EQ(stripText(mine, alpha), "Share");
  // Not to be shared again; counts that are absent are 0.
  EXPECT_TRUE(beta->disableShare);
  EXPECT_EQ(beta->reviewReason, 6);
  // The reply may also replace the share's id: the stored 30000102 becomes 30000555.
  EXPECT_EQ(beta->sharedProjectId, 30000555);
  EXPECT_EQ(beta->viewCount, 0);
  EXPECT_FALSE(beta->liked);
  // Never shared, so not tracked: the reply's element is passed over.
  EXPECT_EQ(gamma->viewCount, 4);
  EXPECT_EQ(user()->getAnalysisLastUpdated(), "2026-12-01 10:00:00");
  // The logged size is that of the whole array: three works, an unknown id, an element without an
  // id and the bare text "x" make 6.
  EXPECT_EQ(log.count("onLoadedSelectors: getProjectsArray size=6"), 1u);
  EXPECT_EQ(log.count("onLoadedSelectors: updateProjects took"), 1u);
  EXPECT_EQ(log.count("onLoadedSelectors: getAnalysis took"), 1u);

  // Stored: a quiet load reads the merged values from the list file, and
  // asks the server nothing.
  RecordingMine* again = makeMine();
  ASSERT_TRUE(load(again, true));
  EXPECT_EQ(mineRequests(), 1u);
  PEProjectRef* stored = projectNamed(again, "Beta");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->sharedProjectId, 30000555);
  // The withdrawal is stored as well. If the list file still held 30000101, the work would look
  // shared again after a reload.
  EXPECT_EQ(projectNamed(again, "Alpha")->sharedProjectId, 0);
}

// Withdrawing a work clears its share id but not its counts. The second list has to show 12 views
// for "Alpha" although its share id is 0.
TEST_F(SelectorMineStatusTest, MergedCountsOutliveAReloadAlsoOnAWithdrawnWork) {
  server.script("GET", std::string(kMinePath) + "*",
                halcytest::ApiReply::json(
                    R"({"projects":[)"
                    R"({"id":"20000001","view":"12","like":"3","liked":"1","remix":"2","review_status":"5"},)"
                    R"({"id":"20000002","view":"40","like":"7","remix":"1","review_status":"1"}]})"));
  fullyLoaded();
  ASSERT_EQ(mineRequests(), 1u);

  RecordingMine* again = makeMine();
  // A quiet load sends no request, so the values below can come only from what the first load
  // stored.
  ASSERT_TRUE(load(again, true));
  EXPECT_EQ(mineRequests(), 1u);
  struct Expected {
    const char* name;
    int shared;
    int views;
    int likes;
    int remixes;
    bool liked;
  };
  // "Beta" has no "liked" in the reply, which reads as false, and keeps its share id because state
  // 1 does not withdraw it.
  for (const Expected& e : {Expected{"Alpha", 0, 12, 3, 2, true}, Expected{"Beta", 30000102, 40, 7, 1, false}}) {
    SCOPED_TRACE(e.name);
    PEProjectRef* stored = projectNamed(again, e.name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->sharedProjectId, e.shared);
    EXPECT_EQ(stored->viewCount, e.views);
    EXPECT_EQ(stored->likeCount, e.likes);
    EXPECT_EQ(stored->remixCount, e.remixes);
    EXPECT_EQ(stored->liked, e.liked);
  }
}

// Most bodies carry a view count of 50 for "Alpha", whose stored count is 1. A body that was
// merged even in part would show up as 50.
TEST_F(SelectorMineStatusTest, BodiesOfAnotherShapeChangeNothing) {
  const struct {
    const char* name;
    std::string body;
    int status;
  } cases[] = {
      {"not JSON", "<html>busy</html>", 200},
      {"an error", R"({"error":"busy"})", 500},
      {"an array", R"([{"id":"20000001","view":"50"}])", 200},
      {"projects not an array", R"({"projects":{"id":"20000001","view":"50"}})", 200},
      {"an array member", R"({"projects":[{"id":"20000001","view":["50"]}]})", 200},
      {"an object id", R"({"projects":[{"id":{"n":"20000001"},"view":"50"}]})", 200},
      {"last_updated not a text", R"({"last_updated":[1],"projects":[{"id":"20000001","view":"50"}]})", 200},
      {"cut short", R"({"projects":[{"id":"20000001","view":"50")", 200},
      {"empty", "", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", std::string(kMinePath) + "*", halcytest::ApiReply::json(c.body, c.status), 1);
    // The log goes on through all rows, so the count before the load is taken and exactly one more
    // line is expected.
    const size_t before = log.count("onLoadedSelectors: not modified");
    RecordingMine* mine = fullyLoaded();
    PEProjectRef* alpha = projectNamed(mine, "Alpha");
    ASSERT_NE(alpha, nullptr);
    // These are the values SetUp wrote. As no row may change them, all rows can use the same list
    // file.
    EXPECT_EQ(alpha->viewCount, 1);
    EXPECT_EQ(alpha->sharedProjectId, 30000101);
    EXPECT_EQ(alpha->contestBarcode, "4901234567894");
    // "0" is what is read while no "last_updated" has been stored.
    EXPECT_EQ(user()->getAnalysisLastUpdated(), "0");
    EXPECT_EQ(log.count("onLoadedSelectors: not modified"), before + 1);
    // A failed answer must still end the load and close its box, or the list would stay covered.
    EXPECT_EQ(mine->loadingDialogBox, nullptr);
    mine->removeFromParent();
  }
}

TEST_F(SelectorMineStatusTest, NothingIsAskedSignedOutQuietOrWithNothingShared) {
  for (const char* when : {"signed out", "quiet", "nothing shared"}) {
    SCOPED_TRACE(when);
    const std::string what = when;
    // This also signs the user in again for the two rows after "signed out", so that each row has
    // one reason not to ask.
    user()->setSignedIn(what != "signed out");
    // This replaces the list file and is therefore the last row; the first two still need works
    // that are shared.
    if (what == "nothing shared") writeWorks("projects", {{20000003, "Gamma", {}, ""}});
    server.clearJournal();
    RecordingMine* mine = makeMine();
    mine->loadSelectors(what == "quiet");
    ASSERT_TRUE(frameUntil([mine] { return !mine->isLoading(); }));
    // The load may end before a request reaches the server. These extra frames give a late one
    // time to appear in the journal.
    frames(5);
    EXPECT_EQ(mineRequests(), 0u);
    // The list is filled from the files all the same; only the question to the server is left out.
    EXPECT_FALSE(mine->getItems().empty());
    mine->removeFromParent();
  }
}

// A tracked handle for the merge alone.
struct Tracked {
  // The handle is retained here and released in the destructor, so it stays valid while the merge
  // and the checks use its pointer. The values set differ from the merge's defaults, so a member
  // that is reset can be told from one that is kept.
  Tracked() : project(PEProjectRef::create(20000001, "Alpha")) {
    project->retain();
    project->sharedProjectId = 30000101;
    project->contestBarcode = "4901234567894";
    project->reviewStatus = 3;
  }
  ~Tracked() { project->release(); }
  PEProjectRef* project;
};

// Calls the merge directly, without server or list. "liked" is false when absent or "0" and true
// for other texts, even an empty one. State 5 clears the share even if the element brings a new
// share id, and reason 6 disables sharing.
TEST_F(SelectorMineTest, TheMergeReadsMembersAsTextsWithTheirDefaults) {
  const struct {
    const char* element;
    int views;
    bool liked;
    int shared;
    int review;
    int reason;
    bool disabled;
    const char* barcode;
  } cases[] = {
      // Absent counts are 0 and an absent state -1, which drops the entry.
      {R"({"id":"20000001"})", 0, false, 30000101, -1, -1, false, ""},
      {R"({"id":"20000001","view":"7","liked":"0","review_status":"3"})", 7, false, 30000101, 3, -1, false,
       "4901234567894"},
      {R"({"id":"20000001","liked":"yes","review_status":"1","review_reason":"6"})", 0, true, 30000101, 1, 6, true,
       "4901234567894"},
      {R"({"id":"20000001","liked":"","review_status":"5","sharedProjectId":"30000999"})", 0, true, 0, 5, -1, false,
       ""},
      // Numbers and booleans arrive as texts too.
      {R"({"id":20000001,"view":12,"liked":true,"review_status":2})", 12, true, 30000101, 2, -1, false,
       "4901234567894"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    // Each row needs a new handle, because the merge writes into it and the next row would start
    // from changed values.
    Tracked tracked;
    // The second argument maps the tracked ids to their handles; elements whose id is not in it
    // are passed over.
    const OwnWorksStatus::Outcome outcome =
        OwnWorksStatus::merge(std::string(R"({"projects":[)") + c.element + "]}", {{20000001, tracked.project}});
    ASSERT_TRUE(outcome.modified);
    // A body without "last_updated" still counts as modified, but tells the caller that there is
    // no new value to store.
    EXPECT_FALSE(outcome.hasLastUpdated);
    ASSERT_EQ(outcome.updated.size(), 1u);
    PEProjectRef* project = tracked.project;
    EXPECT_EQ(project->viewCount, c.views);
    EXPECT_EQ(project->liked, c.liked);
    EXPECT_EQ(project->sharedProjectId, c.shared);
    EXPECT_EQ(project->reviewStatus, c.review);
    EXPECT_EQ(project->reviewReason, c.reason);
    EXPECT_EQ(project->disableShare, c.disabled);
    EXPECT_EQ(project->contestBarcode, c.barcode);
  }
}

TEST_F(SelectorMineTest, TheMergeCollectsARepeatedIdOnceAndSkipsUntrackedOnes) {
  Tracked tracked;
  const OwnWorksStatus::Outcome outcome = OwnWorksStatus::merge(
      R"({"last_updated":"5","projects":[{"id":"20000001","view":"1"},{"id":"20000002"},{"id":"20000001","view":"2"},null,[]]})",
      {{20000001, tracked.project}});
  ASSERT_TRUE(outcome.modified);
  // All five elements are counted as listed, including the untracked id, the null and the empty
  // array.
  EXPECT_EQ(outcome.listed, 5);
  EXPECT_EQ(outcome.lastUpdated, "5");
  // The handle is collected once although its id comes twice, so it is not handled twice by
  // whoever goes through the result.
  EXPECT_EQ(outcome.updated, (std::vector<PEProjectRef*>{tracked.project}));
  // Both elements are merged in their order, 1 and then 2, so the later one stands.
  EXPECT_EQ(tracked.project->viewCount, 2);
}

}  // namespace
}  // namespace uitest
