// The liked or featured shared works and the way back to the list the child
// came from.
#include "home/HomeSceneSharedProject.h"

#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "home/HomeSceneShared.h"
#include "home/HomeTab.h"
#include "projects/PEProjectManager.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "settings/SelectorInfo.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneSharedProject::createScene(const std::vector<std::string>& selectorNames, bool quiet) {
  if (!HomeSceneShared::isSharingAllowed()) return HomeScene::createScene();
  return makeScene<HomeSceneSharedProject>(selectorNames, quiet);
}

bool HomeSceneSharedProject::init(const std::vector<std::string>& names, bool quiet) {
  if (!HomeTabScene::init() || names.empty()) return false;
  const engine::Size size = contentLayer->getContentSize();
  selectorNames = names;
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  if (manager == nullptr) return false;
  // A copy: the record lives in the service, which a reload may refill.
  const SelectorInfo info = manager->getSelectorInfo(names.front());
  // The catalogue's own title and description, already in the user's language.
  tab->initTitle(kGreen, "home_icon_" + info.name + ".png", info.title, info.description);
  // The shared lists' icons are bare white glyphs, which the header's white
  // body would swallow: they take the band's green.
  if (engine::Node* block = tab->getTitleBlock()) {
    if (engine::Node* icon = block->getChildByTag(HomeTab::kIconTag)) icon->setColor(kGreen);
  }

  const float headerWidth = tab->getContentSize().width;
  HomeProjectSelectorShared* list = HomeProjectSelectorShared::create(
      rootLayer, contentLayer, engine::Size(size.width - headerWidth, size.height), selectorNames);
  if (list == nullptr) return false;
  content = list;
  selector = list;
  list->setPositionX(headerWidth);
  list->reload(quiet);

  initBackButton([this] { goBack(); });
  return true;
}

bool HomeSceneSharedProject::initStatus() { return HomeSceneShared::initSharedStatus(this); }

void HomeSceneSharedProject::goBack() {
  selector->cancelPending();
  selector->saveScrollOffset();
  engine::Director* director = engine::Director::getInstance();
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  while (manager != nullptr && manager->getListStateCount() >= 2) {
    manager->popListState();
    const std::string current = manager->getCurrentListState().selectorName;
    if (current == kSelectorWorks) {
      director->replaceScene(HomeSceneShared::createScene());
      return;
    }
    if (current == kSelectorFeatured || current == kSelectorFavorites) {
      director->replaceScene(createScene({current}, false));
      return;
    }
  }
  director->replaceScene(HomeSceneShared::createScene());
}

void HomeSceneSharedProject::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneSharedProject::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene(selectorNames, false));
}

void HomeSceneSharedProject::onParentalControlChanged() {
  if (HomeSceneShared::isSharingAllowed()) {
    reload();
    return;
  }
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(HomeScene::createScene());
}
