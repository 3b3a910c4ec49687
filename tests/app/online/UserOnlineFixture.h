// The local user against the API test server: the current user of the
// application delegate, the parental record reset around each test, the report
// tokens in a credential file of the test's own home.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/online/RequestLayerFixture.h"
#include "online/PEUser.h"
#include "platform/CredentialStore.h"
#include "shell/AppDelegate.h"
#include "support/ApiRecordSigner.h"
#include "utils/PETimeUtils.h"

namespace onlinetest {

inline size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// A route that never answers (until the server stops).
inline ApiReply silent() {
  ApiReply reply;
  reply.noAnswer = true;
  return reply;
}

struct Outcome {
  int calls = 0;
  bool success = false;
};

class PEUserOnlineTest : public onlinetest::RequestLayerTest {
 protected:
  void SetUp() override {
    ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
    platform::CredentialStore::resetShared();
    RequestLayerTest::SetUp();
    ASSERT_GE(halcytest::bundleRecordMask(), 0);
    ASSERT_EQ(settings->recordMask, halcytest::bundleRecordMask()) << "the shipped installation file";
    settings->setParentalControl({});
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUser("kai");
    user = app->getCurrentUser();
  }
  void TearDown() override {
    settings->setParentalControl({});
    AppDelegate::getInstance()->clearUsers();
    RequestLayerTest::TearDown();
    setMockTime("");
    platform::CredentialStore::resetShared();
    ::unsetenv("HALCY_CREDENTIAL_STORE");
  }

  PEUser::LogCallback recordInto(Outcome& outcome) {
    return [&outcome](bool success, const std::string& message) {
      ++outcome.calls;
      outcome.success = success;
      EXPECT_EQ(message, "");
    };
  }
  bool waitFor(const Outcome& outcome, int calls = 1) {
    return runFramesUntil([&] { return outcome.calls >= calls; });
  }
  halcytest::ApiRequest last() const { return server.journal().back(); }

  // A record of this device, signed as the server signs it.
  picojson::object signedRecord(picojson::object values) const {
    const int64_t now = getCurrentTime();
    return halcytest::signParentalControl(std::move(values), AppDelegate::getInstance()->getDeviceId(), now - 60,
                                          now + 60, static_cast<unsigned char>(settings->recordMask));
  }
  static std::string replyWith(const picojson::object& record) {
    return picojson::value(picojson::object{{"parental_control", picojson::value(record)}}).serialize();
  }

  PEUser* user = nullptr;
};

}  // namespace onlinetest
