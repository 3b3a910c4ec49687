// What the home menu does once it is on screen: it takes the oldest opened
// URL; when none was taken it counts the visit, and a child's first visit
// opens the tutorial, later ones the recommendations (when the child wants
// them) or the question about special content.
#include <memory>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/Director.h"
#include "editor/ProgrammingScene.h"
#include "home/HomeScene.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/SettingSceneLimit.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

namespace {

const engine::Color3B kFadeColour(237, 232, 219);

}  // namespace

void HomeScene::onEnterTransitionDidFinish() {
  PEBaseScene::onEnterTransitionDidFinish();
  if (handlePendingUrl()) return;

  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  const int32_t visits = user->addHomeAccessCount(1);
  PEProjectDatabase* projects = app->getProjectDatabase();
  const int stars = projects != nullptr ? projects->countStarsInRange(0, kLastShippedProjectId) : 0;
  if (visits <= 1 && stars == 0) {
    startTutorial();
    return;
  }
  if (user->hasAllowTieUp() || !Settings::getInstance()->hasSelectorType(COLLABORATION)) {
    if (recommendButton != nullptr && user->isAutoPopupRecommend()) recommendButton->tap();
    return;
  }
  askAboutSpecialContent();
}

void HomeScene::askAboutSpecialContent() {
  const bool opened = beginDialog(
      400, tr("New settings"), 24, tr("A special content was added. Do you want to set it?"), 20, 0,
      [this](int) {
        endDialog();
        AppDelegate::getInstance()->getCurrentUser()->setAllowTieUp(Settings::getInstance()->allowTieUp > 0 ? 1
                                                                                                              : 0);
        engine::Scene* limits = SettingSceneLimit::createScene();
        if (limits == nullptr) return;
        if (PEBaseScene* page = PEBaseScene::fromScene(limits)) page->setNextScene(createScene());
        engine::Director::getInstance()->replaceScene(limits);
      },
      {"OK"});
  // Closing without OK leaves the choice open, so the question comes back on
  // the next visit.
  if (opened && dialogBox != nullptr) dialogBox->setCloseButton(24);
}

bool HomeScene::startTutorial() {
  beginLoadingDialog(tr("Loading"));
  AppDelegate* app = AppDelegate::getInstance();
  PEProjectManager* manager = app->getProjectManager();
  const std::vector<SelectorInfo> selectors = Settings::getInstance()->getSelectors();
  if (manager == nullptr || selectors.empty()) {
    endLoadingDialog();
    return true;
  }
  manager->setSelector(selectors.front().name);
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  manager->getProjects(
      [this, alive](PEProjectManager::Result result, const std::vector<PEProjectRef*>& list) {
        if (alive.expired()) return;
        PEProjectRef* first = nullptr;
        if (result == PEProjectManager::OK) {
          for (PEProjectRef* project : list) {
            if (project != nullptr) {
              first = project;
              break;
            }
          }
        }
        // An empty list or one that could not be read leaves the child on
        // the menu rather than under a "Loading" that never ends.
        if (first == nullptr || !openInProgrammingScene(first, nullptr)) endLoadingDialog();
      },
      false);
  return true;
}

bool HomeScene::openInProgrammingScene(PEProjectRef* project, engine::Scene* next) {
  engine::Scene* programming = ProgrammingScene::createScene(project);
  if (programming == nullptr) return false;
  if (PEBaseScene* screen = PEBaseScene::fromScene(programming)) {
    screen->setNextScene(next != nullptr ? next : createScene());
  }
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, programming, kFadeColour));
  return true;
}

void HomeScene::showDoneDialog(const std::string& title, const std::string& message) {
  beginDialog(400, title, 26, message, 20, 0, [this](int) { endDialog(); }, {"OK"});
}
