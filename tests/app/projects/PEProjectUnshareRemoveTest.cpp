// Removing a shared project: the work (or the contest entry) is withdrawn
// first, and the project stays whenever the server did not withdraw it.
#include <filesystem>

#include "app/projects/ShareFixture.h"

namespace projectstest {
namespace {

// Each test removes a project, drives the removal until its callback is heard, and then compares
// three things: the result, the project's folder on disk, and the requests in the server's
// journal.
class UnshareRemoveTest : public ShareTest {
 protected:
  // Runs the removal's worker when one was started, then the frames until
  // the callback heard.
  Heard& removeAndWait(PEProjectRef* project) {
    Heard& heard = newHeard();
    EXPECT_TRUE(manager->unshareAndRemoveProject(project, resultInto(heard)));
    // The held workers are run inside the polled condition, so a worker started after a server
    // reply came in is picked up too; one call before the loop would miss it.
    halcytest::runFramesUntil(
        [&] {
          runHeld();
          return heard.calls > 0;
        },
        [this] { frame(); }, std::chrono::seconds(20));
    settle();
    return heard;
  }
  bool folderExists(int id) const { return std::filesystem::exists(app()->getProjectFolder(id, "projects")); }
};

TEST_F(UnshareRemoveTest, AProjectNeverSharedIsRemovedWithoutARequest) {
  PEProjectRef* project = sharedCandidate(20000090);
  const Heard& heard = removeAndWait(project);
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_FALSE(folderExists(20000090));
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(UnshareRemoveTest, ASharedProjectIsRemovedOnceTheWorkIsWithdrawn) {
  PEProjectRef* project = sharedCandidate(20000091);
  project->sharedProjectId = 30000191;
  project->projectToken = "tok-91";
  const Heard& heard = removeAndWait(project);
  EXPECT_EQ(heard.result, Result::OK);
  ASSERT_EQ(server.journalSize(), 1u);
  // The path carries the local id 20000091, not the shared id 30000191, and the token goes along
  // as a form part.
  EXPECT_EQ(journal()[0].path, "/api/v1/works/unshare/20000091");
  EXPECT_EQ(partText(journal()[0], "project_token"), "tok-91");
  EXPECT_FALSE(folderExists(20000091));
}

TEST_F(UnshareRemoveTest, TheProjectStaysWhenTheWorkCouldNotBeWithdrawn) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    Result expected;
    size_t sent;
  };
  // The first two cases give the same result, so the number of requests tells them apart: the
  // server error comes after one request, the offline refusal before any.
  const Case cases[] = {
      {"server error", [this] { server.script("POST", "/api/v1/works/unshare/*", ApiReply::json("{}", 500), 1); },
       Result::SERVER_ERROR, 1},
      {"offline", [this] { settings->setUseCloud(0); }, Result::SERVER_ERROR, 0},
      {"not signed in", [this] { user->setSignedIn(false); }, Result::NOT_SIGNED_IN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    // The same id serves the three cases because a failed removal leaves the folder in place.
    PEProjectRef* project = sharedCandidate(20000092);
    project->sharedProjectId = 30000192;
    project->projectToken = "tok-92";
    c.arrange();
    const Heard& heard = removeAndWait(project);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_TRUE(folderExists(20000092));
    EXPECT_EQ(project->projectToken, "tok-92");
    EXPECT_EQ(server.journalSize(), c.sent);
    // Both switches are set back whatever the case was; otherwise "offline" would carry over into
    // "not signed in".
    settings->setUseCloud(1);
    user->setSignedIn(true);
  }
}

TEST_F(UnshareRemoveTest, AContestEntryIsCancelledFirstAndAPendingRemovalIsAnswered) {
  PEProjectRef* first = sharedCandidate(20000093);
  first->sharedProjectId = 30000193;
  // Late, so that the second removal starts while the first still waits.
  ApiReply late = ApiReply::json("{}");
  late.statusDelay = std::chrono::milliseconds(300);
  server.script("POST", "/api/v1/works/unshare/*", late, 1);
  Heard& pending = newHeard();
  ASSERT_TRUE(manager->unshareAndRemoveProject(first, resultInto(pending)));
  // Without this wait the cancel could reach the server first, and journal()[1] below would be the
  // wrong request.
  ASSERT_TRUE(server.waitForJournal(1));

  mediaProject(20000094);
  PEProjectRef* entered = handle(20000094);
  // The barcode turns the removal into a contest cancel: the request goes to contests/cancel with
  // this code instead of works/unshare.
  entered->contestBarcode = "4900000000001";
  server.changeState([](halcytest::ApiState& state) { state.contests.push_back({"4900000000001", "Summer", {}}); });
  const Heard& heard = removeAndWait(entered);
  EXPECT_EQ(pending.calls, 1);
  EXPECT_EQ(pending.result, Result::SUPERSEDED);
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_FALSE(folderExists(20000094));
  // The superseded removal had already sent its request, yet its folder is still there.
  EXPECT_TRUE(folderExists(20000093));
  ASSERT_EQ(server.journalSize(), 2u);
  EXPECT_EQ(journal()[1].path, "/api/v1/contests/cancel/4900000000001");
  EXPECT_EQ(partText(journal()[1], "original_project_id"), "20000094");
}

}  // namespace
}  // namespace projectstest
