// The quests tab.
#include "home/HomeSceneQuest.h"

#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "home/HomeSelectorQuest.h"
#include "home/HomeTab.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"

namespace {

// Puts a grid of one quest type to the right of the header, with a way back to the home menu. The
// type given to createScene is kept in the scene, because reload builds a new scene instead of
// refreshing the grid in place.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneQuest::createScene(PEProjectSelectorType type, const std::string& name) {
  return makeScene<HomeSceneQuest>(type, name);
}

bool HomeSceneQuest::init(PEProjectSelectorType type, const std::string& name) {
  if (!HomeTabScene::init()) return false;
  selectorType = type;
  initBackButton([] { engine::Director::getInstance()->replaceScene(HomeScene::createScene()); });
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, "home_icon_quest.png", tr("Puzzle"), tr("Solve a puzzle in the program!"));
  const engine::Size size = contentLayer->getContentSize();
  const float headerWidth = tab->getContentSize().width;
  content = HomeSelectorQuest::create(rootLayer, contentLayer,
                                      engine::Size(size.width - headerWidth, size.height), type, name);
  // Failing here keeps setPositionX from being called on a null grid.
  if (content == nullptr) return false;
  content->setPositionX(headerWidth);
  return true;
}

void HomeSceneQuest::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneQuest::reload() {
  // The type has to be passed on, or the new scene could show another kind of quests; the name is
  // dropped.
  engine::Director::getInstance()->replaceScene(createScene(selectorType, ""));
}
