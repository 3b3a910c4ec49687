// The samples tab.
#include "home/HomeSceneSample.h"

#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "home/HomeSelectorSample.h"
#include "home/HomeTab.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"

namespace {

// Shows the grid of sample lists to the right of the header, and replaces the scene both to go
// back to the home menu and to reload. The scene holds no state of its own, so reload needs
// nothing from the old one.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneSample::createScene(bool flag) { return makeScene<HomeSceneSample>(flag); }

bool HomeSceneSample::init(bool /*flag*/) {
  if (!HomeTabScene::init()) return false;
  const engine::Size size = contentLayer->getContentSize();
  initBackButton([] { engine::Director::getInstance()->replaceScene(HomeScene::createScene()); });
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, "home_icon_sample.png", tr("Put together"),
                 tr("See example programs to get ideas!"));
  const float headerWidth = tab->getContentSize().width;
  // The grid takes what the header leaves of the width, so the header must have its size before
  // this point.
  content = HomeSelectorSample::create(rootLayer, contentLayer,
                                       engine::Size(size.width - headerWidth, size.height));
  // A null grid fails init before it is positioned.
  if (content == nullptr) return false;
  content->setPositionX(headerWidth);
  return true;
}

void HomeSceneSample::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneSample::reload() { engine::Director::getInstance()->replaceScene(createScene(false)); }
