// The assignments tab.
#include "home/HomeSceneAssignment.h"

#include "engine/base/Director.h"
#include "home/HomePerPageDialog.h"
#include "selectors/HomeProjectSelectorAssignment.h"
#include "home/HomeScene.h"
#include "home/HomeTab.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"

namespace {

// Builds the assignments tab: a header titled from the current user's classroom, a project list
// filling the width beside it, and back, Sync and settings controls that act on that list. The
// list is kept both as content and as selector, and the controls reach it through selector. Going
// back or reloading cancels the list's pending work and then replaces the whole scene.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

engine::Scene* HomeSceneAssignment::createScene() { return makeScene<HomeSceneAssignment>(); }

bool HomeSceneAssignment::init() {
  if (!HomeTabScene::init()) return false;
  const engine::Size size = contentLayer->getContentSize();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const std::string& name = user->getClassroomName();
  const std::string& description = user->getClassroomDescription();
  tab->initTitle(kGreen, "home_icon_classroom.png", name.empty() ? tr("Assignments") : name,
                 description.empty() ? tr("Let's turn in assignments!") : description);
  if (PEButton* gear = tab->initSettingsButton()) gear->onTap = [this](PEButton*) { showSettingsDialog(); };

  const float headerWidth = tab->getContentSize().width;
  HomeProjectSelector* list = HomeProjectSelectorAssignment::create(
      rootLayer, contentLayer, engine::Size(size.width - headerWidth, size.height));
  // Without a list init fails here, before the back and Sync buttons are given callbacks that use
  // selector.
  if (list == nullptr) return false;
  content = list;
  selector = list;
  list->setPositionX(headerWidth);
  // A list that must be fetched again shows "Loading" while it comes.
  list->reload(!user->isAssignmentsOutdated());

  // Unlike the own works, the assignments' scroll position is not kept.
  initBackButton([this] {
    // The pending work is called off before the scene that holds the list is replaced.
    selector->cancelPending();
    engine::Director::getInstance()->replaceScene(HomeScene::createScene());
  });
  initSyncButtons();
  return true;
}

void HomeSceneAssignment::initSyncButtons() {
  // False fetches again even when init found the assignments up to date and passed true.
  syncButton_ = addToolButton("ic_sync_white_36dp.png", true, tr("Sync"), kSyncRightInset,
                              [this](PEButton*) { selector->reload(false); });
}

void HomeSceneAssignment::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneAssignment::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene());
}

PEDialogBox* HomeSceneAssignment::showSettingsDialog() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Both callbacks keep the user taken when the dialog opens, so the number is read from and
  // written to the same user.
  return HomePerPageDialog::show(
      this, selector, {tr("Assignment Settings"), tr("Assignments per page"), "assignment_settings_ok.png"},
      [user] { return user->getPerPageAssignments(); },
      [user](int value) { user->setPerPageAssignments(value); });
}
