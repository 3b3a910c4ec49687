// Opening the home scene that belongs to a selector name.
#include <map>

#include "home/HomeScene.h"
#include "home/HomeSceneAssignment.h"
#include "home/HomeSceneMine.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

// The tab scene of a selector; the home menu for the lists whose tab scenes
// are not there yet and for a type the catalogue should not hold.
engine::Scene* sceneForSelector(const SelectorInfo& selector, bool quiet) {
  switch (selector.type) {
    case MINE:
      if (selector.name == kSelectorAssignments) return HomeSceneAssignment::createScene();
      return HomeSceneMine::createScene(quiet);
    default:
      return HomeScene::createScene();
  }
}

}  // namespace

bool AppDelegate::openSelector(const std::string& selectorName, bool quiet) {
  lastOpenedSelector_ = selectorName;
  ++openProjectSelectorCount_;
  const std::map<std::string, SelectorInfo> selectors = Settings::getInstance()->getSelectorMap();
  const auto found = selectors.find(selectorName);
  engine::Scene* scene =
      found != selectors.end() ? sceneForSelector(found->second, quiet) : HomeScene::createScene();
  if (scene == nullptr) return false;
  // Held across the switch, so that a refused scene is dropped here.
  scene->retain();
  const bool switched = switchScene(scene);
  scene->release();
  return switched;
}
