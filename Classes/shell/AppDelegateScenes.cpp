// The application delegate's first scene and its scene switches.
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "shell/AgreementScene.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeStartScene.h"

bool AppDelegate::openSelector(const std::string& selectorName, bool /*quiet*/) {
  lastOpenedSelector_ = selectorName;
  ++openProjectSelectorCount_;
  engine::Scene* home = HomeScene::createScene();
  if (home == nullptr) return false;
  engine::Director::getInstance()->replaceScene(home);
  return true;
}

engine::Scene* AppDelegate::createFirstScene() {
  if (isAgreed()) return WelcomeStartScene::createScene();
  return AgreementScene::createScene("", {"tos", "privacy"});
}
