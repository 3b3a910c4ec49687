// The school subjects tab.
#include "home/HomeSceneSchool.h"

#include "engine/base/Director.h"
#include "home/HomeSceneSample.h"
#include "home/HomeSelectorSchool.h"
#include "home/HomeTab.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"

namespace {

// Shows the grid of school-subject lists to the right of the header. It differs from the samples
// tab in its way back, which leads to that tab and not to the home menu. Reload replaces the scene
// with a new one, as no state has to be carried over.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneSchool::createScene(bool flag) { return makeScene<HomeSceneSchool>(flag); }

bool HomeSceneSchool::init(bool /*flag*/) {
  if (!HomeTabScene::init()) return false;
  const engine::Size size = contentLayer->getContentSize();
  initBackButton([] { engine::Director::getInstance()->replaceScene(HomeSceneSample::createScene(false)); });
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, "sample_icon_school.png", tr("School"),
                 tr("Let's use programming in the shcool subjects!"));
  const float headerWidth = tab->getContentSize().width;
  // The grid's width is the content's width less the header's, and the same header width is its x
  // position, so the two do not overlap.
  content = HomeSelectorSchool::create(rootLayer, contentLayer,
                                       engine::Size(size.width - headerWidth, size.height));
  // Without a grid init fails before content is used.
  if (content == nullptr) return false;
  content->setPositionX(headerWidth);
  return true;
}

void HomeSceneSchool::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneSchool::reload() { engine::Director::getInstance()->replaceScene(createScene(false)); }
