// Opening the home scene that belongs to a selector name.
#include "home/HomeScene.h"
#include "home/HomeSceneAssignment.h"
#include "home/HomeSceneCourseProject.h"
#include "home/HomeSceneMine.h"
#include "home/HomeSceneQuestProject.h"
#include "home/HomeSceneSampleProject.h"
#include "home/HomeSceneShared.h"
#include "home/HomeSceneSharedProject.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

// The tab scene of a selector; the home menu for a type the catalogue should
// not hold.
engine::Scene* sceneForSelector(const SelectorInfo& selector, bool quiet) {
  switch (selector.type) {
    case MINE:
      if (selector.name == kSelectorAssignments) return HomeSceneAssignment::createScene();
      return HomeSceneMine::createScene(quiet);
    case COURSE:
      return HomeSceneCourseProject::createScene({selector.name}, quiet);
    case SAMPLE:
    case SCHOOL:
    case COLLABORATION:
      return HomeSceneSampleProject::createScene({selector.name}, quiet);
    case QUEST:
    case QUEST_BASIC:
    case QUEST_ADVANCED:
      return HomeSceneQuestProject::createScene({selector.name}, quiet);
    case SHARED:
      if (selector.name == kSelectorWorks) return HomeSceneShared::createScene(quiet, "", "", "", {});
      return HomeSceneSharedProject::createScene({selector.name}, quiet);
    default:
      return HomeScene::createScene();
  }
}

}  // namespace

bool AppDelegate::openSelector(const std::string& selectorName, bool quiet) {
  lastOpenedSelector_ = selectorName;
  ++openProjectSelectorCount_;
  SelectorInfo selector;
  engine::Scene* scene = Settings::getInstance()->findSelector(selectorName, selector)
                             ? sceneForSelector(selector, quiet)
                             : HomeScene::createScene();
  // A refused scene goes with the autorelease pool.
  return scene != nullptr && switchScene(scene);
}
