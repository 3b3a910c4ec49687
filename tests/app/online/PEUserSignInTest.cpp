// The local user's sign-up and sign-in against the API test server: the
// request, each member of the reply, the status and body kinds, the pending
// callback, the movie listener and what the log shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/online/UserOnlineFixture.h"
#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "projects/PENoticeManager.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "support/SettingsFixtures.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PEJsonUtils.h"

namespace {

using halcytest::ApiReply;
using halcytest::ApiState;
using onlinetest::PEUserOnlineTest;

// What a sign-in callback reported. With calls at 0 the other members are mere defaults; after a
// repeated call they hold the latest answer.
struct SignIn {
  int calls = 0;
  bool success = false;
  std::string appUrl;
  std::string error;
};

// Adds to the online fixture a sign-in that waits for its answer, and access to the account the
// server created. Most tests sign in once to create that account, change it on the server, and
// sign in again to see what the reply does to the user.
class PEUserSignInTest : public PEUserOnlineTest {
 protected:
  // The callback keeps a reference, so the SignIn must live until the answer has come.
  PEUser::SignInCallback recordInto(SignIn& outcome) {
    return [&outcome](bool success, const std::string& appUrl, const std::string& error) {
      ++outcome.calls;
      outcome.success = success;
      outcome.appUrl = appUrl;
      outcome.error = error;
    };
  }
  // Signs in and waits for the callback.
  SignIn signIn(bool googleClassroom = false) {
    SignIn outcome;
    user->signIn(recordInto(outcome), googleClassroom);
    // EXPECT is used because ASSERT would need a function that returns nothing. After a timeout
    // the unanswered outcome is therefore still returned, and the checks of the caller run on it.
    EXPECT_TRUE(runFramesUntil([&] { return outcome.calls > 0; })) << "no answer";
    EXPECT_EQ(outcome.calls, 1);
    return outcome;
  }
  // A missing file gives an empty text, so a test that looks for the absence of a text should
  // first make sure that the file is there.
  static std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static bool fileExists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }
  // Works on the first account of the server, so a sign-up must have come before. With no account
  // the ASSERT leaves the lambda and the change is not made.
  void changeAccount(const std::function<void(ApiState::User&)>& change) {
    server.changeState([&](ApiState& state) {
      ASSERT_FALSE(state.users.empty());
      change(state.users.front());
    });
  }
};

// Whether the user has an id decides the path: without one the request is a sign-up, with one a
// sign-in that names it. The test follows the id from the reply into the settings file and into
// the next request.
TEST_F(PEUserSignInTest, AFirstContactSignsUpAndTheNextSignsInWithTheStoredId) {
  const SignIn first = signIn();
  EXPECT_TRUE(first.success);
  EXPECT_EQ(first.appUrl, "");
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(last().path, "/api/v1/users/sign_up");
  // The body has no username, since no id is known yet. The members appear sorted by name.
  EXPECT_EQ(last().body, R"({"last_noticed":"1","nickname":"kai"})");
  EXPECT_EQ(last().header("content-type"), "application/json; charset=utf-8");
  EXPECT_TRUE(user->isSignedIn());
  EXPECT_EQ(user->getId(), "user1");
  EXPECT_EQ(user->getReportToken(), "report-token-1");
  EXPECT_EQ(user->getBackupToken(), "backup-token-1");
  EXPECT_EQ(user->getAppToken(), "app-token-1");
  const std::string file = readText(user->getSettingsJsonPath());
  const picojson::value saved = parseJson(file);
  // Shows that the file is readable JSON before its members are used; without a file the text
  // would be empty and this would fail.
  ASSERT_TRUE(saved.is<picojson::object>()) << file;
  // The id is filed under the address of its server. Both sides are serialised by picojson, so the
  // spacing of the file does not matter.
  EXPECT_EQ(saved.get("serverValues").serialize(),
            picojson::value(picojson::object{{server.baseUrl(), picojson::value(picojson::object{
                                                                    {"id", picojson::value("user1")}})}})
                .serialize());
  EXPECT_EQ(file.find("report-token-1"), std::string::npos) << "the credential storage holds it";

  const SignIn second = signIn();
  EXPECT_TRUE(second.success);
  EXPECT_EQ(last().path, "/api/v1/users/sign_in");
  // The same body as before, with the username that came from the sign-up reply.
  EXPECT_EQ(last().body, R"({"last_noticed":"1","nickname":"kai","username":"user1"})");
  server.changeState([](ApiState& state) { EXPECT_EQ(state.users.size(), 1u) << "no second account"; });
}

