// The local user's sign-out, withdrawal, device registration, parental-control
// fetch and log upload against the API test server.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/online/UserOnlineFixture.h"
#include "online/PEUsageManager.h"
#include "projects/PEKpiManager.h"
#include "utils/PEJsonUtils.h"

namespace {

using halcytest::ApiReply;
using onlinetest::count;
using onlinetest::Outcome;
using onlinetest::PEUserOnlineTest;
using onlinetest::silent;

// Sets a font and a parental record as values to lose, then registers against a server that fails.
// The reset must not depend on the reply.
TEST_F(PEUserOnlineTest, ARegistrationSendsItsCodeAndResetsTheDeviceBeforeTheReply) {
  settings->setFontName("Serif");
  ASSERT_TRUE(settings->setParentalControl(signedRecord({{"level", picojson::value("3")}})));
  server.script("POST", "/api/v1/parental_controls/device", ApiReply::json("{}", 500));
  Outcome outcome;
  user->registerDevice("C-123", "", recordInto(outcome));
  // Checked before waiting, so the reset happened within the call. The failing reply does not
  // bring the old values back.
  EXPECT_EQ(settings->fontName, "");
  EXPECT_FALSE(settings->parentalControl.isSet);
  ASSERT_TRUE(waitFor(outcome));
  EXPECT_FALSE(outcome.success);
  // The members stand in alphabetical order because picojson keeps an object in a sorted map. An
  // empty name is left out of the body, whereas the code is sent even when it is empty, as the
  // second registration shows.
  EXPECT_EQ(last().body, R"({"default_app_id":")" + settings->appId + R"(","device_registration_code":"C-123"})");

  user->registerDevice("", "Living room", recordInto(outcome));
  // The outcome counts callbacks over the whole test, so the second operation is awaited with 2.
  ASSERT_TRUE(waitFor(outcome, 2));
  EXPECT_EQ(last().body, R"({"default_app_id":")" + settings->appId +
                             R"(","device_registration_code":"","device_registration_name":"Living room"})");
}

// One registration brings the parental values, the device entry on the server and the app token. A
// later fetch then shows that a refused record also removes the one in force.
TEST_F(PEUserOnlineTest, TheServersRecordForThisDeviceIsAppliedAfterRegistration) {
  server.changeState([](halcytest::ApiState& state) {
    state.parentalValues = {{"time_over_in_sec", picojson::value("1200")}, {"name", picojson::value("Home")}};
  });
  Outcome outcome;
  user->registerDevice("C-1", "Tablet", recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome));
  EXPECT_TRUE(outcome.success);
  EXPECT_TRUE(settings->parentalControl.isSet);
  // The server sends "1200" as text; the user holds it as a number.
  EXPECT_EQ(user->getTimeOverInSec(), 1200);
  EXPECT_EQ(settings->parentalControl.name, "Home");
  EXPECT_EQ(user->getAppToken(), "app-token-1");
  server.changeState([](halcytest::ApiState& state) {
    // A failed ASSERT inside the lambda leaves just the lambda, not the test.
    ASSERT_EQ(state.devices.size(), 1u);
    EXPECT_EQ(state.devices[0], (std::pair<std::string, std::string>("C-1", "Tablet")));
  });

  // A record whose window has passed is refused: the device is without limits.
  server.changeState([](halcytest::ApiState& state) {
    state.parentalFrom = 1000;
    state.parentalUntil = 2000;
  });
  user->fetchParentalControl(recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome, 2));
  // Refusing the record does not make the fetch a failure. The callback reports that the request
  // worked, and the limits are gone all the same.
  EXPECT_TRUE(outcome.success);
  EXPECT_FALSE(settings->parentalControl.isSet);
  EXPECT_EQ(last().body, R"({"default_app_id":")" + settings->appId + R"("})");
}

