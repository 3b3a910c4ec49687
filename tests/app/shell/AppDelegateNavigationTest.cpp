// Switching scenes from outside the running screen and the queue of opened
// URLs and dropped files: when a switch is refused and what it changes when
// not, the "file" URLs of dropped paths, one hand-over per arrival, and the
// welcome screens' answer to a URL that has to wait.
#include <functional>
#include <string>
#include <vector>

#include "TabStandIn.h"
#include "WelcomeFixture.h"
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "settings/TimeOverScene.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "shell/WelcomeNewPlayerScene.h"
#include "shell/WelcomeStartScene.h"
#include "support/DailyLimitFixtures.h"

namespace welcometest {
namespace {

using shelltest::TabStandIn;

// The queue, emptied oldest first.
std::vector<std::string> takeQueue() {
  // Popping empties the queue, so a second call gives an empty list. The tests use this both to
  // check the content and to clean up.
  std::vector<std::string> urls;
  while (AppDelegate::getInstance()->hasPendingUrl()) urls.push_back(AppDelegate::getInstance()->popPendingUrl());
  return urls;
}

// Counts the direct children named "speech". A missing node gives -1, so it fails a check for 0 as
// well as one for 1.
int balloons(engine::Node* node) {
  int count = 0;
  if (node == nullptr) return -1;
  for (engine::Node* child : node->getChildren()) count += child->getName() == "speech" ? 1 : 0;
  return count;
}

class AppDelegateNavigationTest : public WelcomeTest {
 protected:
  // The application object outlives a single test, so URLs left in its queue would show up in the
  // next one.
  void TearDown() override {
    takeQueue();
    WelcomeTest::TearDown();
  }
  AppDelegate* app() { return AppDelegate::getInstance(); }
  TabStandIn* runStandIn() {
    TabStandIn* made = nullptr;
    run(TabStandIn::createScene(&made));
    return made;
  }
  // Paths dropped on the window, through the window system's callback.
  void drop(const std::vector<const char*>& paths) {
    // The callback takes an array of pointers it could write to, which the const parameter cannot
    // supply, so a copy is handed over.
    std::vector<const char*> list = paths;
    view->onGLFWWindowDropCallback(view->getWindow(), static_cast<int>(list.size()), list.data());
  }
};

TEST_F(AppDelegateNavigationTest, RefusedSwitchesChangeNothing) {
  struct Case {
    const char* name;
    bool users;
    std::function<void()> setUp;
  };
  // The case without a user has to come first: the later ones create Kai, whose folder then stays
  // for the rest of the loop.
  const std::vector<Case> cases = {
      {"no user folder yet", false, [this] { runStandIn(); }},
      {"no running screen of ours", true, [this] { run(engine::Scene::create()); }},
      {"the title screen", true, [this] { run(WelcomeStartScene::createScene()); }},
      {"the player list", true,
       [this] { run(WelcomeExistingPlayerScene::createScene()); }},
      {"the nickname screen", true,
       [this] { run(WelcomeNewPlayerScene::createScene()); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    if (each.users) makeUser("Kai");
    each.setUp();
    engine::Scene* running = director->getRunningScene();
    const size_t count = director->getSceneCount();
    TabStandIn* target = nullptr;
    engine::Scene* offered = TabStandIn::createScene(&target);
    // Keeps the scene alive past the frames. The count is 2 here, one of them to be released by
    // the pool; after the frames it must be 1, and a higher count would mean that something still
    // holds the refused scene.
    offered->retain();
    EXPECT_FALSE(app()->switchScene(offered));
    frames(3);
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_EQ(director->getSceneCount(), count);
    EXPECT_EQ(offered->getReferenceCount(), 1u) << "the offered scene is not kept";
    offered->release();
  }
}

TEST_F(AppDelegateNavigationTest, TheTimeOverScreenRefusesTooAndKeepsTheChildStopped) {
  makeUser("Kai");
  halcytest::PlayedDay day(0, 60, 120);
  runStandIn();
  frames(3);
  ASSERT_EQ(runningScreen(), "TimeOverScene");
  EXPECT_FALSE(app()->switchScene(TabStandIn::createScene()));
  frames(3);
  EXPECT_EQ(runningScreen(), "TimeOverScene");
  EXPECT_EQ(director->getSceneCount(), 2u);
}

TEST_F(AppDelegateNavigationTest, AnAcceptedSwitchPopsToTheRootAndReplacesIt) {
  makeUser("Kai");
  runStandIn();
  TabStandIn* pushed = nullptr;
  // With a second scene on the stack, replacing just the top one would leave two; the switch has
  // to end with one.
  director->pushScene(TabStandIn::createScene(&pushed));
  frames(2);
  ASSERT_EQ(director->getSceneCount(), 2u);
  TabStandIn* target = nullptr;
  EXPECT_TRUE(app()->switchScene(TabStandIn::createScene(&target)));
  frames(3);
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene(), target);
}

TEST_F(AppDelegateNavigationTest, ThreeDroppedFilesQueueThreeFileUrlsInDropOrderAndHandOverOnce) {
  TabStandIn* screen = runStandIn();
  // One path of each kind: absolute with slashes, a drive letter with backslashes, and a bare
  // name.
  drop({"/home/kai/Rocket.halcyproj", "C:\\Users\\kai\\Cat.halcyproj", "Dog.halcyproj"});
  EXPECT_EQ(screen->urlNotices, 0) << "the hand-over waits for the frame to end";
  frames(5);
  // No user folder yet: the hand-over is refused and the screen hears it once.
  EXPECT_EQ(screen->urlNotices, 1);
  EXPECT_EQ(takeQueue(), (std::vector<std::string>{"file:///home/kai/Rocket.halcyproj",
                                                   "file:///C:/Users/kai/Cat.halcyproj", "file:///Dog.halcyproj"}));
}

TEST_F(AppDelegateNavigationTest, DroppedPathsBecomeFileUrls) {
  struct Case {
    const char* path;
    const char* url;
  };
  const Case cases[] = {
      {"C:\\a\\b", "file:///C:/a/b"},
      {"/a/b", "file:///a/b"},
      {"/home/kai/My Works/space.halcyproj", "file:///home/kai/My%20Works/space.halcyproj"},
      {"relative\\mixed/path.halcyproj", "file:///relative/mixed/path.halcyproj"},
      // Whatever a file name holds stays part of the name, as it does for a
      // file named on the command line.
      {"/tmp/#1?.halcyproj", "file:///tmp/%231%3F.halcyproj"},
      {"/tmp/100%25 done.halcyproj", "file:///tmp/100%2525%20done.halcyproj"},
      {"/tmp/さく.halcyproj", "file:///tmp/%E3%81%95%E3%81%8F.halcyproj"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.path);
    const char* paths[] = {each.path};
    // The URLs are queued during the call, so no frame is needed before reading them.
    app()->applicationDidReceiveDropFiles(1, paths);
    EXPECT_EQ(takeQueue(), std::vector<std::string>{each.url});
  }
}

TEST_F(AppDelegateNavigationTest, AnEmptyDropQueuesNothingAndHandsNothingOver) {
  TabStandIn* screen = runStandIn();
  // With a count of 0 the null array must not be read. The drop below takes the window's callback
  // to the same result.
  app()->applicationDidReceiveDropFiles(0, nullptr);
  drop({});
  frames(3);
  EXPECT_FALSE(app()->hasPendingUrl());
  EXPECT_EQ(screen->urlNotices, 0);
}

TEST_F(AppDelegateNavigationTest, DroppedFilesWithAUserBringUpTheHomeMenuAndWaitForIt) {
  makeUser("Kai");
  // Kai's folder lets the switch through, unlike in the test without a user, and being the current
  // user lets the home menu open for Kai.
  app()->setCurrentUser("Kai");
  TabStandIn* screen = runStandIn();
  drop({"/tmp/one.halcyproj", "/tmp/two.halcyproj", "/tmp/three.halcyproj"});
  frames(5);
  EXPECT_EQ(runningScreen(), "HomeScene");
  EXPECT_EQ(director->getSceneCount(), 1u);
  (void)screen;
  // The home menu has begun importing the oldest; the others wait for their turn.
  EXPECT_EQ(takeQueue(), (std::vector<std::string>{"file:///tmp/two.halcyproj", "file:///tmp/three.halcyproj"}));
}

TEST_F(AppDelegateNavigationTest, TwoUrlsInOneFrameHandOverTwice) {
  // Refused: the screen hears both.
  TabStandIn* screen = runStandIn();
  EXPECT_TRUE(app()->applicationOpenURL("halcy:///projects"));
  EXPECT_TRUE(app()->applicationOpenURL("halcy:///works"));
  // A single frame has to deliver both notices; the frames after it must not add a third.
  frame();
  EXPECT_EQ(screen->urlNotices, 2);
  frames(3);
  EXPECT_EQ(screen->urlNotices, 2);
  // A refused hand-over leaves the URLs in the queue and in order.
  EXPECT_EQ(takeQueue(), (std::vector<std::string>{"halcy:///projects", "halcy:///works"}));

  // Accepted: the second home menu takes the first one's place before it
  // shows; the one menu that shows takes the oldest URL, the other waits.
  makeUser("Kai");
  app()->setCurrentUser("Kai");
  runStandIn();
  app()->applicationOpenURL("halcy:///projects");
  app()->applicationOpenURL("halcy:///works");
  frames(4);
  // The screen that shows belongs to the older URL, so the order of arrival decides and not the
  // menu created last.
  EXPECT_EQ(runningScreen(), "HomeSceneMine");
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_EQ(takeQueue(), (std::vector<std::string>{"halcy:///works"}));
}

TEST_F(AppDelegateNavigationTest, PushedUrlsWaitWithoutAHandOver) {
  TabStandIn* screen = runStandIn();
  app()->pushPendingUrl("halcy:///projects");
  frames(3);
  EXPECT_EQ(screen->urlNotices, 0);
  EXPECT_EQ(takeQueue(), std::vector<std::string>{"halcy:///projects"});
  EXPECT_EQ(app()->popPendingUrl(), "");
}

// The welcome screens keep the URL queued and tell the child to choose a
// user, in both languages, as a 1280 × 800 window shows it.
class WaitingUrlTest : public WelcomeWideTest {
 protected:
  void SetUp() override {
    WelcomeWideTest::SetUp();
    // A fatal failure in the base class returns from the base SetUp alone, so it has to be asked
    // for here before users are made.
    if (HasFatalFailure()) return;
    makeUser("Kai");
    makeUser("Mika");
  }
  void TearDown() override {
    takeQueue();
    // The language is held by the shared application object and has to go back to English for the
    // tests that follow.
    speak(false);
    WelcomeWideTest::TearDown();
  }
  static void speak(bool japanese) {
    AppDelegate::getInstance()->setLanguage(japanese ? engine::LanguageType::JAPANESE
                                                     : engine::LanguageType::ENGLISH);
  }
  static std::string code(bool japanese) { return japanese ? "ja" : "en"; }
};

TEST_F(WaitingUrlTest, OnTheTitleScreenTheGreenMascotAsksForAUser) {
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(code(japanese));
    speak(japanese);
    auto* title = dynamic_cast<WelcomeStartScene*>(run(WelcomeStartScene::createScene()));
    ASSERT_NE(title, nullptr);
    AppDelegate::getInstance()->applicationOpenURL("halcy:///projects");
    // Gives the hand-over and the balloon enough frames to appear before they are counted and
    // photographed.
    frames(20);
    EXPECT_EQ(runningScreen(), "WelcomeStartScene");
    engine::Layer* content = title->getContentLayer();
    EXPECT_EQ(balloons(content->getChildByTag(WelcomeStartScene::kGreenMascotTag)), 1);
    // The list leaves out 3, since the green mascot is checked by its own tag above. A zero also
    // shows that the mascot exists, because a missing one counts as -1.
    for (int i : {0, 1, 2, 4, 5, 6}) {
      EXPECT_EQ(balloons(content->getChildByTag(WelcomeStartScene::kMascotTag + i)), 0) << i;
    }
    screenshot("url_waits_title_" + code(japanese));
    // The URL is still waiting after the balloon has shown. Taking it also clears the queue for
    // the second language.
    EXPECT_EQ(takeQueue(), std::vector<std::string>{"halcy:///projects"});
  }
}

TEST_F(WaitingUrlTest, OnThePlayerListTheLogoAsksForAUser) {
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(code(japanese));
    speak(japanese);
    auto* list = dynamic_cast<WelcomeExistingPlayerScene*>(run(WelcomeExistingPlayerScene::createScene()));
    ASSERT_NE(list, nullptr);
    // This screen gets a dropped file where the title screen got an opened URL, so both ways in
    // are seen to wait.
    const char* paths[] = {"/home/kai/Rocket.halcyproj"};
    AppDelegate::getInstance()->applicationDidReceiveDropFiles(1, paths);
    frames(20);
    EXPECT_EQ(runningScreen(), "WelcomeExistingPlayerScene");
    EXPECT_EQ(balloons(list->getContentLayer()->getChildByTag(WelcomeExistingPlayerScene::kLogoTag)), 1);
    screenshot("url_waits_players_" + code(japanese));
    EXPECT_EQ(takeQueue(), std::vector<std::string>{"file:///home/kai/Rocket.halcyproj"});
  }
}

}  // namespace
}  // namespace welcometest
