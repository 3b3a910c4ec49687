// The own works tab.
#include "home/HomeSceneMine.h"

#include "engine/base/Director.h"
#include "home/HomePerPageDialog.h"
#include "selectors/HomeProjectSelectorMine.h"
#include "home/HomeScene.h"
#include "home/HomeTab.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"

namespace {

// Lays out a header at the left with the user's own project list filling the rest of the width,
// and leaves or refreshes by replacing the whole scene. init stores the list in both content and
// selector, and the back button, reload and the settings dialog then reach it through selector, so
// they depend on init having succeeded.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneMine::createScene(bool quiet) { return makeScene<HomeSceneMine>(quiet); }

bool HomeSceneMine::init(bool quiet) {
  if (!HomeTabScene::init()) return false;
  const engine::Size size = contentLayer->getContentSize();
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, "home_icon_mystuff.png", tr("My stuff"), tr("Make your original work!"));
  if (PEButton* gear = tab->initSettingsButton()) gear->onTap = [this](PEButton*) { showSettingsDialog(); };

  const float headerWidth = tab->getContentSize().width;
  // The list gets the width the header leaves: with content 1000 wide and a header of 250, it is
  // 750 wide and starts at x 250.
  HomeProjectSelector* list = HomeProjectSelectorMine::create(
      rootLayer, contentLayer, 0, engine::Size(size.width - headerWidth, size.height));
  if (list == nullptr) return false;
  content = list;
  selector = list;
  list->setPositionX(headerWidth);
  list->reload(quiet);

  initBackButton([this] {
    selector->cancelPending();
    // Only this way out stores the scroll position; reload() leaves without doing so.
    selector->saveScrollOffset();
    engine::Director::getInstance()->replaceScene(HomeScene::createScene());
  });
  return true;
}

void HomeSceneMine::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneMine::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene(false));
}

PEDialogBox* HomeSceneMine::showSettingsDialog() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Both callbacks keep the user pointer taken when the dialog opens, so that user has to outlive
  // the dialog.
  return HomePerPageDialog::show(
      this, selector, {tr("My Stuff Settings"), tr("Works per page"), "my_stuff_settings_ok.png"},
      [user] { return user->getPerPageMyWorks(); }, [user](int value) { user->setPerPageMyWorks(value); });
}