// The cases run in sequence on one user, so a reply that says nothing about a value must leave
// what an earlier case set.
TEST_F(PEUserOnlineTest, AFetchAppliesTheConfigurationAndTheAppTokenOnlyWithABody) {
  struct Case {
    const char* what;
    std::string body;
    int maxUpload;
    std::string appToken;
  };
  // Reply number n carries the token tok-n. The third has an empty body, so its token is ignored
  // and tok-2 stays. The first case sets the limit to 50, and the others keep it because none of
  // them names a usable one; even the HTML page counts as a success.
  const std::vector<Case> cases = {
      {"app with a limit", R"({"app":{"max_upload_mbytes":"50"}})", 50, "tok-1"},
      {"app as text", R"({"app":"x"})", 50, "tok-2"},
      {"empty body", "", 50, "tok-2"},
      {"empty object", "{}", 50, "tok-4"},
      {"a maintenance page", "<html>maintenance</html>", 50, "tok-5"},
  };
  // Serves both as the number in the token and as the count of callbacks to wait for, so it must
  // grow by one per case.
  int index = 0;
  Outcome outcome;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++index;
    ApiReply reply = ApiReply::json(c.body);
    reply.headers = {{"X-APP-TOKEN", "tok-" + std::to_string(index)}};
    server.script("POST", "/api/v1/parental_controls/mine", reply, 1);
    user->fetchParentalControl(recordInto(outcome));
    ASSERT_TRUE(waitFor(outcome, index));
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(user->getMaxUploadMbytes(), c.maxUpload);
    EXPECT_EQ(user->getAppToken(), c.appToken);
  }
}

// Sends the same entries without and with a parental record in force. The entries keep their order
// and content; the members beside them differ.
TEST_F(PEUserOnlineTest, LogBodiesCarryTheRecordFlagOnlyWhileOneIsInForce) {
  const std::vector<picojson::value> entries = {parseJson(R"({"action":"usage","d":"2024-01-31"})"),
                                                parseJson(R"({"action":"open","id":"7"})")};
  Outcome outcome;
  user->sendLog(entries, recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome));
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(last().body, R"({"logs":[{"action":"usage","d":"2024-01-31"},{"action":"open","id":"7"}]})");

  ASSERT_TRUE(settings->setParentalControl(signedRecord({{"level", picojson::value("3")}})));
  user->sendLog(entries, recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome, 2));
  // With a record in force the body gains default_app_id and the flag parental_control with the
  // text "1". Sorted by name, they stand on both sides of logs.
  EXPECT_EQ(last().body, R"({"default_app_id":")" + settings->appId +
                             R"(","logs":[{"action":"usage","d":"2024-01-31"},{"action":"open","id":"7"}],)"
                             R"("parental_control":"1"})");
}

TEST_F(PEUserOnlineTest, ALogReplyWithANewRecordChangesTheValuesAndTheSameRecordDoesNot) {
  // Built once and sent as the reply to both uploads, so the second upload brings the very same
  // signed record.
  const std::string reply = replyWith(signedRecord({{"allow_sharing", picojson::value("0")}}));
  server.script("POST", "/api/v1/logs/create", ApiReply::json(reply));
  Outcome outcome;
  user->sendLog({parseJson(R"({"a":"1"})")}, recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome));
  EXPECT_FALSE(user->isAllowSharing());
  // A copy, not a reference; a reference would follow the settings and the comparison below could
  // not fail.
  const ParentalControl first = settings->parentalControl;
  user->sendLog({parseJson(R"({"a":"2"})")}, recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome, 2));
  EXPECT_EQ(settings->parentalControl, first);
}

