// What each POST reply leaves on the handle, in the projects store and in the
// project's list entry, and the counts and own works asked of the server.
#include "app/projects/ShareFixture.h"
#include "online/PEUser.h"

namespace projectstest {
namespace {

using Tag = PEProjectManager::RequestTag;

// Two ways of testing replies meet here. reply builds a request and its response by hand and gives
// them straight to the manager, which allows any status, tag or body without a server. The other
// tests send real requests to the test server, wait on a Heard record that the callback fills, and
// read the server's journal to see what was sent. listEntry and textOf then show what a reply left
// in the project's list entry.
class RepliesTest : public ShareTest {
 protected:
  // Hands a reply of the status and body to the service as if the request of
  // the tag, for the project, had been answered.
  void reply(int tag, PEProjectRef* project, int status, const std::string& body) {
    // This request is never sent. It exists because the response is created from it, and through
    // it the manager finds the tag and the project the reply belongs to.
    PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, server.baseUrl() + "/api/v1/works/x");
    request->tag = tag;
    request->setUserData(project);
    PEHttpResponse* response = PEHttpResponse::create(request);
    response->status = status;
    // An empty body is left unset, which gives a reply without any body, as used with status -1.
    if (!body.empty()) response->setBody(body.data(), body.size());
    manager->onHttpResponse(response);
  }
  picojson::object listEntry() const {
    // The result of the parse isn't checked, so this works only on a list whose root object has a
    // "projects" array with an object in first place.
    picojson::value document;
    picojson::parse(document, readList("projects"));
    return document.get("projects").get<picojson::array>()[0].get<picojson::object>();
  }
  static std::string textOf(const picojson::object& entry, const char* key) {
    const auto found = entry.find(key);
    return found == entry.end() ? "<none>" : found->second.to_str();
  }
};

TEST_F(RepliesTest, EachTagStoresItsValuesOnTheHandleTheRowAndTheEntry) {
  struct Case {
    int tag;
    std::string body;
    std::map<std::string, std::string> entry;  // keys looked at, "<none>" for removed
    bool saved;
    std::function<void(PEProjectRef*)> check;
  };
  // A count that is no number is stored as 0, as "many" shows. The tag 3999 belongs to no
  // operation: its values are ignored, yet the reply still counts as a success and clears "dirty".
  const Case cases[] = {
      {Tag::SHARE, R"({"id":"30001234","project_token":"pt-1"})",
       {{"sharedProjectId", "30001234"}, {"project_token", "pt-1"}, {"allowRemix", "1"}},
       true,
       [](PEProjectRef* p) {
         EXPECT_EQ(p->sharedProjectId, 30001234);
         EXPECT_EQ(p->reviewStatus, 0);
         EXPECT_EQ(p->projectToken, "pt-1");
       }},
      {Tag::UNSHARE, "{}", {{"review_status", "5"}, {"sharedProjectId", "<none>"}}, true,
       [](PEProjectRef* p) {
         EXPECT_EQ(p->reviewStatus, 5);
         EXPECT_EQ(p->sharedProjectId, 0);
       }},
      {Tag::VIEW, R"({"view":"17"})", {{"view", "17"}}, false, [](PEProjectRef* p) { EXPECT_EQ(p->viewCount, 17); }},
      {Tag::VIEW, R"({"view":"many"})", {{"view", "0"}}, false, [](PEProjectRef* p) { EXPECT_EQ(p->viewCount, 0); }},
      {Tag::LIKE, R"({"like":"12","liked":"0"})", {{"like", "12"}, {"liked", "0"}}, true,
       [](PEProjectRef* p) {
         EXPECT_EQ(p->likeCount, 12);
         EXPECT_FALSE(p->liked);
       }},
      {Tag::REMIX, R"({"remix":"3"})", {{"remix", "3"}}, false, [](PEProjectRef* p) { EXPECT_EQ(p->remixCount, 3); }},
      {Tag::APPLY_CONTEST, "{}", {{"review_status", "6"}, {"contestBarcode", "4900000000001"}}, true,
       [](PEProjectRef* p) { EXPECT_EQ(p->reviewStatus, 6); }},
      {Tag::CANCEL_CONTEST, "{}", {{"review_status", "5"}, {"contestBarcode", "<none>"}}, true,
       [](PEProjectRef* p) { EXPECT_EQ(p->reviewStatus, 5); }},
      {Tag::TURN_IN, "{}", {{"submissionState", "TURNED_IN"}}, false,
       [](PEProjectRef* p) { EXPECT_EQ(p->submissionState, "TURNED_IN"); }},
      {Tag::RECLAIM, "{}", {{"submissionState", "RECLAIMED_BY_STUDENT"}}, false,
       [](PEProjectRef* p) { EXPECT_EQ(p->submissionState, "RECLAIMED_BY_STUDENT"); }},
      {3999, R"({"view":"4"})", {{"view", "<none>"}, {"sharedProjectId", "30000001"}}, false,
       [](PEProjectRef* p) { EXPECT_EQ(p->viewCount, 0); }},
  };
  int id = 20000040;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + c.body);
    // Each case gets a new id, so a row stored by an earlier case can't pass for one saved by this
    // one.
    ++id;
    // The entry starts out with values that a reply has to replace or remove. Applying for a
    // contest, for example, turns the barcode "x" into the handle's 4900000000001, and cancelling
    // takes the key away.
    writeList("projects", R"({"projects":[{"id":")" + std::to_string(id) +
                              R"(","dirty":"1","sharedProjectId":"30000001","contestBarcode":"x"}]})");
    PEProjectRef* project = handle(id);
    project->allowRemix = true;
    // The handle starts as liked, so the "liked":"0" of the LIKE case has something to change.
    project->liked = true;
    project->contestBarcode = "4900000000001";
    reply(c.tag, project, 201, c.body);
    c.check(project);
    const picojson::object entry = listEntry();
    EXPECT_EQ(textOf(entry, "dirty"), "<none>");
    for (const auto& [key, value] : c.entry) EXPECT_EQ(textOf(entry, key.c_str()), value) << key;
    // Compared with both true and false: a case that isn't meant to save must leave no row behind.
    EXPECT_EQ(store->findProjectById(id).id == id, c.saved);
  }
}

