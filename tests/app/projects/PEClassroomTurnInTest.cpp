// Turning a project in to its course work's submission and taking it back,
// against the API test server: the state rules, the address of both ids, the
// upload step, and the reclaim that follows a failed upload.
#include "app/projects/ShareFixture.h"
#include "online/PEUser.h"

namespace projectstest {
namespace {

// Ids as the server names them: they must reach it as they are.
constexpr const char* kWorkId = "cw/1";
constexpr const char* kSubmissionId = "s?1 #2";
constexpr const char* kTurnInPath = "/api/v1/google_classroom_course_works/cw%2F1/turn_in/s%3F1%20%232";
constexpr const char* kReclaimPath = "/api/v1/google_classroom_course_works/cw%2F1/reclaim/s%3F1%20%232";

class TurnInTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    project = sharedCandidate(20000071, "Essay");
    project->assignmentId = kWorkId;
    project->submissionId = kSubmissionId;
    setState("CREATED");
  }

  // The submission's state on the handle, in the user's course work and on
  // the server.
  void setState(const std::string& state) {
    project->submissionState = state;
    PEUser::CourseWork work;
    work.id = kWorkId;
    work.submissionId = kSubmissionId;
    work.submissionState = state;
    work.projectId = 30000001;
    work.selector = "works";
    PEUser::CourseWork other = work;
    other.id = "cw2";
    other.submissionId = "s2";
    user->setAssignments({work, other});
    server.changeState([state](halcytest::ApiState& server) {
      server.courseWorks = {{kWorkId, kSubmissionId, state, "works", "30000001", "Essay", "", ""}};
    });
  }
  std::string serverState() {
    std::string found;
    server.changeState([&found](halcytest::ApiState& state) { found = state.courseWorks[0].submissionState; });
    return found;
  }
  Heard& turnIn() {
    Heard& heard = newHeard();
    EXPECT_TRUE(manager->turnInProject(project, textInto(heard)));
    EXPECT_TRUE(waitFor(heard));
    settle();
    return heard;
  }
  std::string listedState() const {
    picojson::value document;
    picojson::parse(document, readList("projects"));
    const picojson::object& entry = document.get("projects").get<picojson::array>()[0].get<picojson::object>();
    const auto found = entry.find("submissionState");
    return found == entry.end() ? "<none>" : found->second.to_str();
  }
  std::vector<std::string> usersStates() const {
    std::vector<std::string> states;
    for (const PEUser::CourseWork& work : user->getAssignments()) states.push_back(work.submissionState);
    return states;
  }

  PEProjectRef* project = nullptr;
};

TEST_F(TurnInTest, OnlyASubmissionThatMayBeTurnedInIsSent) {
  struct Case {
    const char* state;
    bool signedIn;
    Result expected;
  };
  const Case cases[] = {
      {"CREATED", true, Result::OK},
      {"RECLAIMED_BY_STUDENT", true, Result::OK},
      {"RETURNED", true, Result::OK},
      {"TURNED_IN", true, Result::NOT_SIGNED_IN},
      {"", true, Result::NOT_SIGNED_IN},
      {"CREATED", false, Result::NOT_SIGNED_IN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.signedIn ? "" : " signed out"));
    server.clearJournal();
    setState(c.state);
    user->setSignedIn(c.signedIn);
    Heard& heard = newHeard();
    const bool sent = manager->turnInProject(project, textInto(heard));
    EXPECT_EQ(sent, c.expected == Result::OK);
    if (sent) {
      ASSERT_TRUE(waitFor(heard));
    }
    settle();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_EQ(heard.message, "");
    EXPECT_EQ(server.journalSize(), sent ? 1u : 0u);
    EXPECT_EQ(project->submissionState, sent ? "TURNED_IN" : c.state);
  }
}

TEST_F(TurnInTest, ATurnInGoesToTheSubmissionAndMovesEveryCopyOfItsState) {
  const Heard& heard = turnIn();
  EXPECT_EQ(heard.result, Result::OK);
  ASSERT_EQ(server.journalSize(), 1u);
  const ApiRequest sent = journal()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, kTurnInPath);
  EXPECT_EQ(partNames(sent), (std::vector<std::string>{"project", "project_name", "project_id"}));
  EXPECT_EQ(partText(sent, "project_name"), "Essay");
  EXPECT_EQ(partText(sent, "project_id"), "20000071");
  EXPECT_EQ(sentArchive(sent, "project").count("./project.json"), 1u);
  EXPECT_EQ(serverState(), "TURNED_IN");
  EXPECT_EQ(project->submissionState, "TURNED_IN");
  EXPECT_EQ(usersStates(), (std::vector<std::string>{"TURNED_IN", "CREATED"}));
  EXPECT_EQ(listedState(), "TURNED_IN");
}

