// Links that register the device with a parent's code or move the child to
// another space: any web page can hand them over, so the child is asked
// first, and only Yes sends anything.
#include <string>
#include <utility>
#include <vector>

#include "app/home/HomeEntryFixture.h"
#include "settings/Settings.h"

namespace uitest {
namespace {

// The tests hand a link to the menu with enterWith, answer the question and judge the result by
// the dialogs, the server's journal and the user's space.
class HomeSceneAccountUrlsTest : public HomeEntryTest {
 protected:
  // Settings is a singleton that outlives the test, so a parental space set by one test is cleared
  // here, even when a failed ASSERT ended that test early.
  void TearDown() override {
    Settings::getInstance()->parentalControl.appId.clear();
    HomeEntryTest::TearDown();
  }

  // Answers the open question of the menu with the button showing `label`.
  void answer(HomeScene* home, const std::string& label) {
    // A failed ASSERT leaves only this helper and the calling test runs on, so callers still check
    // the outcome themselves.
    ASSERT_NE(home->dialogBox, nullptr);
    tapNode(buttonShowing(home->dialogBox, label));
    frames(2);
  }

  // Counts the journal entries whose path equals this one exactly, each match adding 1. The method
  // is not compared.
  size_t requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const halcytest::ApiRequest& request : server.journal()) count += request.path == path;
    return count;
  }
};

constexpr const char* kRegistration = "/api/v1/parental_controls/device";
constexpr const char* kRegistrationQuestion =
    "This device will use the limits set by the parent or teacher who gave this code. Register it?";
constexpr const char* kSpaceQuestion = "You will sign out, sign in to another space and see its shared works. Move there?";

TEST_F(HomeSceneAccountUrlsTest, RegistrationAsksAndNoDropsTheUrlWithoutSendingAnything) {
  HomeScene* home = enterWith("halcy:///device_registration_code/C-42");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->dialogBox, nullptr);
  EXPECT_TRUE(showsText(home->dialogBox, kRegistrationQuestion));
  answer(home, "No");
  EXPECT_EQ(home->dialogBox, nullptr);
  EXPECT_EQ(home->loadingDialogBox, nullptr);
  // A request sent a few frames late would still land in the journal before the zero is checked.
  frames(10);
  EXPECT_EQ(requestsTo(kRegistration), 0u);
  EXPECT_FALSE(AppDelegate::getInstance()->hasPendingUrl());
  EXPECT_EQ(running(), home);
}

TEST_F(HomeSceneAccountUrlsTest, RegistrationAfterYesTellsTheOutcomeAndRebuildsTheMenu) {
  struct Case {
    const char* name;
    bool refused;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"registered", false, "Registered", "Your device is registered successfully"},
      {"refused", true, "Error", "Server error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both passes share one server, so without this the second pass would count the first one's
    // registration too.
    server.clearJournal();
    if (c.refused) server.script("POST", kRegistration, halcytest::ApiReply::json("{}", 500), 1);
    HomeScene* home = enterWith("halcy:///device_registration_code/C-42");
    ASSERT_NE(home, nullptr);
    answer(home, "Yes");
    // Success and refusal both arrive in errorDialogBox, so one wait serves both rows.
    ASSERT_TRUE(answered([home] { return home->errorDialogBox != nullptr; }));
    EXPECT_EQ(home->loadingDialogBox, nullptr);
    EXPECT_TRUE(showsText(home->errorDialogBox, c.title));
    EXPECT_TRUE(showsText(home->errorDialogBox, c.message));
    EXPECT_EQ(requestsTo(kRegistration), 1u);
    // OK rebuilds the menu, whatever the outcome.
    tapNode(buttonShowing(home->errorDialogBox, "OK"));
    // The next pass enters the menu again, so this one ends only when the rebuilt menu runs.
    ASSERT_TRUE(frameUntil(aNewHomeMenuRuns));
  }
  std::vector<std::pair<std::string, std::string>> devices;
  // The callback copies the list out, and the checks below read the copy.
  server.changeState([&devices](halcytest::ApiState& api) { devices = api.devices; });
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(devices.front().first, "C-42");
}