TEST_F(PEUserSignInTest, AClassroomSignInAddsItsFlagToTheBody) {
  EXPECT_TRUE(signIn(true).success);
  EXPECT_EQ(last().body, R"({"google_classroom":"1","last_noticed":"1","nickname":"kai"})");
}

TEST_F(PEUserSignInTest, TheReportTokenIsSavedOnlyWhenItChanged) {
  ASSERT_TRUE(signIn().success);
  const std::string path = user->getSettingsJsonPath();
  ASSERT_TRUE(fileExists(path));
  // The file is deleted so that its return reveals a write. An unchanged file could not be told
  // from one rewritten with the same content.
  std::remove(path.c_str());
  ASSERT_TRUE(signIn().success);
  EXPECT_FALSE(fileExists(path)) << "the same id and token write nothing";

  // The account gets a new token on the server, while its id stays the same; the token alone must
  // cause the write.
  changeAccount([](ApiState::User& account) { account.reportToken = "report-token-renewed"; });
  ASSERT_TRUE(signIn().success);
  EXPECT_TRUE(fileExists(path));
  EXPECT_EQ(user->getReportToken(), "report-token-renewed");
  // The changed token triggers a new settings file but does not appear in it.
  EXPECT_EQ(readText(path).find("report-token"), std::string::npos);
}

TEST_F(PEUserSignInTest, NoticesAreStoredAndOnlyNewerOnesAskedFor) {
  server.changeState([](ApiState& state) {
    // Two notices whose times differ by 100 seconds, the later one being number 6.
    for (const char* id : {"5", "6"}) {
      state.notices.push_back({{"id", picojson::value(id)},
                               {"updated_at", picojson::value(std::string(id) == "5" ? "1700000000" : "1700000100")},
                               {"title_en", picojson::value("News")},
                               {"body_en", picojson::value("Hello")}});
    }
  });
  ASSERT_TRUE(signIn().success);
  PENoticeManager* notices = user->getNoticeManager();
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(notices->countNoticeById(5), 1);
  EXPECT_EQ(notices->countNoticeById(6), 1);
  ASSERT_TRUE(signIn().success);
  // The request names the time of the newest stored notice, 1700000100. In a first sign-in, with
  // no notices stored, the value is "1".
  EXPECT_EQ(last().json.get("last_noticed").get<std::string>(), "1700000100");
}

// Three sign-ins of one account: as a plain user, with a grant signed by a wrong mask, and with a
// valid grant. Just the last may raise the role.
TEST_F(PEUserSignInTest, AGrantSignedWithTheShippedMaskMakesATeacherAndAnotherMaskDoesNot) {
  ASSERT_TRUE(signIn().success);
  EXPECT_EQ(user->getRole(), 0);
  changeAccount([](ApiState::User& account) { account.teacher = true; });
  // Flipping the lowest bit gives a mask that is certain to differ from the shipped one, whatever
  // that one is.
  server.changeState([](ApiState& state) { state.signingMask = halcytest::bundleRecordMask() ^ 0x01; });
  ASSERT_TRUE(signIn().success);
  // The sign-in itself succeeds; the bad grant is ignored and does not fail the request.
  EXPECT_EQ(user->getRole(), 0) << "signed with another mask";
  EXPECT_EQ(user->getMaxRole(), 0);

  // The account is unchanged, so the role gained next comes from the signature alone.
  server.changeState([](ApiState& state) { state.signingMask = -1; });
  ASSERT_TRUE(signIn().success);
  EXPECT_EQ(user->getRole(), 1);
  EXPECT_EQ(user->getMaxRole(), 1);
}

