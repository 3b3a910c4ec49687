// Deleting a user from the player list: the menu that asks about the user's
// shared works, the typed nickname that confirms it, the withdrawal of the
// account and the removal of the folder on a worker thread.
#include <cstdio>
#include <thread>

#include "engine/2d/MenuItem.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEHttpClient.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/PEUserBackupReply.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEDialogBox.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kSalmon(243, 125, 106);
const engine::Color3B kDark(30, 40, 34);
constexpr int kNicknameMaxLength = 50;

void postToMainThread(std::function<void()> work) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(work));
}

}  // namespace

void WelcomeExistingPlayerScene::showDeleteUserMenu(const std::string& nickname) {
  std::vector<DialogMenuItem> rows;
  if (PEHttpClient::isNetworkAvailable()) {
    rows = {{tr("Yes (and stop sharing)"), kRed, kDeleteStopSharingTag, 0},
            {tr("Yes (but keep sharing)"), kSalmon, kDeleteKeepSharingTag, 0},
            {tr("No"), kDark, kDeleteCancelTag, 0}};
  } else {
    rows = {{tr("Yes"), kRed, kDeleteKeepSharingTag, 0}, {tr("No"), kDark, kDeleteCancelTag, 0}};
  }
  PEDialogBox::createMenu(
      getRootLayer(), this, "", tr("Are you sure you want to delete this user?"), rows,
      [this, nickname](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        const int tag = item != nullptr ? item->getTag() : kDeleteCancelTag;
        PEDialogBox::dismissLatest(0);
        if (tag != kDeleteKeepSharingTag && tag != kDeleteStopSharingTag) return;
        const bool keepSharing = tag == kDeleteKeepSharingTag;
        if (Settings::getInstance()->teacherMode != 0) {
          deleteUser(nickname, keepSharing);
        } else {
          confirmDeleteUser(nickname, keepSharing);
        }
      },
      1, engine::Size::ZERO);
}

void WelcomeExistingPlayerScene::confirmDeleteUser(const std::string& nickname, bool keepSharing) {
  const std::string note = keepSharing ? tr("All shared projects of this user will continue to be shared.")
                                       : tr("All shared projects of this user will be unshared.");
  const std::string message =
      tr("This action CANNOT be undone.\nThis will permanently delete the all data of this user in this device.") +
      "\n" + note + "\n" + tr("Please type the nickname to confirm.");
  editTextFieldDialog(
      tr("Are you ABSOLUTELY sure?"), message, "", nickname,
      [this, nickname, keepSharing](const std::string& typed) {
        // Byte for byte: another case or a look-alike is no confirmation.
        if (typed == nickname) deleteUser(nickname, keepSharing);
      },
      kNicknameMaxLength);
}

void WelcomeExistingPlayerScene::deleteUser(const std::string& nickname, bool keepSharing) {
  // Only a user's own folder may go: the empty name or ".." would name the
  // users folder or the data root.
  if (!PEUserBackupReply::isUsableNickname(nickname)) return;
  PEUser* user = AppDelegate::getInstance()->getUser(nickname);
  if (user == nullptr) return;
  PEAudio::playEffect("se/broken.m4a");
  beginLoadingDialog(tr("Loading"));
  // Held until the row is rebuilt, however long the server takes.
  retain();
  user->withdraw(keepSharing, [this, nickname] {
    // The user object answering here is released by the removal, so the
    // removal waits for the next update.
    postToMainThread([this, nickname] { removeUser(nickname); });
  });
}

void WelcomeExistingPlayerScene::removeUser(const std::string& nickname) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getUserFolder(nickname);
  // A rename takes no time, so the folder leaves the users folder at once and
  // the worker only has to delete it. When the cache root lies on another file
  // system the folder goes to the data root instead, still outside the users.
  std::string trash = platform::getCachesPath(".deleting-" + formatDateTime(0) + "-" + nickname);
  if (std::rename(folder.c_str(), trash.c_str()) != 0) {
    trash = platform::getApplicationSupportPath(".deleting-" + formatDateTime(0) + "-" + nickname);
    if (std::rename(folder.c_str(), trash.c_str()) != 0) trash.clear();
  }
  // Forgets the user; with the folder moved away it deletes nothing here,
  // unless both moves failed.
  app->deleteUser(nickname);
  std::thread([this, trash] {
    if (!trash.empty()) platform::removeFile(trash);
    platform::onBackgroundThreadEnd();
    postToMainThread([this] {
      if (engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache()) {
        cache->removeAllTextures();
      }
      endLoadingDialog();
      AppDelegate::getInstance()->setCurrentUser("");
      reloadUsers(searchKeyword);
      sortUsers(sortType);
      release();
    });
  }).detach();
}
