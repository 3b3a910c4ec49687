// The home menu's dialogs: New work and Recommended, each holding a project
// list, and the Restore menus behind the New work tile and the Assignments
// button.
#include <memory>
#include <vector>

#include "engine/2d/MoveTo.h"
#include "engine/base/Director.h"
#include "selectors/HomeProjectSelectorMine.h"
#include "selectors/HomeProjectSelectorRecommend.h"
#include "home/HomeScene.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

namespace {

const engine::Color3B kMenuGreen(2, 182, 135);
const engine::Color3B kRestoreRed(255, 0, 0);
constexpr float kSlideSeconds = 0.3f;
// The New work list grows the box once it holds more than this many works.
constexpr size_t kItemsInSmallBox = 3;
// The band under the recommended cards that holds "Do not show next time".
constexpr float kNeverBand = 50.0f;

}  // namespace

PEDialogBox* HomeScene::openListDialog(const std::string& title, bool newWork, float bottomBand) {
  endDialog();
  PEDialogBox* box = PEDialogBox::create(rootLayer, this, engine::Size(kDialogWidth, kDialogHeight + bottomBand),
                                         title, "", 25, 14, 16);
  if (box == nullptr) return nullptr;
  dialogBox = box;
  box->modal = true;
  box->setCloseButton(30);
  engine::Size size = box->contentLayer->getContentSize();
  size.height -= bottomBand;
  HomeProjectSelector* list = newWork
                                  ? HomeProjectSelectorMine::create(rootLayer, box->contentLayer, 1, size)
                                  : HomeProjectSelectorRecommend::create(rootLayer, box->contentLayer, size);
  if (list != nullptr) list->setPositionY(bottomBand);
  dialogList_ = list;
  box->onDismiss = [this, list, newWork] {
    if (list != nullptr) {
      // Closed before the works came: the menu's "Loading" must go too.
      if (newWork && list->isLoading()) endLoadingDialog();
      list->cancelPending();
    }
    if (dialogList_ == list) dialogList_ = nullptr;
    dialogBox = nullptr;
  };
  return box;
}

void HomeScene::slideIn(PEDialogBox* box) {
  engine::Node* frame = box->frameLayer;
  const engine::Vec2 home = frame->getPosition();
  frame->setPositionY(rootLayer->getContentSize().height);
  frame->runAction(engine::MoveTo::create(kSlideSeconds, home));
}

void HomeScene::showNewWorkDialog() {
  PEDialogBox* box = openListDialog(tr("New work"), true);
  if (box == nullptr) return;
  HomeProjectSelector* list = dialogList_;
  box->setVisible(false);
  beginLoadingDialog(tr("Loading"));
  if (list == nullptr) return;
  list->onLoaded = [this, box, list](const std::vector<PEButton*>& items) {
    endLoadingDialog();
    box->setVisible(true);
    if (items.size() > kItemsInSmallBox) {
      box->setBoxSize(engine::Size(kDialogWidth, kTallDialogHeight));
      // Only the size: a resize would bring back the background taken away.
      list->setContentSize(box->contentLayer->getContentSize());
    }
    slideIn(box);
  };
  list->setBackgroundLayer(nullptr);
  list->reload(false);
}

void HomeScene::showRecommendDialog() {
  // "Do not show next time" sits in a band of its own under the cards, by
  // which the box grows: over the list its button covered the cards' titles.
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const bool offerNever = user->isAutoPopupRecommend();
  PEDialogBox* box = openListDialog(tr("Recommended"), false, offerNever ? kNeverBand : 0);
  if (box == nullptr) return;
  if (HomeProjectSelector* list = dialogList_) {
    list->setBackgroundLayer(nullptr);
    list->reload(false);
  }
  if (offerNever) {
    PEButton* never = PEButton::createWithText(engine::Size(300, 40), "", 20, tr("Do not show next time"),
                                               kMenuGreen, engine::Color3B::WHITE);
    never->setPosition(box->contentLayer->getContentSize().width / 2, kNeverBand / 2);
    never->consumesTouch = true;
    never->onTap = [this](PEButton*) {
      AppDelegate::getInstance()->getCurrentUser()->setAutoPopupRecommend(false);
      endDialog();
    };
    box->contentLayer->addChild(never, 200);
  }
  slideIn(box);
}

void HomeScene::showRestoreMenu(PEButton* button, bool assignments) {
  const std::vector<DialogMenuItem> items = {
      {tr("Restore"), kRestoreRed, kRestoreTag, reinterpret_cast<intptr_t>(button)},
  };
  PEDialogBox::createPopupMenu(
      rootLayer, this, items,
      [this, assignments](engine::Ref*) {
        if (!PEDialogBox::openDialogBoxes.empty()) PEDialogBox::dismissLatest(0);
        PEAudio::playEffect("se/broken.m4a");
        beginLoadingDialog(tr("Restoring"));
        std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
        // Whatever the outcome, the menu is built again to show it.
        auto done = [this, alive](PEProjectManager::Result) {
          if (alive.expired()) return;
          endLoadingDialog();
          reloadInEngineThread();
        };
        PEProjectManager* projects = AppDelegate::getInstance()->getProjectManager();
        if (projects == nullptr) {
          done(PEProjectManager::NOT_FOUND);
        } else if (assignments) {
          projects->removeAssignedProjects(done);
        } else {
          projects->setSelector("projects");
          projects->restoreProjects(done);
        }
      },
      1, engine::Size(0, 0));
}