// The same values are sent twice, first with a window that has passed and then with both bounds at
// 0. The first record is refused and leaves no time limit, the second is taken.
TEST_F(PEUserSignInTest, TheParentalRecordCountsOnlyInsideItsWindow) {
  server.changeState([](ApiState& state) {
    state.parentalValues = {{"time_over_in_sec", picojson::value("600")}};
    state.parentalFrom = 1000;
    state.parentalUntil = 2000;
  });
  ASSERT_TRUE(signIn().success);
  EXPECT_FALSE(settings->parentalControl.isSet);
  EXPECT_EQ(user->getTimeOverInSec(), 0);

  server.changeState([](ApiState& state) {
    state.parentalFrom = 0;
    state.parentalUntil = 0;
  });
  ASSERT_TRUE(signIn().success);
  EXPECT_TRUE(settings->parentalControl.isSet);
  EXPECT_EQ(user->getTimeOverInSec(), 600);
}

TEST_F(PEUserSignInTest, TheServerConfigurationAndItsAppIdReachTheNextRequests) {
  server.changeState([](ApiState& state) {
    // The values are texts. "50" and "0.25" are read as numbers, while presigned_post is on
    // although its text is "0".
    state.serverConfig = {{"max_upload_mbytes", picojson::value("50")},
                          {"presigned_post", picojson::value("0")},
                          {"remix_share_threshold", picojson::value("0.25")},
                          {"app_id", picojson::value("jp.space")},
                          {"app_name", picojson::value("Space")}};
  });
  ASSERT_TRUE(signIn().success);
  EXPECT_EQ(user->getMaxUploadMbytes(), 50);
  EXPECT_TRUE(user->isPresignedPost()) << "presence counts";
  EXPECT_DOUBLE_EQ(user->getRemixShareThreshold(), 0.25);
  EXPECT_EQ(user->getServerAppId(), "jp.space");
  EXPECT_EQ(user->getAppName(), "Space");
  EXPECT_EQ(user->getAppId(), "jp.space");
  // The requests of this sign-in name the server's app.
  onlinetest::Outcome fetched;
  user->fetchParentalControl([&](bool, const std::string&) { ++fetched.calls; });
  ASSERT_TRUE(waitFor(fetched));
  // The app cookie now names the server's app, so the value from the sign-in reply reaches later
  // requests.
  EXPECT_EQ(last().cookiez["app"], "jp.space");
  // The next sign-in starts from the user's own app and the defaults again.
  server.changeState([](ApiState& state) { state.serverConfig.clear(); });
  ASSERT_TRUE(signIn().success);
  // The cookie of the sign-in request itself is back to the user's own app, so the reset takes
  // place before the request is built and not when the reply arrives.
  EXPECT_EQ(last().cookiez["app"], settings->appId);
  // The defaults 20 and 0.5 return because the reply no longer names these values.
  EXPECT_EQ(user->getMaxUploadMbytes(), 20);
  EXPECT_FALSE(user->isPresignedPost());
  EXPECT_DOUBLE_EQ(user->getRemixShareThreshold(), 0.5);
  EXPECT_EQ(user->getServerAppId(), "");
  EXPECT_EQ(user->getAppName(), "");
}

