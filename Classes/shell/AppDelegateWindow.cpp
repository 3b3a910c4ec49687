// The application delegate's answer to a resized window and to new
// parental-control values.
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "ui/PEBaseScene.h"
#include "ui/PEDialogBox.h"
#include "utils/PELog.h"

void AppDelegate::onWindowResized(float width, float height) {
  engine::Director* director = engine::Director::existingInstance();
  engine::GLView* view = director != nullptr ? director->getOpenGLView() : nullptr;
  if (view == nullptr) return;
  if (!view->getFrameSize().equals(engine::Size(width, height))) view->setFrameSize(width, height);
  applyScaleFactors(width, height);
  director->setViewport();
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->relayout();
  PEDialogBox::resizeAll(view->getDesignResolutionSize());
  // The lists change shape, so the remembered scroll positions no longer fit.
  std::lock_guard<std::mutex> lock(usersMutex_);
  for (auto& entry : users_) entry.second->clearScrollOffsets();
}

void AppDelegate::onParentalControlChanged() {
  PELog("onParentalControlChanged");
  // Replies arrive on the network's threads; the screen hears it on the main
  // thread, after the current frame.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {
    if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->onParentalControlChanged();
  });
}