TEST_F(PEUserOnlineTest, AFailedUploadKeepsTheQueuedEntries) {
  user->setSignedIn(true);
  PEKpiManager* queue = user->getKpiManager();
  ASSERT_NE(queue, nullptr);
  queue->enqueueLog(picojson::object{{"action", picojson::value("open")}});
  // Scripted for a single request, so the second upload gets the server's normal reply.
  server.script("POST", "/api/v1/logs/create", ApiReply::json("{}", 500), 1);
  queue->sendLog(100);
  // The queue reports to no callback here, so the log line is the sign that the failed reply was
  // handled. Counting earlier would prove nothing, since the entry is still queued while the
  // request is under way.
  ASSERT_TRUE(runFramesUntil([&] { return log.text().find("response_sendLog=500") != std::string::npos; }));
  EXPECT_EQ(queue->countLog(), 1);
  queue->sendLog(100);
  ASSERT_TRUE(runFramesUntil([&] { return queue->countLog() == 0; }));
  // One failed and one repeated upload: the queue did not try again by itself in between.
  EXPECT_EQ(server.journalSize(), 2u);
}

// Follows a play-time row from the usage manager into the log queue at the sign-in, and from there
// to the server after one failed upload.
TEST_F(PEUserOnlineTest, PlayTimeRowsReachTheServerThroughTheQueueFromTheSignIn) {
  PEUsageManager* ledger = user->getUsageManager();
  ASSERT_NE(ledger, nullptr);
  setMockTime("20240130-100000");
  ledger->beginTime(0);
  // Ends the play 40 seconds after its start without waiting, since the clock is a mock one. This
  // is the row that arrives as time_elapsed "40".
  ledger->endTime(getCurrentTime() + 40);
  // The sign-ins happen on the next day, so the date 2024-01-30 checked below is the day of the
  // play and not the day of sending.
  setMockTime("20240131-090000");
  int signIns = 0;
  // The second sign-in must not hand the same row over again, hence the count of 1 after both.
  for (int i = 0; i < 2; ++i) {
    user->signIn([&](bool success, const std::string&, const std::string&) {
      EXPECT_TRUE(success);
      ++signIns;
    });
    ASSERT_TRUE(runFramesUntil([&] { return signIns == i + 1; }));
  }
  PEKpiManager* queue = user->getKpiManager();
  ASSERT_EQ(queue->countLog(), 1) << "handed over once";
  // They leave the queue only once the server took them.
  server.script("POST", "/api/v1/logs/create", ApiReply::json("{}", 500), 1);
  queue->sendLog(100);
  ASSERT_TRUE(runFramesUntil([&] { return log.text().find("response_sendLog=500") != std::string::npos; }));
  EXPECT_EQ(queue->countLog(), 1);
  queue->sendLog(100);
  ASSERT_TRUE(runFramesUntil([&] { return queue->countLog() == 0; }));
  server.changeState([](halcytest::ApiState& state) {
    ASSERT_EQ(state.receivedLogs.size(), 1u);
    EXPECT_EQ(state.receivedLogs[0].get("action").to_str(), "usage");
    EXPECT_EQ(state.receivedLogs[0].get("d").to_str(), "2024-01-30");
    EXPECT_EQ(state.receivedLogs[0].get("time_elapsed").to_str(), "40");
  });
  setMockTime("");
}

