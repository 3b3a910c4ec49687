// The project list of one sample or school-subject list.
#include "home/HomeSceneSampleProject.h"

#include "engine/base/Director.h"
#include "selectors/HomeProjectSelectorSample.h"
#include "home/HomeSceneSample.h"
#include "home/HomeSceneSchool.h"
#include "home/HomeSelectorCard.h"
#include "home/HomeTab.h"
#include "settings/SelectorInfo.h"
#include "shell/AppDelegate.h"

namespace {

// Shows the projects of the named lists under a header taken from the first name. addList does the
// work shared with HomeSceneQuestProject: it creates the list, starts it loading and installs the
// back button, while each caller supplies the scene to go back to and stores the returned list in
// its own fields.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneSampleProject::createScene(const std::vector<std::string>& selectorNames,
                                                   bool quiet) {
  return makeScene<HomeSceneSampleProject>(selectorNames, quiet);
}

bool HomeSceneSampleProject::init(const std::vector<std::string>& names, bool quiet) {
  if (!HomeTabScene::init() || names.empty()) return false;
  selectorNames = names;
  const SelectorInfo info = HomeSelectorCard::selectorInfo(names.front());
  // Special content comes without the mascot.
  if (info.type != COLLABORATION) tab->initMascot("mascot_green.png");
  // The icon's file name is made from the list's colour: "red" gives "sample_icon_red.png".
  tab->initTitle(kGreen, "sample_icon_" + info.color + ".png", info.title, info.description);

  HomeProjectSelector* list =
      addList(this, selectorNames, quiet, true, [school = info.type == SCHOOL]() -> engine::Scene* {
        return school ? HomeSceneSchool::createScene(false) : HomeSceneSample::createScene(false);
      });
  if (list == nullptr) return false;
  selector = list;
  content = list;
  return true;
}

HomeProjectSelector* HomeSceneSampleProject::addList(HomeTabScene* scene,
                                                     const std::vector<std::string>& names, bool quiet,
                                                     bool keepScrollOffset,
                                                     const std::function<engine::Scene*()>& back) {
  const engine::Size size = scene->getContentLayer()->getContentSize();
  const float headerWidth = scene->getTab()->getContentSize().width;
  HomeProjectSelector* list =
      HomeProjectSelectorSample::create(scene->getRootLayer(), scene->getContentLayer(),
                                        engine::Size(size.width - headerWidth, size.height), names);
  // On failure no back button is installed here, and the callers fail their init.
  if (list == nullptr) return nullptr;
  list->setPositionX(headerWidth);
  list->reload(quiet);
  // The callback copies `back`, as the caller's function may be a temporary that is gone before
  // the tap. The list is held as a plain pointer, so it must live as long as the button can be
  // used.
  scene->initBackButton([list, keepScrollOffset, back] {
    list->cancelPending();
    if (keepScrollOffset) list->saveScrollOffset();
    engine::Director::getInstance()->replaceScene(back());
  });
  return list;
}

void HomeSceneSampleProject::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneSampleProject::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene(selectorNames, false));
}
