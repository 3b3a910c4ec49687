// What the home menu does by itself: signing the child out, the green
// mascot's reminder of the time left, and the role menu.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "online/PEHttpClient.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PETimeUtils.h"

namespace {

const engine::Color3B kMenuGreen(2, 182, 135);

// The role a role-menu entry stands for; -1 for another tag.
int roleOfTag(int tag) {
  switch (tag) {
    case HomeScene::kStudentTag:
      return PEUser::RoleStudent;
    case HomeScene::kTeacherTag:
      return PEUser::RoleTeacher;
    case HomeScene::kDeveloperTag:
      return PEUser::RoleDeveloper;
    default:
      return -1;
  }
}

}  // namespace

void HomeScene::goBack() {
  beginLoadingDialog(tr("Loading"));
  // The sign-out may answer after the menu has gone (a URL opened meanwhile
  // switches scenes); the player list then must not replace that scene.
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  AppDelegate::getInstance()->getCurrentUser()->signOut(
      [alive] {
        if (alive.expired()) return;
        engine::Scene* players = WelcomeExistingPlayerScene::createScene();
        if (players == nullptr) return;
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, players, kMenuGreen));
      },
      "");
}

void HomeScene::tellMinutesLeft(PEButton* mascot) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int32_t limit = user->getTimeOverInSec();
  if (limit <= 0) return;
  // Today's play counts up to this moment, the running stretch included.
  PEUsageManager* usage = user->getUsageManager();
  const int32_t played = usage != nullptr ? usage->getTodaysUsedSeconds(getCurrentTime()) : 0;
  const int32_t remaining = std::max(0, limit - played);
  const std::string text = I18N::format(tr("%d1 minutes left").c_str(), remaining / 60);
  showSpeechLayer(mascot, text, 20);
}

void HomeScene::explainSharedWorksRefusal() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (!PEHttpClient::isNetworkAvailable()) {
    showDoneDialog(tr("Error"), tr("No network"));
  } else if (!user->isSignedIn()) {
    showDoneDialog(tr("Error"), tr("Not signed in"));
  } else {
    showDoneDialog(tr("Shared works"), tr("Check with your parents/teacher!"));
  }
}

void HomeScene::onUnlock() {
  const std::vector<DialogMenuItem> items = {
      {tr("Student"), engine::Color3B(30, 40, 34), kStudentTag, 0},
      {tr("Teacher"), engine::Color3B(30, 40, 34), kTeacherTag, 0},
      {tr("Developer"), engine::Color3B(30, 40, 34), kDeveloperTag, 0},
  };
  PEDialogBox::createPopupMenu(
      rootLayer, this, items,
      [this](engine::Ref* sender) {
        PEDialogBox::dismissLatest(0);
        const auto* chosen = dynamic_cast<engine::Node*>(sender);
        if (chosen == nullptr) return;
        const int role = roleOfTag(chosen->getTag());
        // Set outright: the gesture is how a grown-up lifts a child's limit.
        if (role >= 0) AppDelegate::getInstance()->getCurrentUser()->forceRole(role);
        PEBaseScene::onUnlock();
      },
      1, engine::Size(0, 0));
}
