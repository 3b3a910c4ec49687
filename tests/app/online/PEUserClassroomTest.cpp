// The user's Google Classroom operations against the API test server: the
// link opens the classroom page in a recording stand-in of the browser, the
// course works fill the user's assignments and bring the works they name, and
// the inquiry token is fetched once per sign-in.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/online/UserOnlineFixture.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "support/TestEnvironment.h"
#include "utils/PELinkUtils.h"
#include "utils/PEUrl.h"

namespace onlinetest {
namespace {

// Fixture for the classroom tests. It puts a small shell script in the place of the browser and
// lets tests read back which addresses the script was given. The script and the test share nothing
// but the file named by opened, so a test that compares addresses has to start from a missing or
// empty file.
class PEUserClassroomTest : public PEUserOnlineTest {
 protected:
  void SetUp() override {
    PEUserOnlineTest::SetUp();
    // The browser is a recording stand-in: each address it is given becomes a line.
    const std::string folder = halcytest::makeTemporaryFolder("browser");
    opened = folder + "/opened.txt";
    const std::string opener = folder + "/opener.sh";
    // For an address A the script appends the line A to the file. The temporary stream closes at
    // the end of this statement, so the script is complete on disk before its mode is changed and
    // before it can be run. The path stands between single quotes in the script and so must hold
    // none itself.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    ::chmod(opener.c_str(), 0755);
    ::setenv("HALCY_URL_OPENER", opener.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("HALCY_URL_OPENER");
    // The variable belongs to the whole process, so it is removed before the base fixture ends;
    // otherwise a later test would still find this test's script.
    PEUserOnlineTest::TearDown();
  }

  // A file that does not exist yet reads as an empty text, so "" means that no address was opened
  // so far.
  std::string openedAddresses() const {
    std::ifstream file(opened);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Frames until the stand-in wrote a line, or a while for what must not come.
  std::string waitForOpened(std::chrono::seconds limit = 10s) {
    // The result of the wait is dropped on purpose: for a test that expects no address, running
    // out of time is the good outcome. The caller judges the returned text.
    runFramesUntil([this] { return !openedAddresses().empty(); }, limit);
    return openedAddresses();
  }
  // The token goes into the path as it is. A caller whose token needs encoding passes the encoded
  // form, such as p%2Ft%3F1%20%23x for "p/t?1 #x".
  std::string authorisation(const std::string& token) const {
    return server.baseUrl() + "/user_google_classroom_courses/" + token + "/auth";
  }

  // What a fetch callback reported: calls of 0 means it is still pending, and a number above 1
  // means it was answered twice.
  struct Heard {
    int calls = 0;
    bool success = false;
  };
  // The callback keeps a reference, so the Heard must outlive the fetch. It also expects an empty
  // text whether the fetch succeeded or failed.
  std::function<void(bool, const std::string&)> into(Heard& heard) {
    return [&heard](bool success, const std::string& text) {
      ++heard.calls;
      heard.success = success;
      EXPECT_EQ(text, "");
    };
  }
  // Keeps the order of the user's list, so a comparison checks the order as well as the content.
  std::vector<std::string> courseWorkIds() const {
    std::vector<std::string> ids;
    for (const PEUser::CourseWork& work : user->getAssignments()) ids.push_back(work.id);
    return ids;
  }
  // Builds a course work with the required members. The submission id follows from the id: "cw1"
  // gives "s-cw1". The arguments are inserted without JSON escaping and so must hold no quotes or
  // backslashes.
  static std::string courseWork(const std::string& id, const std::string& selector, const std::string& projectId) {
    return R"({"id":")" + id + R"(","submission_id":"s-)" + id + R"(","submission_state":"CREATED","selector":")" +
           selector + R"(","project_id":")" + projectId + R"("})";
  }

