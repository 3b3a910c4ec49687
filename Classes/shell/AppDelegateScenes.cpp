// The application delegate's scene switches.
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "shell/AppDelegate.h"

void AppDelegate::openProjectSelector(const std::string& selectorName, bool /*flag*/) {
  lastOpenedSelector_ = selectorName;
  ++openProjectSelectorCount_;
  if (engine::Scene* home = HomeScene::createScene()) engine::Director::getInstance()->replaceScene(home);
}