TEST_F(TurnInTest, AReclaimTakesATurnedInSubmissionBack) {
  Heard& refused = newHeard();
  EXPECT_FALSE(manager->reclaimProject(project, textInto(refused)));
  EXPECT_EQ(refused.calls, 1);
  EXPECT_EQ(refused.result, Result::NOT_SIGNED_IN);

  ASSERT_EQ(turnIn().result, Result::OK);
  server.clearJournal();
  Heard& heard = newHeard();
  ASSERT_TRUE(manager->reclaimProject(project, textInto(heard)));
  ASSERT_TRUE(waitFor(heard));
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(heard.message, "");
  ASSERT_EQ(server.journalSize(), 1u);
  EXPECT_EQ(journal()[0].path, kReclaimPath);
  EXPECT_EQ(partNames(journal()[0]), std::vector<std::string>{"project_id"});
  EXPECT_EQ(partText(journal()[0], "project_id"), "20000071");
  EXPECT_EQ(serverState(), "RECLAIMED_BY_STUDENT");
  EXPECT_EQ(project->submissionState, "RECLAIMED_BY_STUDENT");
  EXPECT_EQ(usersStates(), (std::vector<std::string>{"RECLAIMED_BY_STUDENT", "CREATED"}));
  EXPECT_EQ(listedState(), "RECLAIMED_BY_STUDENT");
}

TEST_F(TurnInTest, FailedRepliesLeaveTheStateAsItWas) {
  struct Case {
    const char* what;
    ApiReply reply;
    Result expected;
    std::string message;
  };
  const Case cases[] = {
      {"500 with the server's words", ApiReply::json(R"({"error":"down"})", 500), Result::SERVER_ERROR, "down"},
      {"413 with the server's words", ApiReply::json(R"({"error":"too big"})", 413), Result::TOO_LARGE, "too big"},
      {"413", ApiReply::json("{}", 413), Result::TOO_LARGE, ""},
      {"not JSON", ApiReply::html("<p>ok</p>"), Result::SERVER_ERROR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    server.script("POST", kTurnInPath, c.reply, 1);
    const Heard& heard = turnIn();
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_EQ(heard.message, c.message);
    EXPECT_EQ(project->submissionState, "CREATED");
    EXPECT_EQ(usersStates(), (std::vector<std::string>{"CREATED", "CREATED"}));
    EXPECT_EQ(server.journalSize(), 1u) << "a failed first step is not reclaimed";
  }
}

TEST_F(TurnInTest, AFailedReclaimTellsTheServersWordsAndKeepsTheSubmissionTurnedIn) {
  ASSERT_EQ(turnIn().result, Result::OK);
  struct Case {
    const char* what;
    ApiReply reply;
    Result expected;
    std::string message;
  };
  const Case cases[] = {
      {"500 with the server's words", ApiReply::json(R"({"error":"already graded"})", 500), Result::SERVER_ERROR,
       "already graded"},
      {"500 without words", ApiReply::json("{}", 500), Result::SERVER_ERROR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.script("POST", kReclaimPath, c.reply, 1);
    Heard& heard = newHeard();
    ASSERT_TRUE(manager->reclaimProject(project, textInto(heard)));
    ASSERT_TRUE(waitFor(heard));
    settle();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_EQ(heard.message, c.message);
    EXPECT_EQ(project->submissionState, "TURNED_IN");
    EXPECT_EQ(usersStates().front(), "TURNED_IN");
  }
}

TEST_F(TurnInTest, WithTheUploadStepTheWholePackageFollows) {
  useUploadStep(project);
  const Heard& heard = turnIn();
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(paths(), (std::vector<std::string>{kTurnInPath, "/uploads"}));
  EXPECT_EQ(partNames(journal()[0]), (std::vector<std::string>{"project", "project_name", "project_id", "presign"}));
  EXPECT_EQ(sentArchive(journal()[1], "file").count("./savedata/big.png"), 1u);
  EXPECT_EQ(project->submissionState, "TURNED_IN");
  EXPECT_FALSE(project->uploadPending);
}

TEST_F(TurnInTest, AFailedUploadStepReclaimsTheSubmissionBeforeTheCallbackHears) {
  useUploadStep(project);
  struct Case {
    const char* what;
    std::function<void()> arrange;
    Result expected;
    std::string message;
  };
  const Case cases[] = {
      {"the upload fails with 500",
       [this] { server.scriptOther("POST", "/uploads", ApiReply::json(R"({"error":"denied"})", 500), 1); },
       Result::SERVER_ERROR, "denied"},
      {"sharing is switched off", [this] { user->setAllowSharing(false); }, Result::NOT_SIGNED_IN, "Not signed in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    setState("CREATED");
    c.arrange();
    const Heard& heard = turnIn();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_EQ(heard.message, c.message);
    const std::vector<std::string> sent = paths();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.front(), kTurnInPath);
    EXPECT_EQ(sent.back(), kReclaimPath);
    EXPECT_EQ(serverState(), "RECLAIMED_BY_STUDENT");
    EXPECT_EQ(project->submissionState, "RECLAIMED_BY_STUDENT");
    EXPECT_EQ(usersStates().front(), "RECLAIMED_BY_STUDENT");
    EXPECT_FALSE(project->uploadPending);
    user->setAllowSharing(true);
  }
}

TEST_F(TurnInTest, ASecondTurnInReplacesTheFirstCallbackUncalled) {
  ApiReply late = ApiReply::json("{}");
  late.statusDelay = std::chrono::milliseconds(300);
  server.script("POST", kTurnInPath, late, 1);
  Heard& first = newHeard();
  Heard& second = newHeard();
  ASSERT_TRUE(manager->turnInProject(project, textInto(first)));
  ASSERT_TRUE(manager->turnInProject(project, textInto(second)));
  ASSERT_TRUE(waitFor(second));
  ASSERT_TRUE(waitForSent(2));
  settle();
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
}

}  // namespace
}  // namespace projectstest
