// A log upload whose reply brings a new parental-control record tells the
// running screen once; the same record again tells it nothing.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "BaseSceneFixture.h"
#include "engine/network/HttpClient.h"
#include "online/PEHttpClient.h"
#include "online/PEUser.h"
#include "platform/CredentialStore.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "support/ApiRecordSigner.h"
#include "support/ApiTestServer.h"
#include "utils/PEJsonUtils.h"

namespace uitest {
namespace {

// Runs a real upload through the HTTP client against a server inside the test. Replies are handed
// over as frames are stepped, so a test has to go through upload() rather than call sendLog and
// look at the result straight away.
class LogReplyParentalChangeTest : public BaseSceneTest {
 protected:
  void SetUp() override {
    BaseSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // With a proxy set in the environment, requests meant for the loopback server could be sent to
    // the proxy instead.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    // Only the loopback server is reached.
    ::setenv("HALCY_NETWORK", "offline", 1);
    ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
    // Reset once the variable is set, so that a store created earlier under another setting is not
    // used; TearDown resets it again for the tests that follow.
    platform::CredentialStore::resetShared();
    settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    PEHttpClient::getInstance()->setServer("", server.baseUrl());
    // Starts without a record, so the first one the server sends counts as a change.
    settings->setParentalControl({});
    AppDelegate::getInstance()->setCurrentUser("kai");
  }
  void TearDown() override {
    // The server stops first, and two frames let replies already queued run while the client, the
    // settings and the user still exist. Only then are those taken down.
    server.stop();
    frames(2);
    engine::network::HttpClient::destroyInstance();
    settings->setParentalControl({});
    AppDelegate::getInstance()->clearUsers();
    platform::CredentialStore::resetShared();
    ::unsetenv("HALCY_CREDENTIAL_STORE");
    ::unsetenv("HALCY_NETWORK");
    BaseSceneTest::TearDown();
  }

  // Uploads one entry and steps frames until its callback ran (10 s at most).
  bool upload() {
    bool answered = false;
    AppDelegate::getInstance()->getCurrentUser()->sendLog(
        {parseJson(R"({"action":"open"})")}, [&](bool success, const std::string&) {
          // A failed upload is recorded here but still ends the wait, so upload() returns false
          // only when no reply came before the deadline.
          EXPECT_TRUE(success);
          answered = true;
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The callback runs from within frame(), so a plain sleep would never see it; the short pause
    // leaves the network thread time to work.
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The screen hears of a change on the main thread's next turn.
    frame();
    return answered;
  }

  // A member of the fixture, so each test gets a server of its own with fresh state.
  halcytest::ApiTestServer server;
  Settings* settings = nullptr;
};

TEST_F(LogReplyParentalChangeTest, ANewRecordReachesTheRunningScreenOnce) {
  ASSERT_GE(settings->recordMask, 0);
  TestScreen* screen = runScreen();
  ASSERT_TRUE(upload());
  EXPECT_EQ(screen->parentalChanges, 0) << "no record, nothing changed";

  // The record runs from a minute ago to an hour ahead, so it is in force now even if the test is
  // slow.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  server.changeState([now](halcytest::ApiState& state) {
    state.parentalValues = {{"allow_sharing", picojson::value("0")}};
    state.parentalFrom = now - 60;
    state.parentalUntil = now + 3600;
  });
  ASSERT_TRUE(upload());
  EXPECT_TRUE(settings->parentalControl.isSet);
  EXPECT_EQ(screen->parentalChanges, 1);
  // The server's state is untouched since the last upload, so the same record comes back. The
  // counter adds up over the whole test; staying at 1 means no second call.
  ASSERT_TRUE(upload());
  EXPECT_EQ(screen->parentalChanges, 1) << "the same record again";
}

}  // namespace
}  // namespace uitest