TEST_F(HomeSceneAccountUrlsTest, AnEmptyCodeAFixedSpaceOrTheSameSpaceAreIgnored) {
  user()->setAppId("app-1");
  struct Case {
    const char* name;
    std::string url;
    std::string parentalAppId;
  };
  const Case cases[] = {
      {"empty code", "halcy:///device_registration_code/", ""},
      {"space fixed by parental control", "halcy:///space_app/app-2", "app-9"},
      {"same space", "halcy:///space_app/app-1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set on every pass, so the app-9 of the second row is gone before the third, which must be
    // ignored for naming the current space and for no other reason.
    Settings::getInstance()->parentalControl.appId = c.parentalAppId;
    const int32_t visits = user()->getHomeAccessCount();
    HomeScene* home = enterWith(c.url);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->dialogBox, nullptr);
    // Nothing taken over: the entry goes on as on any visit.
    EXPECT_EQ(user()->getHomeAccessCount(), visits + 1);
    frames(10);
    EXPECT_TRUE(server.journal().empty());
  }
  Settings::getInstance()->parentalControl.appId.clear();
  EXPECT_EQ(user()->getAppId(), "app-1");
}

TEST_F(HomeSceneAccountUrlsTest, ASpaceChangeAsksThenSignsOutAndInAndOpensTheSharedWorks) {
  user()->setAppId("app-1");
  // The user starts signed in, as one sign_out request is expected further down.
  user()->setSignedIn(true);
  HomeScene* home = enterWith("halcy:///space_app/app-2");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->dialogBox, nullptr);
  EXPECT_TRUE(showsText(home->dialogBox, kSpaceQuestion));
  answer(home, "No");
  frames(10);
  EXPECT_TRUE(server.journal().empty());
  EXPECT_EQ(user()->getAppId(), "app-1");

  // The first link was used up by No, so the same one is handed over again.
  home = enterWith("halcy:///space_app/app-2");
  ASSERT_NE(home, nullptr);
  answer(home, "Yes");
  // The new space is expected within the two frames answer runs, before the test waits for the
  // shared works.
  EXPECT_EQ(user()->getAppId(), "app-2");
  ASSERT_TRUE(answered([] { return runningClass() == "HomeSceneShared"; }));
  EXPECT_EQ(requestsTo("/api/v1/users/sign_out"), 1u);
  // Either request may bring the user into the new space; the sum accepts one of them but not
  // both.
  EXPECT_EQ(requestsTo("/api/v1/users/sign_in") + requestsTo("/api/v1/users/sign_up"), 1u);
}

TEST_F(HomeSceneAccountUrlsTest, AFailedSignInAfterASpaceChangeSaysSoAndKeepsTheNewSpace) {
  user()->setAppId("app-1");
  // Both ways in are scripted to fail, so the outcome does not depend on which one is used.
  server.script("POST", "/api/v1/users/sign_in", halcytest::ApiReply::json(R"({"error":"Closed today"})", 500));
  server.script("POST", "/api/v1/users/sign_up", halcytest::ApiReply::json(R"({"error":"Closed today"})", 500));
  // The in-house scheme leads to the same question as the plain one.
  HomeScene* home = enterWith("halcy-inhouse:///space_app/app-2");
  ASSERT_NE(home, nullptr);
  answer(home, "Yes");
  ASSERT_TRUE(answered([home] { return home->errorDialogBox != nullptr; }));
  EXPECT_EQ(home->loadingDialogBox, nullptr);
  EXPECT_TRUE(showsText(home->errorDialogBox, "Error"));
  // The text comes from the error field of the reply; the registration refused with an empty
  // object shows "Server error" instead.
  EXPECT_TRUE(showsText(home->errorDialogBox, "Closed today"));
  // A failed sign-in does not bring app-1 back.
  EXPECT_EQ(user()->getAppId(), "app-2");
  tapNode(buttonShowing(home->errorDialogBox, "OK"));
  ASSERT_TRUE(frameUntil(aNewHomeMenuRuns));
}

TEST_F(HomeSceneAccountUrlsTest, TheQuestionsInBothLanguages) {
  for (const std::string url : {"halcy:///device_registration_code/C-42", "halcy:///space_app/app-2"}) {
    // Only the space link contains "space", which picks the name of its screenshots.
    const std::string name = url.find("space") != std::string::npos ? "home_url_space_question"
                                                                     : "home_url_registration_question";
    screenshotsInBothLanguages(name, [this, url] {
      HomeScene* home = enterWith(url);
      ASSERT_NE(home, nullptr);
      ASSERT_NE(home->dialogBox, nullptr);
    });
  }
}

}  // namespace
}  // namespace uitest
