#include "shell/WelcomeScene.h"

#include <memory>
#include <thread>

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PostedWork.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeStartScene.h"
#include "translation/Tr.h"
#include "ui/PELabel.h"
#include "utils/PEWorkerCount.h"

namespace {

constexpr int kVersionFontSize = 18;
const engine::Color3B kVersionColor(128, 218, 195);
// The version label's lower left corner, from the root layer's.
constexpr float kVersionLeft = 12;
constexpr float kVersionBottom = 8;
// How often a signed-in user's usage log goes up, in seconds.
constexpr float kUsageLogInterval = 60;

}  // namespace

WelcomeScene::~WelcomeScene() = default;

bool WelcomeScene::init() { return PEBaseScene::init(Settings::getDesignSize()); }

void WelcomeScene::reload() {
  engine::Director::getInstance()->replaceScene(WelcomeStartScene::createScene());
}

void WelcomeScene::relayout() {
  PEBaseScene::relayout();
  if (versionLabel != nullptr) placeVersionLabel();
}

bool WelcomeScene::hasStoredScaleFactor() {
  return AppDelegate::getFontScaleFactorSetting() > 0 || AppDelegate::getResourceScaleFactorSetting() > 0;
}

bool WelcomeScene::addVersionLabel() {
  versionLabel = PELabel::create(platform::getAppVersion() + ".", kVersionFontSize, engine::Size::ZERO, 0, 0);
  versionLabel->setColor(kVersionColor);
  getRootLayer()->addChild(versionLabel);
  placeVersionLabel();
  return true;
}

void WelcomeScene::placeVersionLabel() {
  const engine::Size size = PELabel::measure(versionLabel);
  versionLabel->setPosition(size.width * 0.5f + kVersionLeft, size.height * 0.5f + kVersionBottom);
  placeButton(versionLabel);
}

void WelcomeScene::startWithUser(const std::string& name, const std::function<void()>& action) {
  nextAction = action;
  Settings::getInstance()->loadContents();
  AppDelegate* app = AppDelegate::getInstance();
  app->setCurrentUser(name);
  // The answer may come after the screen was left (the loading dialog covers
  // it meanwhile); it must still find the screen, so each sign-in holds it
  // until its hand-over has run.
  retain();
  ++pendingSignIns_;
  // Counted as a worker: it reaches the user the application frees at its end.
  std::shared_ptr<engine::PostedWork> mainThread = engine::Director::getInstance()->getScheduler()->getPostedWork();
  std::thread([this, app, name, mainThread, ticket = PEWorkerCount::enter()] {
    PEUser* user = app->getUser(name);
    if (PEProjectManager* manager = user->getProjectManager()) manager->ensureMine();
    // Signing in starts the usage clock's timer, joins the movie listeners and
    // may answer at once with a dialog: the main thread's work, whose timers
    // must not change under the frame that walks them. Refused once the frames
    // have ended, the screen's hold goes with the process, as that of an
    // answer that comes too late does.
    mainThread->post([this, user] {
      user->signIn(
          [this](bool ok, const std::string& appUrl, const std::string& error) { onChange(ok, appUrl, error); },
          false);
    });
    platform::onBackgroundThreadEnd();
  }).detach();
}

void WelcomeScene::onChange(bool ok, const std::string& appUrl, const std::string& error) {
  if (!appUrl.empty()) {
    onUpdate(ok, appUrl);
    return;
  }
  if (!error.empty()) {
    endDialog();
    const bool shown = beginErrorDialog(tr("Error"), error,
                                        [this, ok](int) {
                                          endErrorDialog();
                                          onChange(ok, "", "");
                                        },
                                        {"OK"});
    // With nowhere to show the message the child still goes on.
    if (!shown) onChange(ok, "", "");
    return;
  }
  if (ok) {
    if (PEKpiManager* log = AppDelegate::getInstance()->getKpiManager())
      log->startWithInterval(kUsageLogInterval);
  }
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] { runNextAction(); });
}

void WelcomeScene::onUpdate(bool ok, const std::string& appUrl) {
  endDialog();
  // The prompt stays until the next screen replaces it; only its first
  // answer goes on, or the next step would be handed over twice.
  auto answered = std::make_shared<bool>(false);
  const bool shown = beginDialog(300, "", 16, tr("Update the app?"), 14, 0,
                                 [this, ok, appUrl, answered](int index) {
                                   if (*answered) return;
                                   *answered = true;
                                   if (index == 0) platform::openUrl(appUrl);
                                   onChange(ok, "", "");
                                 },
                                 {tr("Yes"), tr("No")});
  if (!shown) onChange(ok, "", "");
}

void WelcomeScene::runNextAction() {
  std::function<void()> action = std::move(nextAction);
  nextAction = nullptr;
  if (action) action();
  if (pendingSignIns_ > 0) {
    --pendingSignIns_;
    // May be the last reference: nothing of the screen is touched after it.
    release();
  }
}
