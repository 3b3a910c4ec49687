// Turning an assignment in and taking it back from the list, against the
// API test server: what the child is told for each outcome, and the tile
// rebuilt after a success.
#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"

namespace uitest {
namespace {

// One project under this id in three places: its folder on disk, its tile in the list and, turned
// into text, the server's course work.
constexpr int kId = 20000071;
constexpr const char* kWorkId = "cw1";
constexpr const char* kSubmissionId = "s1";
// The path spells out both the work id and the submission id, as does the reclaim path further
// down, so a change to either constant has to be repeated in both.
constexpr const char* kTurnInPath = "/api/v1/google_classroom_course_works/cw1/turn_in/s1";

class SelectorClassroomTest : public SelectorServerTest {
 protected:
  void SetUp() override {
    SelectorServerTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this check the lines
    // below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    const std::string folder = folderOf(kId);
    platform::createDirectories(folder + "/savedata");
    platform::writeFile(AppDelegate::getThumbnailPath(folder), "thumbnail");
    platform::writeFile(folder + "/savedata/a.png", "photo");
    showWorks({{kId, "Essay", {{"name", "Essay"}}, ""}}, "Essay");
    if (HasFatalFailure()) return;
    project->assignmentId = kWorkId;
    project->submissionId = kSubmissionId;
    setState("CREATED");
  }

  // Puts one submission state in all three places that hold it: the project, the user's
  // assignments and the server. A test that needs them to disagree calls this first and then
  // changes one of them.
  void setState(const std::string& state) {
    project->submissionState = state;
    PEUser::CourseWork work;
    work.id = kWorkId;
    work.submissionId = kSubmissionId;
    work.submissionState = state;
    work.projectId = kId;
    work.selector = "projects";
    user()->setAssignments({work});
    server.changeState([state](halcytest::ApiState& api) {
      api.courseWorks = {{kWorkId, kSubmissionId, state, "projects", std::to_string(kId), "Essay", "", ""}};
    });
  }
  // The request runs against the server until the loading dialog closes.
  Done run(bool turnIn) {
    if (turnIn) {
      list->turnInProject(project);
    } else {
      list->reclaimProject(project);
    }
    // EXPECT and not ASSERT, because run returns a value and the ASSERT macros compile only in
    // functions returning void.
    EXPECT_TRUE(answered());
    frames(2);
    return takeDone(list);
  }

};

TEST_F(SelectorClassroomTest, ASuccessfulTurnInSaysDoneAndRebuildsTheTile) {
  // Kept only as an address to compare with later. A success replaces the tile's node, so this
  // pointer must not be followed after run.
  engine::Node* before = list->findProjectButton(project)->getNode();
  const Done done = run(true);
  EXPECT_EQ(done.title, "Turn in");
  EXPECT_EQ(done.message, "Turn in: done\nEssay");
  EXPECT_EQ(project->submissionState, "TURNED_IN");
  frames(2);
  EXPECT_NE(list->findProjectButton(project)->getNode(), before);
}

TEST_F(SelectorClassroomTest, TurnInFailuresNameTheCause) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"signed out", [this] { user()->setSignedIn(false); }, "Turn in: failed\nEssay"},
      {"too large", [this] { server.script("POST", kTurnInPath, halcytest::ApiReply::json("{}", 413), 1); },
       "Turn in: failed\nSize too large.\nEssay"},
      {"refused by the server",
       [this] {
         // All three places say TURNED_IN, then the project alone goes back to CREATED. The
         // project looks ready to hand in while the server holds it as handed in, so the refusal
         // comes from the server and its words fill the middle line.
         setState("TURNED_IN");
         project->submissionState = "CREATED";
       },
       "Turn in: failed\nturned in already\nEssay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // State and sign-in are restored before arrange, since each arrange undoes part of them and
    // the signed-out case would otherwise spoil the ones after it.
    setState("CREATED");
    user()->setSignedIn(true);
    c.arrange();
    engine::Node* before = list->findProjectButton(project)->getNode();
    const Done done = run(true);
    EXPECT_EQ(done.title, "Turn in");
    EXPECT_EQ(done.message, c.message);
    frames(2);
    EXPECT_EQ(list->findProjectButton(project)->getNode(), before) << "a failure leaves the tile";
  }
}

TEST_F(SelectorClassroomTest, TheServersWordsTakeTheMiddleLine) {
  struct Case {
    bool turnIn;
    int result;
    const char* error;
    const char* message;
  };
  // A message is the outcome, an optional middle line and the project's name. Result 6 on a
  // turn-in gives "Size too large." only while the error text is empty; "over the limit" takes its
  // place. A reclaim with result 6 and no text gets no middle line.
  const Case cases[] = {
      {true, 0, "", "Turn in: done\nEssay"},
      {true, 3, "", "Turn in: failed\nEssay"},
      {true, 6, "", "Turn in: failed\nSize too large.\nEssay"},
      {true, 6, "over the limit", "Turn in: failed\nover the limit\nEssay"},
      {true, 5, "down", "Turn in: failed\ndown\nEssay"},
      {false, 0, "", "Reclaim: done\nEssay"},
      {false, 6, "", "Reclaim: failed\nEssay"},
      {false, 5, "down", "Reclaim: failed\ndown\nEssay"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HomeProjectSelector::classroomMessage(c.turnIn, c.result, c.error, "Essay"), c.message)
        << c.turnIn << " " << c.result << " " << c.error;
  }
}

TEST_F(SelectorClassroomTest, ReclaimSaysDoneOrFailedWithoutASizeLine) {
  setState("TURNED_IN");
  Done done = run(false);
  EXPECT_EQ(done.title, "Reclaim");
  EXPECT_EQ(done.message, "Reclaim: done\nEssay");
  EXPECT_EQ(project->submissionState, "RECLAIMED_BY_STUDENT");
  // Not turned in: refused at once with Result 3.
  done = run(false);
  EXPECT_EQ(done.message, "Reclaim: failed\nEssay");
  // The refused reclaim left the project reclaimed, so it has to be turned in again before a
  // request can go out and meet the 413.
  setState("TURNED_IN");
  server.script("POST", "/api/v1/google_classroom_course_works/cw1/reclaim/s1", halcytest::ApiReply::json("{}", 413),
                1);
  done = run(false);
  EXPECT_EQ(done.message, "Reclaim: failed\nEssay");
}

TEST_F(SelectorClassroomTest, ARequestWhileAnotherRunsDoesNothing) {
  // An open loading dialog is what marks a request as running; turnInProject finds it and sends
  // nothing.
  ASSERT_TRUE(list->beginLoadingDialog("Saving"));
  list->turnInProject(project);
  // Gives a request sent by mistake time to reach the journal before it is counted.
  frames(20);
  EXPECT_EQ(server.journalSize(), 0u);
  list->endLoadingDialog();
}

TEST_F(SelectorClassroomTest, LeavingBeforeTheAnswerClosesTheLoadingAndShowsNothing) {
  list->turnInProject(project);
  ASSERT_NE(list->loadingDialogBox, nullptr);
  // The list closes while the request is still under way. The loading dialog must still end, which
  // answered() waits for, but no done dialog may follow.
  list->finish();
  EXPECT_TRUE(answered());
  frames(2);
  EXPECT_EQ(list->dialogBox, nullptr);
}

}  // namespace
}  // namespace uitest
