// The application delegate's first scene and its scene switches.
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "shell/AgreementScene.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeStartScene.h"

void AppDelegate::openProjectSelector(const std::string& selectorName, bool /*flag*/) {
  lastOpenedSelector_ = selectorName;
  ++openProjectSelectorCount_;
  if (engine::Scene* home = HomeScene::createScene()) engine::Director::getInstance()->replaceScene(home);
}

engine::Scene* AppDelegate::createFirstScene() {
  if (isAgreed()) return WelcomeStartScene::createScene();
  return AgreementScene::createScene("", {"tos", "privacy"});
}