// Two things must agree for a cached assignments list to count as current: the file exists, and
// the stored classroom row carries the update time that the server reported.
TEST_F(PEUserSignInTest, TheClassroomIsWrittenToTheProjectDatabaseAndRenamedFromIt) {
  // Creates the account that changeAccount then edits.
  ASSERT_TRUE(signIn().success);
  changeAccount([](ApiState::User& account) {
    account.classroom = {{"classroom_id", picojson::value("c1")},
                         {"classroom_name", picojson::value("Class A")},
                         {"classroom_description", picojson::value("Room 3")},
                         {"classroom_updated_at", picojson::value("1700000500")}};
  });
  // A cached list of the course works, from before.
  const std::string assignments = user->getUserDataFolder() + "/assignments-c1.json";
  // The content is of no interest; the file just has to exist so that its removal can be seen.
  std::ofstream(assignments) << "[]";
  ASSERT_TRUE(signIn().success);
  EXPECT_EQ(user->getClassroomId(), "c1");
  EXPECT_EQ(user->getClassroomName(), "Class A");
  EXPECT_EQ(user->getClassroomDescription(), "Room 3");
  EXPECT_EQ(user->getClassroomUpdatedAt(), 1700000500);
  PEProjectDatabase* store = user->getProjectManager()->getDatabase();
  // Read from the database and not from the user, to show that the reply was stored.
  const PEProjectDatabase::Classroom row = store->findClassroomById("c1");
  EXPECT_EQ(row.name, "Class A");
  EXPECT_EQ(row.description, "Room 3");
  EXPECT_EQ(user->getAssignmentsListPath(), assignments);
  EXPECT_FALSE(fileExists(assignments)) << "fetched again";
  // With the file gone the list is outdated.
  EXPECT_TRUE(user->isAssignmentsOutdated());
  // The file is back, but the stored row does not yet have the time 1700000500, so the list still
  // counts as old.
  std::ofstream(assignments) << "[]";
  EXPECT_TRUE(user->isAssignmentsOutdated()) << "fetched before the classroom changed";
  // Now the row has the same time as the user's classroom, and with the file in place the list is
  // current.
  ASSERT_TRUE(store->setClassroomUpdatedAt("c1", 1700000500));
  EXPECT_FALSE(user->isAssignmentsOutdated());

  // A reply naming only the id takes the name from the stored row, and
  // leaves the list alone.
  changeAccount([](ApiState::User& account) {
    account.classroom = {{"classroom_id", picojson::value("c1")}};
  });
  ASSERT_TRUE(signIn().success);
  EXPECT_EQ(user->getClassroomName(), "Class A");
  EXPECT_EQ(user->getClassroomDescription(), "Room 3");
  // The reply has no time, and unlike the name it is not filled in from the stored row.
  EXPECT_EQ(user->getClassroomUpdatedAt(), 0);
  EXPECT_TRUE(fileExists(assignments));
}

// One reply mixes valid members with some of an unexpected type. The empty error does not turn the
// answer into a failure, and the texts given for notices and teacher are passed over without harm
// to the rest.
TEST_F(PEUserSignInTest, TheSmallerMembersOfTheReply) {
  server.script("POST", "/api/v1/users/sign_up",
                ApiReply::json(R"({"username":"u9","nickname_info":"taken","app_url":"https://space.test/a",)"
                               R"("contest":false,"backup_token":"b9","error":"","notices":"none","teacher":"x"})"),
                1);
  const SignIn outcome = signIn();
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.appUrl, "https://space.test/a");
  EXPECT_EQ(user->getNicknameInfo(), "taken");
  // The member is there with the value false.
  EXPECT_TRUE(user->isContest()) << "presence counts, whatever the value";
  EXPECT_EQ(user->getBackupToken(), "b9");
  EXPECT_EQ(user->getId(), "u9");
  EXPECT_EQ(user->getRole(), 0);
}

