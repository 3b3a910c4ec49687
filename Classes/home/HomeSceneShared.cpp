// The shared-works tab and the history walk of its back button.
#include "home/HomeSceneShared.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeScene.h"
#include "home/HomeSceneSharedProject.h"
#include "home/HomeTab.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"

namespace {

// Shows the shared works, either as the plain list or as the result of a search, and gives way to
// the home menu when sharing is not allowed. The project manager holds a stack of list states that
// outlives the scenes: openList pushes a state before it shows the likes or featured list, and
// goBack pops states to find the list to return to. The list's pending requests are cancelled
// before a scene is replaced.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

bool HomeSceneShared::isSharingAllowed() {
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Having no current user counts as sharing not allowed.
  return user != nullptr && user->isAllowSharing();
}

bool HomeSceneShared::initSharedStatus(PEBaseScene* scene) {
  // Without a panel there is nothing to write the name and text to, so the caller gets false.
  if (!scene->createStatusPanel("home_icon_back.png")) return false;
  AppDelegate* app = AppDelegate::getInstance();
  scene->setStatusTitle(app->getCurrentUserName());
  // The shared scenes show what the server says of the child's nickname
  // instead of the stars of the shipped content.
  const PEUser* user = app->getCurrentUser();
  scene->setStatusText(user != nullptr ? user->getNicknameInfo() : "");
  return true;
}

engine::Scene* HomeSceneShared::createScene(bool quiet, const std::string& title, const std::string& nickname,
                                            const std::string& reportToken, const std::vector<int>& projectIds) {
  // Callers may get the home menu instead of this scene, so they must not rely on the type of the
  // result.
  if (!isSharingAllowed()) return HomeScene::createScene();
  return makeScene<HomeSceneShared>(quiet, title, nickname, reportToken, projectIds);
}

bool HomeSceneShared::init(bool quiet, const std::string& title, const std::string& nickname,
                           const std::string& reportToken, const std::vector<int>& projectIds) {
  if (!HomeTabScene::init()) return false;
  const engine::Size size = contentLayer->getContentSize();
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const std::string space = user != nullptr ? user->getAppName() : "";
  const std::string subtitle =
      space.empty() ? tr("Find your favorite works!")
                    : I18N::format(tr("Find your favorite works in the space '%s1'!").c_str(), space.c_str());
  tab->initTitle(kGreen, "home_icon_shared.png", tr("Shared works"), subtitle);

  const float headerWidth = tab->getContentSize().width;
  HomeProjectSelectorShared* list = HomeProjectSelectorShared::create(
      rootLayer, contentLayer, engine::Size(size.width - headerWidth, size.height), {kSelectorWorks});
  if (list == nullptr) return false;
  content = list;
  selector = list;
  list->setPositionX(headerWidth);

  // The list starts once the scene is built, at the end of the next
  // scheduler update; a scene left before then starts nothing.
  const bool search = !title.empty() || !nickname.empty() || !reportToken.empty() || !projectIds.empty();
  // The criteria are copied because the references given to init may be dead when this runs.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
      [alive = list->getWeakHandle(), list, quiet, search, title, nickname, reportToken, projectIds] {
        // The list is a plain pointer, so the weak handle must be checked before it is touched.
        if (alive.expired()) return;
        if (search) {
          list->search(title, nickname, reportToken, projectIds);
        } else {
          list->reload(quiet);
        }
      });

  initBackButton([this] { goBack(); });
  initFeaturedButtons();
  return true;
}

bool HomeSceneShared::initStatus() { return initSharedStatus(this); }

void HomeSceneShared::initFeaturedButtons() {
  // The two icons are white glyphs: on the buttons' white discs they are
  // tinted dark like the other tabs' tool icons, or they would not show.
  likesButton = addToolButton("program_icon_like_on.png", true, tr("My Likes"), kLikesInset,
                              [this](PEButton*) { openList(kLikesMode, kSelectorFavorites); });
  featuredButton = addToolButton("program_icon_featured.png", true, tr("Featured"), kFeaturedInset,
                                 [this](PEButton*) { openList(kFeaturedMode, kSelectorFeatured); });
}

void HomeSceneShared::openList(int mode, const std::string& selectorName) {
  selector->cancelPending();
  // The state is pushed before the scene is replaced, so the manager already has the new mode when
  // the next scene is created.
  if (PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager()) manager->pushListState(mode);
  engine::Director::getInstance()->replaceScene(HomeSceneSharedProject::createScene({selectorName}, false));
}

void HomeSceneShared::goBack() {
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  // The last state is never popped. With works, featured, works on the stack, one pop uncovers
  // featured and opens that list; with works, works the pop uncovers the earlier works list and
  // reloads it here. A state with another name is passed over and the loop goes on.
  while (manager != nullptr && manager->getListStateCount() >= 2) {
    manager->popListState();
    const std::string current = manager->getCurrentListState().selectorName;
    if (current == kSelectorWorks) {
      // The earlier works list, the one before a search, in this scene.
      selector->reload(false);
      return;
    }
    if (current == kSelectorFeatured || current == kSelectorFavorites) {
      selector->cancelPending();
      engine::Director::getInstance()->replaceScene(HomeSceneSharedProject::createScene({current}, false));
      return;
    }
  }
  selector->cancelPending();
  // Leaving for the home menu clears the project ids in the manager, so they do not stay set after
  // the walk ends.
  if (manager != nullptr) manager->setProjectIds({});
  engine::Director::getInstance()->replaceScene(HomeScene::createScene());
}

void HomeSceneShared::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneShared::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene());
}

void HomeSceneShared::onParentalControlChanged() {
  // The permission may just have been withdrawn, so it is read again: the scene is rebuilt if
  // sharing is still allowed, and otherwise left for the home menu.
  if (isSharingAllowed()) {
    reload();
    return;
  }
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(HomeScene::createScene());
}
