// The application delegate's answer to a resized window.
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "ui/PEBaseScene.h"
#include "ui/PEDialogBox.h"

engine::Size AppDelegate::designResolutionFor(float width, float height) {
  const engine::Size design = Settings::getDesignSize();
  if (width <= 0 || height <= 0) return design;
  const float aspect = width / height;
  if (design.width / design.height > aspect) return {design.width, design.width / aspect};
  return {design.height * aspect, design.height};
}

void AppDelegate::onWindowResized(float width, float height) {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (view == nullptr) return;
  if (!view->getFrameSize().equals(engine::Size(width, height))) view->setFrameSize(width, height);
  const engine::Size design = designResolutionFor(width, height);
  view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
  engine::Director::getInstance()->setViewport();
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->relayout();
  PEDialogBox::resizeAll(view->getDesignResolutionSize());
}

void AppDelegate::onParentalControlChanged() {
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->onParentalControlChanged();
}