// The replies differ in status and in body, and the same header goes with all of them. The status
// decides the success and the sign-in; the body decides the texts and whether the token is taken.
TEST_F(PEUserSignInTest, EachKindOfReplyReachesTheCallbackAsItShould) {
  struct Case {
    const char* what;
    ApiReply reply;
    bool success;
    std::string appUrl;
    std::string error;
    std::string appToken;  // what the header "X-APP-TOKEN: t" leaves behind
    bool signedIn;
  };
  // None of these replies names a username, so the user gets no id and the next case is a sign-up
  // again. An empty body leaves the app token empty although the header was sent. The 503 page
  // gives a fixed error text of its own, whereas the 422 reply brings both error and address.
  const std::vector<Case> cases = {
      {"200 with an empty body", ApiReply::json(""), true, "", "", "", true},
      {"200 with a page", ApiReply::html("<html>ok</html>"), true, "", "", "t", true},
      {"422 with a JSON error", ApiReply::json(R"({"error":"Name taken","app_url":"https://a.test"})", 422), false,
       "https://a.test", "Name taken", "t", false},
      {"503 with a maintenance page", ApiReply::html("<html>down</html>", 503), false, "", "Under maintenance", "t",
       false},
      {"500 with an empty body", ApiReply::json("", 500), false, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the cases are constant and the header has to be added.
    ApiReply reply = c.reply;
    // The name is in lower case here, since HTTP header names do not depend on case.
    reply.headers = {{"x-app-token", "t"}};
    server.script("POST", "/api/v1/users/sign_up", reply, 1);
    const SignIn outcome = signIn();
    EXPECT_EQ(outcome.success, c.success);
    EXPECT_EQ(outcome.appUrl, c.appUrl);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(user->getAppToken(), c.appToken);
    EXPECT_EQ(user->isSignedIn(), c.signedIn);
  }
  // The members of an error reply are applied all the same.
  server.script("POST", "/api/v1/users/sign_up", ApiReply::json(R"({"username":"u7"})", 500), 1);
  // This must stay behind the loop: the reply gives the user an id, after which a request would go
  // to sign_in and miss the scripted sign_up.
  EXPECT_FALSE(signIn().success);
  EXPECT_EQ(user->getId(), "u7");
}

// There is one pending callback. The second sign-in answers the first with a failure and takes its
// place, and the next reply to come in answers it, whichever request that reply belongs to.
TEST_F(PEUserSignInTest, ASecondSignInCompletesTheFirstAndTheFirstReplyTheSecond) {
  ApiReply late = ApiReply::json(R"({"username":"late","app_url":"first-reply"})");
  late.statusDelay = std::chrono::milliseconds(300);
  // The script added last is used first, so the delayed reply below goes to the first request and
  // this failure to the second.
  server.script("POST", "/api/v1/users/sign_up", ApiReply::json(R"({"app_url":"second-reply"})", 500), 1);
  server.script("POST", "/api/v1/users/sign_up", late, 1);
  SignIn first;
  SignIn second;
  user->signIn(recordInto(first));
  // Makes sure that the first request has taken the delayed reply before the second one is sent.
  ASSERT_TRUE(server.waitForJournal(1));
  user->signIn(recordInto(second));
  EXPECT_EQ(first.calls, 1) << "completed at once";
  EXPECT_FALSE(first.success);
  EXPECT_EQ(first.appUrl, "");
  EXPECT_NE(log.text().find("login interrupted"), std::string::npos);
  ASSERT_TRUE(runFramesUntil([&] { return second.calls == 1; }));
  EXPECT_TRUE(second.success);
  // The address tells the replies apart: the second callback got its answer from the first
  // request.
  EXPECT_EQ(second.appUrl, "first-reply");
  // The second reply finds no callback left.
  ASSERT_TRUE(runFramesUntil([&] { return log.text().find("response_login=500") != std::string::npos; }));
  // The failing reply is logged by now; more frames show that it does not call a callback after
  // all.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
}

// The values of the last sign-in must go even if no request is made. Each case fills the user and
// the settings with leftovers, signs in and expects them gone.
TEST_F(PEUserSignInTest, ASkippedSignInStillResetsTheValuesOfTheLastOne) {
  struct Case {
    const char* what;
    std::string userName;
    bool online;
  };
  for (const Case& c : {Case{"the empty user name", "", true}, Case{"offline", "kai", false}}) {
    SCOPED_TRACE(c.what);
    // The empty name asks for a different user than the fixture's, so the checks use this pointer
    // and not user.
    PEUser* subject = AppDelegate::getInstance()->getUser(c.userName);
    settings->setUseCloud(c.online ? 1 : 0);
    ASSERT_TRUE(settings->setParentalControl(signedRecord({{"level", picojson::value("3")}})));
    subject->setAppToken("old");
    subject->setBackupToken("old");
    subject->setMaxUploadMbytes(99);
    subject->setClassroomId("c1");
    subject->setSignedIn(true);
    // Forcing the role to 1 raises the maximum as well, and setRole then lowers the current role
    // to 0. That tells a return to the maximum apart from a role that was left alone or cleared.
    subject->forceRole(1);
    subject->setRole(0);
    SignIn outcome;
    subject->signIn(recordInto(outcome));
    // No frame has run, so the callback was called from within signIn.
    EXPECT_EQ(outcome.calls, 1) << "answered at once";
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.appUrl, "");
    EXPECT_EQ(outcome.error, "");
    EXPECT_NE(log.text().find("skip signIn: username=" + c.userName), std::string::npos);
    EXPECT_FALSE(subject->isSignedIn());
    EXPECT_EQ(subject->getRole(), 1) << "the maximum role";
    EXPECT_EQ(subject->getAppToken(), "");
    EXPECT_EQ(subject->getBackupToken(), "");
    EXPECT_EQ(subject->getMaxUploadMbytes(), 20);
    EXPECT_EQ(subject->getClassroomId(), "");
    EXPECT_FALSE(settings->parentalControl.isSet);
  }
  // Counted over both cases: neither sent a request.
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(PEUserSignInTest, TheUserListensToMoviesFromSignInUntilItsSignOutIsSent) {
  // Looks the user up in the application's movie listeners, using the current value of the
  // fixture's pointer at each call.
  const auto listening = [&] { return AppDelegate::getInstance()->getMovieDelegates().count(user) > 0; };
  EXPECT_FALSE(listening());
  ASSERT_TRUE(signIn().success);
  EXPECT_TRUE(listening());
  user->onMovieStarted("hints/one.mp4");
  // Leaves a mark that the next sign-in has to remove.
  EXPECT_TRUE(user->hasStartedMovie("hints/one.mp4"));
  ASSERT_TRUE(signIn().success);
  EXPECT_FALSE(user->hasStartedMovie("hints/one.mp4")) << "each sign-in starts afresh";
  // Two sign-ins must not leave two entries for the user.
  EXPECT_EQ(AppDelegate::getInstance()->getMovieDelegates().size(), 1u) << "registered once";
  int calls = 0;
  user->signOut([&] { ++calls; });
  // Checked before a frame runs: the user stops listening without waiting for the reply to the
  // sign-out.
  EXPECT_FALSE(listening()) << "right after sending";
  ASSERT_TRUE(runFramesUntil([&] { return calls == 1; }));
  // A user that goes away is no longer told of movies.
  ASSERT_TRUE(signIn().success);
  AppDelegate::getInstance()->clearUsers();
  EXPECT_TRUE(AppDelegate::getInstance()->getMovieDelegates().empty());
  // clearUsers does away with the user the fixture points to, so the pointer is fetched anew
  // before anything uses it again.
  user = AppDelegate::getInstance()->getCurrentUser();
}

TEST_F(PEUserSignInTest, SignOutAndWithdrawalReachTheAccount) {
  ASSERT_TRUE(signIn().success);
  int calls = 0;
  user->signOut([&] { ++calls; });
  ASSERT_TRUE(runFramesUntil([&] { return calls == 1; }));
  EXPECT_EQ(last().path, "/api/v1/users/sign_out");
  EXPECT_EQ(last().body, "{}");
  EXPECT_FALSE(user->isSignedIn());
  user->withdraw(false, [&] { ++calls; });
  ASSERT_TRUE(runFramesUntil([&] { return calls == 2; }));
  // The username is still user1 after the sign-out: signing out ends the session but keeps the
  // stored id, which the withdrawal needs.
  EXPECT_EQ(last().body, R"({"nickname":"kai","username":"user1"})");
  server.changeState([](ApiState& state) {
    EXPECT_TRUE(state.users.empty());
    EXPECT_EQ(state.withdrawn, std::vector<std::string>{"user1"});
  });
  // A withdrawal the server refuses is answered the same way.
  server.script("POST", "/api/v1/users/withdraw", ApiReply::json("{}", 500), 1);
  // The callback carries no result, so the refusal shows in the log and nowhere else.
  user->withdraw(false, [&] { ++calls; });
  ASSERT_TRUE(runFramesUntil([&] { return calls == 3; }));
  EXPECT_NE(log.text().find("response_withdraw=500"), std::string::npos);
}

TEST_F(PEUserSignInTest, TheLogShowsNoTokenServerIdOrUnmaskedBody) {
  ASSERT_TRUE(signIn().success);
  // The second sign-in then brings a role grant and a parental record, each with a token of its
  // own, besides the tokens of the account.
  changeAccount([](ApiState::User& account) { account.teacher = true; });
  server.changeState([](ApiState& state) { state.parentalValues = {{"level", picojson::value("4")}}; });
  ASSERT_TRUE(signIn().success);
  // Both checks make sure that the grant and the record did arrive; otherwise the log could not
  // have shown their tokens anyway.
  ASSERT_EQ(user->getRole(), 1);
  ASSERT_TRUE(settings->parentalControl.isSet);
  const std::string text = log.text();
  for (const char* secret : {"user1", "report-token-1", "backup-token-1", "app-token-1", "api-token-1"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-f]{64}"))) << "no grant or record token";
  // The body itself shows, its secrets masked.
  const std::string mask = std::string("\"") + kHttpLogMask + "\"";
  for (const char* member : {"\"username\":", "\"report_token\":", "\"backup_token\":"}) {
    EXPECT_NE(text.find(std::string(member) + mask), std::string::npos) << member;
  }
  // The grant stays visible as an object and just its token is masked.
  EXPECT_NE(text.find("\"teacher\":{"), std::string::npos);
  EXPECT_NE(text.find("\"token\":" + mask), std::string::npos);
}

// The own works list is rebuilt from the reply's "projects" when it is missing.
TEST_F(PEUserSignInTest, TheOwnWorksListIsRebuiltFromTheReply) {
  // A resources folder of its own, so that the archive of the sample project is known to the byte
  // and the real one is not touched.
  const std::string resources = halcytest::makeTemporaryFolder("Resources");
  {
    platform::createDirectories(resources + "/custom");
    // The writer lives in this inner block, so it is destroyed and the archive finished before the
    // application reads it.
    halcytest::ZipArchiveWriter zip(resources + "/custom/mine.zip");
    ASSERT_TRUE(zip.isOpen());
    zip.file("userdata/mine.json", R"([{"id":"20000001","name":"sample"}])");
    zip.file("userdata/projects/project20000001/project.json", "{}");
  }
  ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
  // The shared instance is dropped after the variable is set, so that the next use starts with the
  // new folder.
  engine::FileUtils::destroyInstance();
  AppDelegate::getInstance()->clearUsers();
  settings = halcytest::startSettingsWith(
      "{}", halcytest::catalogue({halcytest::catalogueList(
                "projects", "MINE", 0, "[" + halcytest::catalogueArchive(1, "mine.zip", "mine.json") + "]")}));
  // The settings were started anew from an empty object, so the server has to be switched on and
  // its address given again. The pointer to the user is renewed for the same reason: the old users
  // were cleared.
  settings->setUseCloud(1);
  settings->setApiBaseUrl(server.baseUrl());
  user = AppDelegate::getInstance()->getCurrentUser();
  ASSERT_TRUE(signIn().success);
  changeAccount([](ApiState::User& account) {
    account.projects = {picojson::value(picojson::object{{"id", picojson::value("20000005")},
                                                         {"name", picojson::value("rocket")}})};
  });
  const std::string list = AppDelegate::getInstance()->getSelectorJsonPath("projects");
  ASSERT_TRUE(signIn().success);
  // The bundled sample comes first and the project from the reply follows it.
  EXPECT_EQ(readText(list), R"([{"id":"20000001","name":"sample"},{"id":"20000005","name":"rocket"}])");
  EXPECT_EQ(readText(AppDelegate::getInstance()->getProjectFolder(20000005, "") + "/project.json"), "{}");
  // The next new id lies one above the highest known: 20000005 from the reply gives 20000006, so a
  // new project cannot take the number of a restored one.
  EXPECT_EQ(user->getProjectManager()->getDatabase()->incrementNewProjectId(0), 20000006);

  // A list that exists stays as it is.
  changeAccount([](ApiState::User& account) {
    // The server now knows one project more. If the list were rebuilt in spite of being there,
    // 20000009 would appear in it.
    account.projects.emplace_back(picojson::object{{"id", picojson::value("20000009")}});
  });
  ASSERT_TRUE(signIn().success);
  EXPECT_EQ(readText(list), R"([{"id":"20000001","name":"sample"},{"id":"20000005","name":"rocket"}])");

  ::setenv("HALCY_RESOURCES", (halcytest::sourceDirectory() + "/Resources").c_str(), 1);
  // Drops the instance once more after the variable is restored, so that later tests in this
  // process find the usual resources and not the temporary folder.
  engine::FileUtils::destroyInstance();
}

}  // namespace