  std::string opened;
};

// Runs the link once per account state. The reply to the token request decides between the
// authorisation page and the guide, which carries the authorisation address in its redirect_to
// parameter.
TEST_F(PEUserClassroomTest, TheLinkOpensTheAuthorisationOrTheGuideAsTheAccountNeeds) {
  struct Case {
    const char* what;
    std::string hasGoogleAuthToken;
    std::string token;
    std::string expected;
  };
  const std::string plain = authorisation("perishable-1");
  const Case cases[] = {
      {"authorised", "1", "perishable-1", plain},
      {"not told", "", "perishable-1", plain},
      {"not authorised", "0", "perishable-1",
       server.baseUrl() + "/home/how_to_link_with_google_classroom?step=5&redirect_to=" + urlEncode(plain)},
      {"a token of any characters", "1", "p/t?1 #x", authorisation("p%2Ft%3F1%20%23x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // waitForOpened returns as soon as the file holds text, so a line left by the previous case
    // would end the wait at once and be compared with the wrong address.
    std::remove(opened.c_str());
    server.clearJournal();
    server.changeState([&c](halcytest::ApiState& state) {
      state.hasGoogleAuthToken = c.hasGoogleAuthToken;
      state.perishableToken = c.token;
    });
    user->linkWithGoogleClassroom();
    // Comparing the whole file, with the newline the script adds, also shows that no second
    // address had been written.
    EXPECT_EQ(waitForOpened(), c.expected + "\n");
    // One request is enough: the guide is chosen without asking the server again.
    ASSERT_EQ(server.journalSize(), 1u);
    EXPECT_EQ(last().method, "GET");
    EXPECT_EQ(last().path, "/api/v1/users/perishable_token");
    EXPECT_EQ(last().query, "google_classroom=1");
  }
  // The expected guide address is built with the same urlEncode, so this checks separately that
  // slashes really are encoded and the nested address stays a single parameter value.
  EXPECT_EQ(urlEncode(plain).find('/'), std::string::npos);
}

TEST_F(PEUserClassroomTest, TheLinkOpensNothingWithoutAClassroomItMayTalkTo) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    // Requests expected at the server: 0 where the link gives up before asking for a token, 1
    // where it asked and the reply held no usable token.
    size_t sent;
  };
  const Case cases[] = {
      {"the server switched off", [this] { settings->setUseCloud(0); }, 0},
      {"a remote plain-http classroom", [this] { settings->classroomUrl = "http://classroom.example.test"; }, 0},
      {"no classroom address", [this] { settings->classroomUrl = ""; }, 0},
      {"a reply without a token",
       [this] { server.script("GET", "/api/v1/users/perishable_token", ApiReply::json(R"({"error":"no"})", 401), 1); },
       1},
      {"a reply that is no JSON",
       [this] { server.script("GET", "/api/v1/users/perishable_token", ApiReply::html("<p>perishable_token</p>"), 1); },
       1},
  };
  // Kept because two of the cases overwrite the address.
  const std::string classroom = settings->classroomUrl;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    c.arrange();
    user->linkWithGoogleClassroom();
    // That nothing opens can be shown just by waiting, so each case costs its full second.
    EXPECT_EQ(waitForOpened(1s), "");
    EXPECT_EQ(server.journalSize(), c.sent);
    // Both settings go back before the next case. With the server still switched off, the later
    // cases would open nothing for the wrong reason.
    settings->setUseCloud(1);
    settings->classroomUrl = classroom;
  }
}

TEST_F(PEUserClassroomTest, CourseWorksLackingARequiredTextAreSkipped) {
  struct Case {
    const char* what;
    int status;
    bool success;
  };
  // The status decides the success flag alone; the list in a 500 reply is read like that of a 200.
  const Case cases[] = {{"200", 200, true}, {"500 with a list", 500, false}};
  // Six elements: cw1 is complete, cw2 has no selector, cw3 is complete with the optional texts,
  // cw4 has an object as its project id, and the last two are no objects at all. That leaves cw1
  // and cw3.
  const std::string body = "[" + courseWork("cw1", "course1", "1001") + "," +
                           R"({"id":"cw2","submission_id":"s2","submission_state":"CREATED","project_id":"1002"},)" +
                           R"({"id":"cw3","submission_id":"s3","submission_state":"CREATED","selector":"samples",)" +
                           R"("project_id":"1003","title":"Draw","description":"A cat","submission_url":"https://c.test/3"},)" +
                           R"({"id":"cw4","submission_id":"s4","submission_state":"CREATED","selector":"x","project_id":{}},)" +
                           R"(7,"cw5"])";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.script("GET", "/api/v1/google_classroom_course_works", ApiReply::json(body, c.status), 1);
    Heard heard;
    user->fetchAssignments(into(heard));
    // In the second case the list still holds the two works of the first, so this shows that the
    // call itself clears it, before the reply is in.
    EXPECT_TRUE(user->getAssignments().empty()) << "emptied at once";
    ASSERT_TRUE(runFramesUntil([&] { return heard.calls > 0; }));
    EXPECT_EQ(heard.success, c.success);
    EXPECT_EQ(courseWorkIds(), (std::vector<std::string>{"cw1", "cw3"}));
    // Index 1 is cw3, because cw2 was dropped. Its project id arrives as the text "1003" and is
    // kept as a number.
    const PEUser::CourseWork& third = user->getAssignments()[1];
    EXPECT_EQ(third.submissionId, "s3");
    EXPECT_EQ(third.selector, "samples");
    EXPECT_EQ(third.projectId, 1003);
    EXPECT_EQ(third.title, "Draw");
    EXPECT_EQ(third.description, "A cat");
    EXPECT_EQ(third.submissionUrl, "https://c.test/3");
    // A missing optional text leaves an empty string and does not cost the course work its place.
    EXPECT_EQ(user->getAssignments()[0].title, "");
    // The selectors here are course1 and samples. A follow-up request for works belongs to the
    // selector "works".
    EXPECT_EQ(server.journalSize(), 1u) << "no work of the server to fetch";
    server.clearJournal();
  }
}

