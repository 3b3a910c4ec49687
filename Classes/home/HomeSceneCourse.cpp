// The courses tab.
#include "home/HomeSceneCourse.h"

#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "home/HomeSelectorCourse.h"
#include "home/HomeTab.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"

namespace {

// Builds the courses tab: a header with a mascot and title, and the course grid filling the width
// that is left. Going back and reloading both replace the whole scene, so nothing on the tab is
// updated in place.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneCourse::createScene() { return makeScene<HomeSceneCourse>(); }

bool HomeSceneCourse::init() {
  if (!HomeTabScene::init()) return false;
  initBackButton([] { engine::Director::getInstance()->replaceScene(HomeScene::createScene()); });
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, "home_icon_course.png", tr("Rewards"), tr("Collect rewards by learning skills!"));
  const engine::Size size = contentLayer->getContentSize();
  // The grid gets the layer's width less the header's and is moved right by the same amount: with
  // 480 and 120 it is 360 wide and starts at 120.
  const float headerWidth = tab->getContentSize().width;
  content = HomeSelectorCourse::create(rootLayer, contentLayer,
                                       engine::Size(size.width - headerWidth, size.height));
  if (content == nullptr) return false;
  content->setPositionX(headerWidth);
  return true;
}

void HomeSceneCourse::update(float delta) {
  // The time limit is checked on each update, after the base class has done its own.
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneCourse::reload() { engine::Director::getInstance()->replaceScene(createScene()); }
