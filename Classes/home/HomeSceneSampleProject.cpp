// The project list of one sample or school-subject list.
#include "home/HomeSceneSampleProject.h"

#include "engine/base/Director.h"
#include "home/HomeProjectSelectorSample.h"
#include "home/HomeSceneSample.h"
#include "home/HomeSceneSchool.h"
#include "home/HomeSelectorCard.h"
#include "home/HomeTab.h"
#include "settings/SelectorInfo.h"
#include "shell/AppDelegate.h"

namespace {

const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneSampleProject::createScene(const std::vector<std::string>& selectorNames, bool quiet) {
  return makeScene<HomeSceneSampleProject>(selectorNames, quiet);
}

bool HomeSceneSampleProject::init(const std::vector<std::string>& names, bool quiet) {
  if (!HomeTabScene::init() || names.empty()) return false;
  const engine::Size size = contentLayer->getContentSize();
  selectorNames = names;
  const SelectorInfo info = HomeSelectorCard::selectorInfo(names.front());
  // Special content comes without the mascot.
  if (info.type != COLLABORATION) tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, "sample_icon_" + info.color + ".png", info.title, info.description);

  const float headerWidth = tab->getContentSize().width;
  HomeProjectSelector* list = HomeProjectSelectorSample::create(
      rootLayer, contentLayer, engine::Size(size.width - headerWidth, size.height), selectorNames);
  if (list == nullptr) return false;
  list->setPositionX(headerWidth);
  list->reload(quiet);
  initBackButton([list, school = info.type == SCHOOL] {
    list->cancelPending();
    list->saveScrollOffset();
    engine::Director::getInstance()->replaceScene(school ? HomeSceneSchool::createScene(false)
                                                         : HomeSceneSample::createScene(false));
  });
  selector = list;
  content = list;
  return true;
}

void HomeSceneSampleProject::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneSampleProject::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene(selectorNames, false));
}