TEST_F(RepliesTest, FailedRepliesChangeNothing) {
  // Two kinds of failure are mixed: a status outside 200 to 299, with 300 at the edge, and a
  // status of 200 whose body is an array or no JSON. Some carry a view count of 9, which would
  // show on the handle if the status were ignored.
  const std::pair<int, std::string> failures[] = {{500, R"({"view":"9"})"}, {413, "{}"}, {-1, ""}, {200, "[1]"},
                                                  {200, "not json"}, {0, R"({"view":"9"})"}, {300, "{}"}};
  for (const auto& [status, body] : failures) {
    SCOPED_TRACE(std::to_string(status) + " " + body);
    writeList("projects", R"({"projects":[{"id":"20000060","dirty":"1"}]})");
    PEProjectRef* project = handle(20000060);
    reply(Tag::VIEW, project, status, body);
    EXPECT_EQ(project->viewCount, 0);
    EXPECT_EQ(textOf(listEntry(), "dirty"), "1");
  }
  // No handle: nothing to store on.
  reply(Tag::SHARE, nullptr, 200, R"({"id":"30000001"})");
}

TEST_F(RepliesTest, LikesToggleAndAddressTheSharedWork) {
  struct Case {
    int id;
    int sharedId;
    std::string path;
  };
  // The shared id is used in the path only when it lies above 30000000. 30000500 is taken, while 0
  // and 30000000 itself both fall back to the project's own id.
  const Case cases[] = {
      {20000070, 30000500, "/api/v1/works/like/30000500"},
      {30000600, 0, "/api/v1/works/like/30000600"},
      {20000071, 30000000, "/api/v1/works/like/20000071"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server.clearJournal();
    PEProjectRef* project = handle(c.id);
    project->sharedProjectId = c.sharedId;
    // Each request sends the opposite of the current state, so the bodies alternate between 1, 0
    // and 1. The reply has to arrive before the next call, because it is what changes that state.
    for (const char* body : {R"({"count":"1"})", R"({"count":"0"})", R"({"count":"1"})"}) {
      Heard& heard = newHeard();
      ASSERT_TRUE(manager->likeProject(project, into(heard)));
      ASSERT_TRUE(waitFor(heard));
      EXPECT_EQ(heard.result, Result::OK);
      const ApiRequest sent = journal().back();
      EXPECT_EQ(sent.path, c.path);
      EXPECT_EQ(sent.body, body);
      EXPECT_EQ(sent.header("content-type"), "application/json; charset=utf-8");
    }
    EXPECT_TRUE(project->liked);
    EXPECT_EQ(project->likeCount, 1);
  }
}

TEST_F(RepliesTest, ANewCountAnswersThePendingOneOfItsKind) {
  PEProjectRef* project = handle(30000700);
  Heard& first = newHeard();
  Heard& second = newHeard();
  ASSERT_TRUE(manager->viewProject(project, into(first)));
  // The second call is made before the first has its reply. The first callback is answered during
  // this call, with SUPERSEDED and no project, so it can be checked without waiting.
  ASSERT_TRUE(manager->viewProject(project, into(second)));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.result, Result::SUPERSEDED);
  EXPECT_EQ(first.project, nullptr);
  ASSERT_TRUE(waitFor(second));
  // Gives the reply to the first request time to arrive as well, so the later check that its
  // callback ran just once means something.
  settle();
  EXPECT_EQ(second.result, Result::OK);
  EXPECT_EQ(second.project, project);
  // Both views reach the server, in either order: the count shown is the one
  // of whichever reply answered the second request.
  EXPECT_TRUE(project->viewCount == 1 || project->viewCount == 2) << project->viewCount;
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(journal()[0].path, "/api/v1/works/view/30000700");

  Heard& remix = newHeard();
  ASSERT_TRUE(manager->remixProject(project, into(remix)));
  ASSERT_TRUE(waitFor(remix));
  EXPECT_EQ(project->remixCount, 1);
  EXPECT_EQ(journal().back().path, "/api/v1/works/remix/30000700");

  Heard& none = newHeard();
  // A refused call returns false and still runs its callback, here with NOT_FOUND because the id
  // is 0.
  EXPECT_FALSE(manager->viewProject(handle(0), into(none)));
  EXPECT_EQ(none.result, Result::NOT_FOUND);
}

