// The application delegate's start-up, its moves between background and
// foreground, and the taking of the URLs the platform received.
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/PostedWork.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/CaptureOverlay.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUser.h"
#include "platform/DefaultsStore.h"
#include "platform/OpenedUrlQueue.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PEInstance.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "utils/PELog.h"
#include "utils/PERandom.h"

namespace {

// The effects the editors play at once on the first touch.
constexpr const char* kPreloadedEffects[] = {"se/connected.m4a", "se/broken.m4a", "se/cancel.m4a", "se/clone.m4a",
                                             "se/execute.m4a",   "se/put.m4a",    "se/star.m4a"};

// The stored language: a text holding its decimal number; anything else is English.
engine::LanguageType storedLanguage(const std::string& text) {
  int number = 0;
  size_t digits = 0;
  while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9') {
    number = number * 10 + (text[digits] - '0');
    ++digits;
  }
  return static_cast<engine::LanguageType>(number);
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
  seedRandom();
  if (!platform::initPlatform()) return false;
  engine::Director* director = engine::Director::getInstance();
  // Programs may run from the first screen on (the samples of the home menu).
  PEProcessor::initInternalFunctions();
  PEInstance::initVariableAccessors();

  usersFolder_ = platform::getApplicationSupportPath("users");
  platform::createDirectories(usersFolder_);
  sharedUserDataFolder_ = platform::getApplicationSupportPath("userdata");
  platform::createDirectories(sharedUserDataFolder_);

  platform::getBrightness([this](float value) { brightness_ = value; });

  platform::DefaultsStore& defaults = platform::DefaultsStore::standard();
  std::string language;
  defaults.read("lang", language);
  setLanguage(language.empty() ? engine::Application::getCurrentLanguage() : storedLanguage(language));

  std::string userName;
  defaults.read("username", userName);
  setCurrentUser(userName);

  if (director->getOpenGLView() == nullptr) {
    const engine::Rect frame(0.0f, 0.0f, 1280.0f, 800.0f);
    // Opening the window takes the longest part of the start: the first
    // screen's sprite sheet is decoded meanwhile, for the factor the window
    // will most likely give (a backing factor of 1).
    PEBaseScene::preloadSpriteSheet(expectedResourceScaleFactor(frame.size));
    engine::GLViewImpl* view = engine::GLViewImpl::createWithRect(tr("Halcy"), frame, 1.0f, true);
    if (view == nullptr) return false;
    director->setOpenGLView(view);
  }
  applyScaleFactors(0.0f, 0.0f);
  director->setAnimationInterval(1.0f / 60);

  engine::Scene* first = createFirstScene();
  // The sound device opens on a thread of its own beside the first frame's
  // drawing: opened beside the window, its loading of libraries held up the
  // window's own. A sound asked for meanwhile waits for it; the effects the
  // editors play at once are loaded on the main thread once it is open.
  PEAudio::openInBackground([posted = director->getScheduler()->getPostedWork()](bool) {
    posted->post([] {
      for (const char* effect : kPreloadedEffects) PEAudio::preloadEffect(effect, [](bool) {});
    });
  });

  // Opened URLs and the platform's messages are taken once a frame, after the
  // scenes' updates.
  director->getEventDispatcher()->addCustomEventListener("director_after_update",
                                                         [this](engine::EventCustom*) { drainPlatformQueues(); });
  director->runWithScene(first);
  // The capture window and the hint player are drawn above every scene.
  director->setNotificationNode(engine::CaptureOverlay::create());
  return true;
}

void AppDelegate::drainPlatformQueues() {
  for (const std::string& url : platform::OpenedUrlQueue::sharedInstance().takeAll()) applicationOpenURL(url);
  platform::processNativeMessages();
}

void AppDelegate::applicationDidEnterBackground() {
  PELog("applicationDidEnterBackground");
  engine::Director::getInstance()->stopAnimation();
  PEAudio::pauseAll();
  getUser(currentUserName_)->onEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
  PELog("applicationWillEnterForeground");
  platform::getBrightness([this](float value) { brightness_ = value; });
  engine::Director::getInstance()->startAnimation();
  PEAudio::resumeAll();
  getUser(currentUserName_)->onEnterForeground();
}