// Starts a second upload while the first waits for its reply. The first callback is told of a
// failure at once, and the older reply then answers the second: with success if its batch held
// what the second one sends.
TEST_F(PEUserOnlineTest, ANewerUploadIsCompletedByAnOlderReplyOnlyWhenItCarriedEveryEntry) {
  struct Case {
    const char* what;
    std::vector<std::string> first, second;
    bool secondSucceeds;
  };
  // In the second case the newer batch {a} lies within the older {a, b}, so the older reply covers
  // it. In the third, b was not in the older batch {a}, so success would lose it.
  const std::vector<Case> cases = {
      {"the same batch", {"a", "b"}, {"a", "b"}, true},
      {"an older part of it", {"a", "b"}, {"a"}, true},
      {"new entries since", {"a"}, {"a", "b"}, false},
  };
  // The log runs on over the cases, so the wait below is for a total of 1, 2 and then 3 failure
  // lines.
  size_t failures = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes one entry per id: {a, b} becomes {"id":"a"} and {"id":"b"}.
    const auto batch = [](const std::vector<std::string>& ids) {
      std::vector<picojson::value> entries;
      for (const std::string& id : ids) entries.push_back(parseJson(R"({"id":")" + id + R"("})"));
      return entries;
    };
    server.clearJournal();
    ApiReply held = ApiReply::json("{}");
    held.statusDelay = std::chrono::milliseconds(300);
    // Newest script first: the first upload gets the late reply, the second
    // a failure that arrives when its callback was already answered.
    server.script("POST", "/api/v1/logs/create", ApiReply::json("{}", 500), 1);
    server.script("POST", "/api/v1/logs/create", held, 1);
    Outcome first;
    Outcome second;
    user->sendLog(batch(c.first), recordInto(first));
    // The scripts are handed out in the order of arrival, so the first upload must have reached
    // the server before the second starts. Otherwise the second could take the delayed reply.
    ASSERT_TRUE(server.waitForJournal(1));
    user->sendLog(batch(c.second), recordInto(second));
    EXPECT_EQ(first.calls, 1) << "completed at once";
    EXPECT_FALSE(first.success);
    ASSERT_TRUE(waitFor(second));
    EXPECT_EQ(second.success, c.secondSucceeds);
    ASSERT_TRUE(server.waitForJournal(2));
    // The late failure reaches no callback.
    ++failures;
    ASSERT_TRUE(runFramesUntil([&] { return count(log.text(), "response_sendLog=500") == failures; }));
    // Further frames would let a second call of either callback show.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
  }
}

// Covers the local sign-out and both kinds of reply. The callback finds the sign-in and the role
// already cleared, and a failing server does not keep the user signed in.
TEST_F(PEUserOnlineTest, SignOutClearsBeforeItsCallbackOnEveryPath) {
  struct Case {
    const char* what;
    bool signedIn;
    int status;
  };
  for (const Case& c : {Case{"not signed in", false, 200}, Case{"reply 200", true, 200},
                        Case{"reply 500", true, 500}}) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    server.script("POST", "/api/v1/users/sign_out", ApiReply::json("{}", c.status), 1);
    user->setSignedIn(c.signedIn);
    user->forceRole(1);
    int calls = 0;
    // Signs in again from within the callback. If some clearing still followed the callback, it
    // would wipe this new state and the checks after the loop of frames would fail.
    user->signOut([&] {
      ++calls;
      EXPECT_FALSE(user->isSignedIn()) << "cleared first";
      EXPECT_EQ(user->getRole(), 0);
      // A sign-in the callback starts stays in force.
      user->setSignedIn(true);
      user->forceRole(1);
    });
    ASSERT_TRUE(runFramesUntil([&] { return calls == 1; }));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(user->isSignedIn());
    EXPECT_EQ(user->getRole(), 1);
    // A user who is not signed in is cleared locally, with no request to the server.
    EXPECT_EQ(server.journalSize(), c.signedIn ? 1u : 0u);
    if (c.signedIn) {
      EXPECT_EQ(last().body, "{}");
    }
  }
}

// Starts a second sign-out while the first still has no reply. The second call must clear the
// user, answer the first callback and then its own, in that order.
TEST_F(PEUserOnlineTest, AnInterruptedSignOutClearsBeforeTheFirstCallback) {
  server.script("POST", "/api/v1/users/sign_out", silent());
  user->setSignedIn(true);
  int firstCalls = 0;
  user->signOut([&] { ++firstCalls; }, "new-device");
  ASSERT_TRUE(server.waitForJournal(1));
  EXPECT_EQ(last().body, R"({"new_device_id":"new-device"})");
  // Gives the interruption a sign-in and a role to clear again; without this the check of the role
  // below would pass by itself.
  user->setSignedIn(true);
  user->forceRole(2);
  int secondCalls = 0;
  user->signOut([&] {
    EXPECT_EQ(firstCalls, 1);
    ++secondCalls;
  });
  // No frame has run since the second call, so the clearing and both callbacks happened inside it.
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(user->getRole(), 0);
  // The interruption forgot the sign-in, so the second sign-out stays local.
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(server.journalSize(), 1u);
  EXPECT_TRUE(log.text().find("logout interrupted") != std::string::npos);
}