TEST_F(PEUserClassroomTest, WorksOfTheServerAreFetchedBeforeTheCallbackHears) {
  user->setSignedIn(true);
  server.changeState([](halcytest::ApiState& state) {
    state.works.push_back(halcytest::ApiState::Work::of(30000300, "B", "Ann", "wt300"));
    state.works.push_back(halcytest::ApiState::Work::of(30000200, "A", "Ben", "wt200"));
  });
  // cw1 and cw3 have the selector "works", so 30000300 and 30000200 must be asked for in a second
  // request; 1001 must not.
  const std::string body = "[" + courseWork("cw1", "works", "30000300") + "," + courseWork("cw2", "course1", "1001") +
                           "," + courseWork("cw3", "works", "30000200") + "]";
  ApiReply list = ApiReply::json(body);
  server.script("GET", "/api/v1/google_classroom_course_works", list, 1);
  // The works list comes late: the callback must wait for it.
  ApiReply works = ApiReply::json(R"({"projects":[]})");
  works.statusDelay = std::chrono::milliseconds(300);
  server.script("GET", "/api/v1/works", works, 1);
  Heard heard;
  size_t sentWhenHeard = 0;
  // Taken before the fetch, so the measured time covers both requests. A callback that did not
  // wait for the works list would come in under its 300 ms delay.
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration waited{};
  // The journal size is read inside the callback, because a count taken after the wait could
  // include a request sent later.
  user->fetchAssignments([&](bool success, const std::string&) {
    ++heard.calls;
    heard.success = success;
    sentWhenHeard = server.journalSize();
    waited = std::chrono::steady_clock::now() - start;
  });
  ASSERT_TRUE(runFramesUntil([&] { return heard.calls > 0; }));
  EXPECT_TRUE(heard.success);
  EXPECT_GE(waited, std::chrono::milliseconds(300)) << "the late works list came first";
  EXPECT_EQ(courseWorkIds(), (std::vector<std::string>{"cw1", "cw2", "cw3"}));
  const std::vector<ApiRequest> sent = server.journal();
  // Guards the index 1 used below.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_GE(sentWhenHeard, 2u);
  EXPECT_EQ(sent[1].path, "/api/v1/works");
  // %5B%5D is the encoded form of []. The ids follow the order of the course works and are not
  // sorted: 30000300 stands before 30000200.
  EXPECT_NE(sent[1].query.find("shared_project_ids%5B%5D=30000300&shared_project_ids%5B%5D=30000200"),
            std::string::npos)
      << sent[1].query;
}

