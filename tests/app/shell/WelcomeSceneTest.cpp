// The welcome screens' base: its look, its version label, and the way into
// the application through a sign-in answered by the API test server.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "WelcomeFixture.h"
#include "engine/network/HttpClient.h"
#include "online/PEHttpClient.h"
#include "platform/CredentialStore.h"
#include "projects/PEKpiManager.h"
#include "shell/WelcomeConfirmPlayerScene.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "support/TestEnvironment.h"

namespace welcometest {
namespace {

// A welcome screen with nothing of its own, which counts its destructions.
class BareWelcome : public WelcomeScene {
 public:
  // Static, because the count is read after the screen it belongs to is gone.
  inline static int destroyed = 0;
  ~BareWelcome() override { ++destroyed; }
  std::string getClassName() override { return "BareWelcome"; }
};

class WelcomeSceneTest : public WelcomeTest {
 protected:
  // The count restarts before the new screen is made, so it covers destructions from here on,
  // including that of an earlier bare screen let go later.
  BareWelcome* runBare() {
    BareWelcome::destroyed = 0;
    return runAs<BareWelcome>(WelcomeScene::createSceneOf(new BareWelcome()));
  }
};

TEST_F(WelcomeSceneTest, GreenRootAndTheDesignSizedContentLayer) {
  BareWelcome* screen = runBare();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getRootColor(), engine::Color4B(2, 185, 135, 255));
  EXPECT_EQ(screen->getContentLayer()->getContentSize(), Size(800, 431));
  EXPECT_FLOAT_EQ(screen->getCornerMargin(), 8);
  EXPECT_TRUE(screen->shouldAvoidDisplayCorners());
  // The colour has to be drawn once before a pixel can be read back.
  frame();
  EXPECT_TRUE(uitest::near(pixel(400, 200), Rgb{2, 185, 135})) << pixel(400, 200);
}

TEST_F(WelcomeSceneTest, VersionLabelSitsInTheLowerLeftCornerAndStaysThereAfterAResize) {
  BareWelcome* screen = runBare();
  ASSERT_TRUE(screen->addVersionLabel());
  engine::Label* label = screen->getVersionLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), platform::getAppVersion() + ".");
  EXPECT_EQ(label->getColor(), engine::Color3B(128, 218, 195));
  EXPECT_EQ(label->getParent(), screen->getRootLayer());
  // Works out the text's corner from the label's centre and measured size: a text of 60 by 12
  // centred at (42, 14) gives (12, 8). As a lambda it reads the position anew after the resize.
  const auto lowerLeft = [&] {
    const Size s = PELabel::measure(label);
    return Vec2(label->getPositionX() - s.width / 2, label->getPositionY() - s.height / 2);
  };
  EXPECT_NEAR(lowerLeft().x, 12, 0.01);
  EXPECT_NEAR(lowerLeft().y, 8, 0.01);
  resizeWindow(1000, 431);
  // A root column narrower than the window keeps the label at the window's edge.
  const float inset = std::max(0.0f, screen->getRootLayer()->getPositionX());
  // The label's position counts from the root layer. If that layer starts at x = 100, the label
  // has to sit at -88 to stay 12 from the window's edge.
  EXPECT_NEAR(lowerLeft().x, 12 - inset, 0.01);
  EXPECT_NEAR(lowerLeft().y, 8, 0.01);
}

TEST_F(WelcomeSceneTest, ReloadOfAScreenThatKeepsItGoesBackToTheTitle) {
  makeUser("kai");
  AppDelegate::getInstance()->setCurrentUser("kai");
  PEBaseScene* confirm = run(WelcomeConfirmPlayerScene::createScene());
  ASSERT_EQ(confirm->getClassName(), "WelcomeConfirmPlayerScene");
  confirm->reload();
  frames(2);
  EXPECT_EQ(runningScreen(), "WelcomeStartScene");
}