// With true the withdrawal is answered within the call and nothing is sent. With false the request
// goes out even for a user without a server id, whose username is then empty.
TEST_F(PEUserOnlineTest, WithdrawalSkipsOrSendsTheNameAndId) {
  int calls = 0;
  user->withdraw(true, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server.journalSize(), 0u);
  user->withdraw(false, [&] { ++calls; });
  ASSERT_TRUE(runFramesUntil([&] { return calls == 2; }));
  EXPECT_EQ(last().path, "/api/v1/users/withdraw");
  EXPECT_EQ(last().body, R"({"nickname":"kai","username":""})");
}

// The three operations share one outcome, so the count of 3 shows that each answered, and did so
// before a frame ran.
TEST_F(PEUserOnlineTest, OfflineEveryOperationAnswersFailureAtOnce) {
  settings->setUseCloud(0);
  Outcome outcome;
  user->registerDevice("C", "", recordInto(outcome));
  user->fetchParentalControl(recordInto(outcome));
  user->sendLog({parseJson("{}")}, recordInto(outcome));
  EXPECT_EQ(outcome.calls, 3);
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(server.journalSize(), 0u);
}

// Brings secrets in by two replies, a scripted one and the server's own to the registration, and
// then searches the log for them.
TEST_F(PEUserOnlineTest, TheLogShowsNoTokenNorServerId) {
  server.changeState([](halcytest::ApiState& state) {
    state.parentalValues = {{"level", picojson::value("4")}};
  });
  server.script("POST", "/api/v1/parental_controls/mine",
                ApiReply::json(R"({"username":"server-id-9","report_token":"rt-secret","app":{"app_id":"jp.x"}})"), 1);
  Outcome outcome;
  user->fetchParentalControl(recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome));
  user->registerDevice("C-9", "", recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome, 2));
  // Without a record in force there would have been no record token to leak, and the search for a
  // digest below would pass for nothing.
  ASSERT_TRUE(settings->parentalControl.isSet);
  const std::string text = log.text();
  EXPECT_NE(text.find("response_fetchParentalControl=200"), std::string::npos);
  for (const char* secret : {"server-id-9", "rt-secret", "app-token-1"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  // Not the parental record's token either: no digest shows.
  EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-f]{64}"))) << text;
  // The bodies are logged after all, so the secrets are missing because they were masked and not
  // because nothing was written.
  EXPECT_NE(text.find("response_body="), std::string::npos);
}

TEST_F(PEUserOnlineTest, AReplyCutShortInItsJsonIsLoggedBySizeOnly) {
  // The text ends within the value of report_token, so it is no valid JSON whose members could be
  // masked one by one.
  server.script("POST", "/api/v1/parental_controls/mine",
                ApiReply::json(R"({"app":{"app_id":"jp.x"},"report_token":"rt-cut-sho)"), 1);
  Outcome outcome;
  user->fetchParentalControl(recordInto(outcome));
  ASSERT_TRUE(waitFor(outcome));
  const std::string text = log.text();
  EXPECT_EQ(text.find("rt-cut-sho"), std::string::npos) << text;
  // The size is that of the cut text: 25 bytes up to the comma after the app object, 15 for
  // "report_token": and 11 for the opening quote with its ten characters, together 51.
  EXPECT_NE(text.find("response_body=(51 bytes, not shown)"), std::string::npos) << text;
}

}  // namespace