// Both calls clear the list when they are made and both replies add to it afterwards, so the works
// of the interrupted fetch stay although its callback has already heard of a failure.
TEST_F(PEUserClassroomTest, ASecondFetchAnswersTheFirstWithFailureAndBothRepliesAppend) {
  server.script("GET", "/api/v1/google_classroom_course_works", ApiReply::json("[" + courseWork("a", "c", "1") + "]"),
                1);
  server.script("GET", "/api/v1/google_classroom_course_works", ApiReply::json("[" + courseWork("b", "c", "2") + "]"),
                1);
  Heard first;
  Heard second;
  user->fetchAssignments(into(first));
  user->fetchAssignments(into(second));
  EXPECT_EQ(first.calls, 1);
  EXPECT_FALSE(first.success);
  EXPECT_TRUE(user->getAssignments().empty());
  ASSERT_TRUE(runFramesUntil([&] { return courseWorkIds().size() == 2; }));
  // Some more frames give a stray second callback the chance to show in the counts.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.success);
  // The two replies may come in either order, so the ids are sorted before they are compared.
  std::vector<std::string> ids = courseWorkIds();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PEUserClassroomTest, OfflineTheCourseWorksFail) {
  settings->setUseCloud(0);
  Heard heard;
  user->fetchAssignments(into(heard));
  ASSERT_TRUE(runFramesUntil([&] { return heard.calls > 0; }));
  EXPECT_FALSE(heard.success);
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(PEUserClassroomTest, TheInquiryTokenIsFetchedOnceAndNamesTheUserOnlyWhenSignedOut) {
  struct Case {
    const char* what;
    bool signedIn;
    std::string id;
    std::string query;
    std::string username;
  };
  // In the third case the id "u 7/&x=1" becomes u+7%2F%26x%3D1: the space turns into a plus, and
  // the slash, the ampersand and the equals sign are escaped so that they cannot split the query.
  // The server must read the original id back.
  const Case cases[] = {
      {"signed in", true, "user7", "", ""},
      {"signed out", false, "user7", "username=user7", "user7"},
      {"signed out, an id of any characters", false, "u 7/&x=1", "username=u+7%2F%26x%3D1", "u 7/&x=1"},
      {"signed out without an id", false, "", "username=", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    // Forgets the token of the previous case; otherwise the fetch would be answered from memory
    // and send nothing.
    user->setInquiryToken("");
    user->setSignedIn(c.signedIn);
    user->setId(c.id);
    std::vector<std::string> heard;
    const auto record = [&heard](const std::string& token) { heard.push_back(token); };
    user->fetchInquiryToken(record);
    ASSERT_TRUE(runFramesUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"inquiry-1"});
    ASSERT_EQ(server.journalSize(), 1u);
    EXPECT_EQ(last().path, "/api/v1/users/inquiry_token");
    EXPECT_EQ(last().query, c.query);
    std::vector<std::string> usernames;
    server.changeState([&usernames](halcytest::ApiState& state) { usernames = state.inquiryUsernames; });
    // The server's list grows over the cases, so its last entry belongs to this request.
    EXPECT_EQ(usernames.back(), c.username);

    user->fetchInquiryToken(record);
    // No frame runs between the call and this check, so the second answer came from within the
    // call.
    EXPECT_EQ(heard, (std::vector<std::string>{"inquiry-1", "inquiry-1"})) << "from memory, at once";
    EXPECT_EQ(server.journalSize(), 1u);
  }
}

TEST_F(PEUserClassroomTest, TheInquiryTokenOfAnyReplyHoldingItIsKept) {
  struct Case {
    const char* what;
    ApiReply reply;
    std::string expected;
  };
  // The status plays no part; what counts is an object at the top level with the member
  // inquiry_token. The number 1234 becomes the text "1234", while the same member inside a list is
  // not found. Without a token the callback still comes, with an empty text.
  const Case cases[] = {
      {"500 holding the token", ApiReply::json(R"({"inquiry_token":"kept-500"})", 500), "kept-500"},
      {"a number", ApiReply::json(R"({"inquiry_token":1234})"), "1234"},
      {"no token", ApiReply::json(R"({"error":"no"})", 422), ""},
      {"a list", ApiReply::json(R"([{"inquiry_token":"x"}])"), ""},
      {"not JSON", ApiReply::html("<p>inquiry</p>"), ""},
  };
  user->setSignedIn(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user->setInquiryToken("");
    server.script("GET", "/api/v1/users/inquiry_token", c.reply, 1);
    std::vector<std::string> heard;
    user->fetchInquiryToken([&heard](const std::string& token) { heard.push_back(token); });
    ASSERT_TRUE(runFramesUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{c.expected});
    EXPECT_EQ(user->getInquiryToken(), c.expected);
  }
  settings->setUseCloud(0);
  // With no token in memory, the empty answer below must come from being offline.
  user->setInquiryToken("");
  server.clearJournal();
  std::vector<std::string> heard;
  user->fetchInquiryToken([&heard](const std::string& token) { heard.push_back(token); });
  EXPECT_EQ(heard, std::vector<std::string>{""}) << "offline: answered at once";
  EXPECT_EQ(server.journalSize(), 0u);
}

}  // namespace
}  // namespace onlinetest
