// The start-up on a fresh machine, the first scene, the moves between
// background and foreground, and the URLs the platform hands over.
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "platform/OpenedUrlQueue.h"
#include "ShellFixture.h"
#include "stage/PEInstance.h"
#include "support/FrameStepping.h"
#include "ui/PEBaseScene.h"

namespace shelltest {
namespace {

// Runs the real start-up through the LaunchedTest fixture and checks what it leaves in folders,
// stored defaults, the running scene and the queues. What a launch reads, such as the consent, the
// user name, the language and the factors, has to be stored before launch() is called. Work handed
// to the main thread runs while frames are stepped, so the tests step a fixed number of frames or
// poll a condition with a time limit. Sounds load on other threads and need the polling form.
bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The class of the screen the running scene shows.
bool runs(const char* className) {
  // The lookup gives null when the running scene is not one of the application's screens, and that
  // counts as no match.
  PEBaseScene* screen = PEBaseScene::getRunningBaseScene();
  return screen != nullptr && screen->getClassName() == className;
}

using LaunchTest = LaunchedTest;

TEST_F(LaunchTest, AFreshMachineGetsItsFoldersTablesEffectsAndTheConsentScene) {
  // Throws away the names recorded before this launch, so the seven counted below belong to it.
  PEAudio::takePreloadedEffects();
  ASSERT_FALSE(isFolder(platform::getApplicationSupportPath("users")));
  ASSERT_TRUE(launch());

  EXPECT_TRUE(isFolder(platform::getApplicationSupportPath("users")));
  EXPECT_TRUE(isFolder(platform::getApplicationSupportPath("userdata")));
  EXPECT_TRUE(isFolder(platform::getCachesPath("")));
  EXPECT_FALSE(PEUser::hasAnyUser()) << "the user without a name has no folder of its own";
  EXPECT_FALSE(PEProcessor::getBuiltinTable().empty());
  EXPECT_FALSE(PEInstance::getVariableGetters().empty());
  // The effects load on the main thread once the sound device, opened beside
  // the first frame's drawing, is open.
  std::vector<std::string> preloaded;
  // Taking the names also removes them from the record, so each poll adds just the new ones and
  // the order of loading is kept across polls.
  EXPECT_TRUE(halcytest::runFramesUntil(
      [&preloaded] {
        for (std::string& effect : PEAudio::takePreloadedEffects()) preloaded.push_back(std::move(effect));
        return preloaded.size() >= 7;
      },
      [this] { frames(1); }, std::chrono::seconds(20)));
  EXPECT_EQ(preloaded, (std::vector<std::string>{"se/connected.m4a", "se/broken.m4a", "se/cancel.m4a", "se/clone.m4a",
                                                 "se/execute.m4a", "se/put.m4a", "se/star.m4a"}));
  EXPECT_TRUE(runs("AgreementScene"));
  EXPECT_EQ(app->getCurrentUserName(), "");
  EXPECT_EQ(stored("username"), "");
  EXPECT_EQ(platform::DefaultsStore::standard().find("username"), nullptr)
      << "no name was stored, and the empty one reads the same: nothing to write";

  // The window of 1280 x 800 with one pixel per point: the full image set,
  // fonts scaled by the height the design area is enlarged by.
  EXPECT_FLOAT_EQ(view->getFrameSize().width, 1280.0f);
  // The window's ratio is 1280 / 800 = 1.6, narrower than the 800 x 431 base, so the width stays
  // 800 and the height grows to 800 / 1.6 = 500. The font factor is then 800 / 500 = 1.6, which is
  // large enough for the resource factor of 2.
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 800.0f);
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 500.0f);
  EXPECT_FLOAT_EQ(app->getFontScaleFactor(), 1.6f);
  EXPECT_FLOAT_EQ(app->getResourceScaleFactor(), 2.0f);
  EXPECT_EQ(engine::Application::getInstance(), app);
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 60);
}

TEST_F(LaunchTest, LeavingAStoredUserStoresTheEmptyName) {
  ASSERT_TRUE(launch());
  app->setCurrentUser("mika");
  EXPECT_EQ(stored("username"), "mika");
  app->setCurrentUser("");
  // A second store opened on the same path reads what reached the disk, not what the shared store
  // holds in memory.
  const platform::DefaultsStore file(platform::DefaultsStore::standard().path());
  // After a named user the key has to exist with an empty text. On a fresh machine it is absent,
  // although both read as an empty name.
  ASSERT_NE(file.find("username"), nullptr);
  EXPECT_EQ(std::get<std::string>(*file.find("username")), "");
}

TEST_F(LaunchTest, StoredConsentStartsOnTheTitleScreen) {
  app = AppDelegate::getInstance();
  // The first scene is chosen during the launch, so consent has to be stored before it.
  app->setAgreed(true);
  ASSERT_TRUE(launch());
  EXPECT_TRUE(runs("WelcomeStartScene"));
}