TEST_F(WelcomeSceneTest, SkippedSignInMakesTheUserCurrentAndRunsTheNextStepLater) {
  BareWelcome* screen = runBare();
  int steps = 0;
  screen->startWithUser("kai", [&] { ++steps; });
  // The current user, the stored name and the user's folder are checked before any frame runs:
  // they must be in place when startWithUser() returns, and only the next step may come later.
  EXPECT_EQ(AppDelegate::getInstance()->getCurrentUserName(), "kai");
  std::string stored;
  EXPECT_TRUE(platform::DefaultsStore::standard().read("username", stored));
  EXPECT_EQ(stored, "kai");
  EXPECT_TRUE(platform::isDirectory(AppDelegate::getInstance()->getUserFolder("kai") + "/userdata"));
  EXPECT_EQ(steps, 0) << "the next step waits for the sign-in's answer";
  // At most 300 rounds of a frame and a 2 ms sleep, so at least 0.6 s pass before the wait gives
  // up. It ends early once the step has run.
  for (int i = 0; i < 300 && steps == 0; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(steps, 1);
  // Further frames give a wrongly repeated callback the chance to show itself.
  frames(5);
  EXPECT_EQ(steps, 1) << "run once";
  EXPECT_EQ(screen->dialogBox, nullptr);
  EXPECT_EQ(screen->errorDialogBox, nullptr);
}

// Against the API test server: the sign-in's answers and what follows them.
class WelcomeSignInTest : public WelcomeSceneTest {
 protected:
  void SetUp() override {
    WelcomeSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Only the loopback server is reached.
    halcytest::useLoopbackApi(server.baseUrl());
    // The browser is a recording stand-in: each address it is given becomes a line.
    const std::string folder = halcytest::makeTemporaryFolder("opener");
    // The names are appended without a separator, so the folder's path is expected to end in a
    // slash.
    opened = folder + "opened.txt";
    const std::string opener = folder + "opener.sh";
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is first run. The '%s' format writes the address as it is,
    // even with percent signs in it.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    ::chmod(opener.c_str(), 0755);
    ::setenv("HALCY_URL_OPENER", opener.c_str(), 1);
  }
  void TearDown() override {
    // The server stops first and two frames follow while the loopback address and the opener are
    // still set, so whatever those frames finish does not meet the normal settings.
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    ::unsetenv("HALCY_URL_OPENER");
    WelcomeSceneTest::TearDown();
  }

  // Compares the whole path, so a longer path that merely starts the same is not counted.
  size_t requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const halcytest::ApiRequest& request : server.journal()) count += request.path == path ? 1 : 0;
    return count;
  }
  // A usage log waiting to go up, so that a started upload is heard.
  static void queueUsageLog() {
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUser("kai");
    // A failure here returns from this helper only; the test that called it goes on.
    ASSERT_GT(app->getKpiManager()->enqueueLog(std::map<std::string, std::string>{{"action", "open"}}), 0);
  }
  // Opens the file anew on each call. Before the first address is written there is no file and the
  // result is empty, which lets a test poll it.
  std::string openedUrls() const {
    std::ifstream in(opened);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  halcytest::ApiTestServer server;
  std::string opened;
};

struct ReplyCase {
  const char* name;
  halcytest::ApiReply reply;
  // The dialog that shows: "" none, "update" the prompt, else the error text.
  const char* dialog;
  // Whether the queued usage log must be sent after the sign-in; the 503 page is the case where it
  // must not.
  bool uploads;
};