TEST_F(RepliesTest, WithoutSharingNoOperationSendsAnything) {
  // Sharing is blocked once by parental control and once by signing out. Both lead to the same
  // answer, NOT_SIGNED_IN.
  const std::function<void()> refusals[] = {
      [this] {
        settings->parentalControl.isSet = true;
        settings->parentalControl.allowSharing = 0;
      },
      [this] { user->setSignedIn(false); },
  };
  for (const auto& refuse : refusals) {
    refuse();
    PEProjectRef* project = sharedCandidate(20000080);
    std::vector<Heard*> heard;
    for (int i = 0; i < 4; ++i) heard.push_back(&newHeard());
    EXPECT_FALSE(manager->shareProject(project, false, into(*heard[0])));
    EXPECT_FALSE(manager->viewProject(project, into(*heard[1])));
    EXPECT_FALSE(manager->likeProject(project, into(*heard[2])));
    EXPECT_FALSE(manager->remixProject(project, into(*heard[3])));
    for (Heard* each : heard) EXPECT_EQ(each->result, Result::NOT_SIGNED_IN);
    // A refusal hands the project back to the callback, while a superseded call passes null.
    EXPECT_EQ(heard[1]->project, project);
    int mine = 0;
    EXPECT_FALSE(manager->fetchMine([&mine](Result result, const std::string&) {
      EXPECT_EQ(result, Result::NOT_SIGNED_IN);
      ++mine;
    }));
    EXPECT_EQ(mine, 1);
    // Waits before counting, so a request that was sent in spite of the refusal would have reached
    // the journal.
    settle();
    EXPECT_EQ(server.journalSize(), 0u);
    // Both settings are put back after each round, so that the next refusal is tested on its own
    // cause alone.
    settings->parentalControl = ParentalControl();
    user->setSignedIn(true);
  }
}

TEST_F(RepliesTest, OwnWorksAskForWhatChangedSinceTheStoredTime) {
  for (const std::string& stored : {std::string(), std::string("1700000000")}) {
    SCOPED_TRACE(stored);
    server.clearJournal();
    // The first round stores nothing and expects the query to say "0", which asks for everything.
    // The second expects the stored time to be sent unchanged.
    if (!stored.empty()) user->setAnalysisLastUpdated(stored);
    Heard& heard = newHeard();
    ASSERT_TRUE(manager->fetchMine([&heard](Result result, const std::string& body) {
      ++heard.calls;
      heard.result = result;
      heard.message = body;
    }));
    ASSERT_TRUE(waitFor(heard));
    EXPECT_EQ(heard.result, Result::OK);
    EXPECT_EQ(heard.message, "[]");
    EXPECT_EQ(journal()[0].path, "/api/v1/works/mine");
    EXPECT_EQ(journal()[0].query, "last_updated=" + (stored.empty() ? std::string("0") : stored));
  }
  // The error reply has a body, and the callback must receive it together with SERVER_ERROR, so
  // the caller can still read what the server said.
  server.script("GET", "/api/v1/works/mine", ApiReply::json(R"({"error":"down"})", 503));
  Heard& failed = newHeard();
  manager->fetchMine([&failed](Result result, const std::string& body) {
    ++failed.calls;
    failed.result = result;
    failed.message = body;
  });
  ASSERT_TRUE(waitFor(failed));
  EXPECT_EQ(failed.result, Result::SERVER_ERROR);
  EXPECT_EQ(failed.message, R"({"error":"down"})");
}

}  // namespace
}  // namespace projectstest