TEST_F(LaunchTest, TheStoredUserAndLanguageAndFactorsAreTakenUp) {
  platform::DefaultsStore& defaults = platform::DefaultsStore::standard();
  defaults.set("username", std::string("mika"));
  // The language is kept as the text of its enum number; "9" is read back as Japanese.
  defaults.set("lang", std::string("9"));
  defaults.set("fontScaleFactor", 0.5f);
  defaults.set("resourceScaleFactor", 1.5f);
  ASSERT_TRUE(launch());
  EXPECT_EQ(app->getCurrentUserName(), "mika");
  EXPECT_TRUE(isFolder(platform::getApplicationSupportPath("users/mika/userdata")));
  EXPECT_TRUE(PEUser::hasAnyUser());
  EXPECT_EQ(app->getLanguage(), engine::LanguageType::JAPANESE);
  // A font factor below 1 is raised to 1, so 0.5 gives 1. The resource factor is either 1 or 2,
  // and 1.5 falls to 1.
  EXPECT_FLOAT_EQ(app->getFontScaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(app->getResourceScaleFactor(), 1.0f);
}

TEST_F(LaunchTest, MinimisingAndRestoringStopAndRestartFramesSoundsAndThePlayPeriod) {
  ASSERT_TRUE(launch());
  PEUsageManager* ledger = app->getCurrentUser()->getUsageManager();
  ASSERT_NE(ledger, nullptr);
  // Opens the play period by hand; a begin time of 0 means that none is open.
  app->getCurrentUser()->onEnterForeground();
  ASSERT_NE(ledger->getBeginAt(), 0);
  const int effect = PEAudio::playEffect("se/put.m4a", true, 0.0f);
  ASSERT_GE(effect, 0);
  // The file decodes on the audio engine's workers, beside the effects the
  // start loads once the device is open.
  ASSERT_TRUE(halcytest::runFramesUntil(
      [effect] { return engine::AudioEngine::getState(effect) == engine::AudioInstanceState::Playing; },
      [this] { frames(1); }, std::chrono::seconds(20)));

  // The engine's own path: the window's iconify callback.
  auto* window = static_cast<engine::GLViewImpl*>(view);
  // GLFW passes 1 for minimised and 0 for restored. Calling the callback directly avoids depending
  // on a window manager to do either.
  window->onGLFWWindowIconifyCallback(window->getWindow(), 1);
  EXPECT_FALSE(director->isValid());
  EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioInstanceState::Paused);
  // Leaving the foreground closes the period, and the restore below has to open a new one.
  EXPECT_EQ(ledger->getBeginAt(), 0);

  window->onGLFWWindowIconifyCallback(window->getWindow(), 0);
  EXPECT_TRUE(director->isValid());
  EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioInstanceState::Playing);
  EXPECT_NE(ledger->getBeginAt(), 0);
  EXPECT_GE(app->getBrightness(), 0.0f);
}

TEST_F(LaunchTest, OpenedUrlsWaitInTheQueueInArrivalOrder) {
  // These two arrive before the application has started, so they must survive the launch and still
  // come out ahead of the third.
  platform::OpenedUrlQueue::sharedInstance().push({"halcy:///projects", "file:///tmp/a.halcyproj"});
  ASSERT_TRUE(launch());
  platform::OpenedUrlQueue::sharedInstance().push({"halcy:///works"});
  // The platform's queue is emptied into the application's own queue while frames run.
  frames(2);
  ASSERT_TRUE(app->hasPendingUrl());
  EXPECT_EQ(app->popPendingUrl(), "halcy:///projects");
  EXPECT_EQ(app->popPendingUrl(), "file:///tmp/a.halcyproj");
  EXPECT_EQ(app->popPendingUrl(), "halcy:///works");
  EXPECT_FALSE(app->hasPendingUrl());
  // Popping an empty queue is allowed and gives an empty text.
  EXPECT_EQ(app->popPendingUrl(), "");

  // An opened URL and a pushed one join the same queue, so they come out in the order of the two
  // calls.
  EXPECT_TRUE(app->applicationOpenURL("halcy:///featured"));
  app->pushPendingUrl("halcy:///favorites");
  EXPECT_EQ(app->popPendingUrl(), "halcy:///featured");
  EXPECT_EQ(app->popPendingUrl(), "halcy:///favorites");
}

TEST_F(LaunchTest, AParentalControlChangeIsHeardOnTheMainThreadAfterTheFrame) {
  ASSERT_TRUE(launch());
  int posted = 0;
  app->onParentalControlChanged();
  // Posted functions run in the order of posting, so once the counter moves, work posted by the
  // change before it has had its turn too.
  director->getScheduler()->performFunctionInEngineThread([&posted] { ++posted; });
  EXPECT_EQ(posted, 0);
  frames(1);
  EXPECT_EQ(posted, 1);
}

}  // namespace
}  // namespace shelltest