TEST_F(WelcomeSignInTest, RepliesLeadThroughTheirDialogToTheNextStep) {
  const ReplyCase cases[] = {
      {"update offered, its error ignored",
       halcytest::ApiReply::json(R"({"app_url":"https://example.test/update","error":"Never shown"})"),
       "update", true},
      {"error text", halcytest::ApiReply::json(R"({"error":"Come back tomorrow"})"), "Come back tomorrow",
       true},
      {"server error page", halcytest::ApiReply::html("<html>busy</html>", 503), "Under maintenance", false},
      {"plain success", halcytest::ApiReply::json("{}"), "", true},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal is emptied for each case, since the upload counts below are meant for one
    // sign-in alone.
    server.clearJournal();
    server.script("POST", "/api/v1/users/sign_*", c.reply, 1);
    // The log has to be waiting before the sign-in starts, or an upload set off by the reply could
    // find nothing to send.
    queueUsageLog();
    BareWelcome* screen = runBare();
    int steps = 0;
    screen->startWithUser("kai", [&] { ++steps; });
    const std::string dialog = c.dialog;
    if (dialog.empty()) {
      ASSERT_TRUE(framesUntil([&] { return steps > 0; }));
      EXPECT_EQ(screen->dialogBox, nullptr);
      EXPECT_EQ(screen->errorDialogBox, nullptr);
    } else if (dialog == "update") {
      ASSERT_TRUE(framesUntil([&] { return screen->dialogBox != nullptr; }));
      EXPECT_EQ(messageOf(screen->dialogBox), "Update the app?");
      EXPECT_EQ(screen->errorDialogBox, nullptr) << "an error beside an update offer is never shown";
      const std::vector<PEButton*> buttons = buttonsOf(screen->dialogBox);
      ASSERT_EQ(buttons.size(), 2u);
      // Steps must still be 0 after frames in which the prompt stands unanswered.
      frames(5);
      EXPECT_EQ(steps, 0) << "the next step waits for the answer";
      tapOn(buttons[0], 1);
      ASSERT_TRUE(framesUntil([&] { return steps > 0; }));
      // The opener is a script that writes its line in its own time, so the file is polled.
      // Comparing the whole content asks for exactly one line.
      ASSERT_TRUE(framesUntil([&] { return openedUrls() == "https://example.test/update\n"; }))
          << openedUrls();
      // A second answer to the prompt goes nowhere.
      tapOn(buttons[1], 2);
      // Lets the second tap take effect; the count of 1 after the branches then shows that it ran
      // no further step.
      frames(3);
    } else {
      ASSERT_TRUE(framesUntil([&] { return screen->errorDialogBox != nullptr; }));
      EXPECT_EQ(messageOf(screen->errorDialogBox), dialog);
      ASSERT_NE(screen->errorDialogBox->titleLabel, nullptr);
      EXPECT_EQ(screen->errorDialogBox->titleLabel->getString(), "Error");
      const std::vector<PEButton*> buttons = buttonsOf(screen->errorDialogBox);
      ASSERT_EQ(buttons.size(), 1u);
      frames(5);
      EXPECT_EQ(steps, 0);
      tapOn(buttons[0], 1);
      ASSERT_TRUE(framesUntil([&] { return steps > 0; }));
      EXPECT_EQ(screen->errorDialogBox, nullptr);
    }
    EXPECT_EQ(steps, 1);
    if (c.uploads) {
      EXPECT_TRUE(framesUntil([&] { return requestsTo("/api/v1/logs/create") == 1; }))
          << "the usage log goes up";
    } else {
      // An absence cannot be waited for, so a fixed run of frames gives an unwanted upload time to
      // reach the server.
      frames(30);
      EXPECT_EQ(requestsTo("/api/v1/logs/create"), 0u);
    }
    // Each case signs in "kai" again, so the users are removed before the next one.
    AppDelegate::getInstance()->clearUsers();
  }
}

TEST_F(WelcomeSignInTest, ASkippedSignInStillRunsTheNextStepWithoutUploading) {
  queueUsageLog();
  // With cloud use off the sign-in is skipped although a server is there to answer it.
  Settings::getInstance()->setUseCloud(0);
  BareWelcome* screen = runBare();
  int steps = 0;
  screen->startWithUser("kai", [&] { ++steps; });
  ASSERT_TRUE(framesUntil([&] { return steps > 0; }));
  frames(30);
  EXPECT_EQ(steps, 1);
  // Counts requests to any path, so neither a sign-in nor an upload of the queued log can slip by.
  EXPECT_EQ(server.journalSize(), 0u) << "nothing is sent";
}

TEST_F(WelcomeSignInTest, TheScreenOutlivesItsReplacementUntilTheLateReplyWasHandedOver) {
  halcytest::ApiReply late = halcytest::ApiReply::json("{}");
  // The delay has to outlast the 20 frames below, or the checks for a held screen would run after
  // the answer.
  late.statusDelay = std::chrono::milliseconds(1500);
  server.script("POST", "/api/v1/users/sign_*", late, 1);
  BareWelcome* screen = runBare();
  int steps = 0;
  screen->startWithUser("kai", [&] { ++steps; });
  // The screen is left before the answer comes.
  director->replaceScene(engine::Scene::create());
  frames(20);
  EXPECT_EQ(BareWelcome::destroyed, 0) << "held for the pending answer";
  EXPECT_EQ(steps, 0);
  ASSERT_TRUE(framesUntil([&] { return steps > 0; }));
  // The screen may be released a little after the step has run, so a few frames pass before the
  // count is read.
  frames(3);
  EXPECT_EQ(BareWelcome::destroyed, 1) << "let go once the next step has run";
}

}  // namespace
}  // namespace welcometest
