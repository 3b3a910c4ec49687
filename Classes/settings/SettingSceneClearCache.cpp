// The "Clear cache" row: the caches are cleared on a worker behind a loading
// dialog that stands at least a second, so a quick clearing does not flash.
// The fifth tap while signed in offers the device-information reset instead.
#include <chrono>
#include <system_error>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/SettingScene.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr int kDeviceResetTap = 5;
constexpr int64_t kShortestClearingMillis = 1000;

void clearCaches() {
  if (SettingScene::cacheClearer) {
    SettingScene::cacheClearer();
  } else {
    AppDelegate::getInstance()->clearAllCaches();
  }
}

int64_t nowMillis() {
  return SettingScene::clockMillis ? SettingScene::clockMillis() : getCurrentTimeMillis();
}

void sleepFor(int64_t millis) {
  if (SettingScene::sleepMillis) {
    SettingScene::sleepMillis(millis);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
  }
}

bool startWorker(std::function<void()> work) {
  if (SettingScene::workerStarter) return SettingScene::workerStarter(std::move(work));
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

void SettingScene::onMenuTappedClearCache() {
  ++clearCacheTapCount;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (clearCacheTapCount == kDeviceResetTap && user != nullptr && user->isSignedIn()) {
    onMenuTappedClearCacheDeviceId();
    return;
  }
  setGridVisible(false);
  beginLoadingDialog(tr("Clearing cache"));
  if (!startClearing()) {
    // Without a worker nothing was cleared: the screen must not stay behind
    // the dialog.
    endLoadingDialog();
    setGridVisible(true);
  }
}

bool SettingScene::startClearing() {
  // The worker's hand-back reaches the scene even if the user left meanwhile.
  retain();
  const bool started = startWorker([this] {
    const int64_t start = nowMillis();
    clearCaches();
    const int64_t took = nowMillis() - start;
    if (took < kShortestClearingMillis) sleepFor(kShortestClearingMillis - took);
    platform::onBackgroundThreadEnd();
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
      onClearingDone();
      release();
    });
  });
  if (!started) release();
  return started;
}

void SettingScene::onClearingDone() {
  endLoadingDialog();
  setGridVisible(true);
}

void SettingScene::onMenuTappedClearCacheDeviceId() {
  beginDialog(500, tr("Clear Cache"), 24, tr("Are you sure you want to clear cache of device information?"),
              20, 0,
              [this](int index) {
                endDialog();
                if (index != 0) return;
                PEUser* user = AppDelegate::getInstance()->getCurrentUser();
                if (user == nullptr) return;
                setGridVisible(false);
                beginLoadingDialog(tr("Clearing cache"));
                const std::string deviceId = AppDelegate::getInstance()->getDeviceId(true);
                signInAgain(user, deviceId, false, [this](bool, const std::string&) {
                  endLoadingDialog();
                  setGridVisible(true);
                });
              },
              {tr("Yes"), tr("No")});
}
