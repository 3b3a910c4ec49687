#include "shell/AppDelegate.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "platform/DefaultsStore.h"
#include "utils/PETimeUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectFolders.h"
#include "projects/PEProjectManager.h"
#include "sound/PEAudio.h"
#include "sound/PEBgmManager.h"
#include "utils/PELog.h"
#include "utils/PEWorkerCount.h"

namespace {

AppDelegate* s_delegate = nullptr;
// How long the end waits for the project service's workers.
constexpr std::chrono::seconds kWorkersEndLimit(5);

}  // namespace

AppDelegate::AppDelegate() {
  s_delegate = this;
  loadStrings(engine::LanguageType::ENGLISH);
  PELog_SetEnabled(false);
}

AppDelegate::~AppDelegate() {
  PELog("~AppDelegate");
  if (bgmManager_ != nullptr) {
    bgmManager_->release();
    bgmManager_ = nullptr;
  }
  PEAudio::end();
  // A worker of the project service may still be finishing with a user's or
  // the shared store: they close once the last worker has ended. One that
  // never ends keeps them open until the process ends rather than have them
  // freed under it.
  if (PEWorkerCount::waitUntilNone(kWorkersEndLimit)) {
    clearUsers();
  } else {
    PELog("workers still run at the end: the users stay open");
    std::lock_guard<std::mutex> lock(usersMutex_);
    for (auto& entry : users_) static_cast<void>(entry.second.release());
    std::lock_guard<std::mutex> storeLock(sharedDatabaseMutex_);
    static_cast<void>(sharedProjectDatabase_.release());
    for (auto& store : retiredSharedDatabases_) static_cast<void>(store.release());
  }
  if (s_delegate == this) s_delegate = nullptr;
}

AppDelegate* AppDelegate::getInstance() { return s_delegate; }

size_t AppDelegate::getUserCount() {
  std::lock_guard<std::mutex> lock(usersMutex_);
  return users_.size();
}

PEUser* AppDelegate::getUser(const std::string& name) {
  std::lock_guard<std::mutex> lock(usersMutex_);
  std::unique_ptr<PEUser>& user = users_[name];
  if (!user) user = PEUser::create(name);
  return user.get();
}

bool AppDelegate::isCurrentUserSignedIn() {
  const PEUser* user = getCurrentUser();
  return user != nullptr && user->isSignedIn();
}

bool AppDelegate::mayCurrentUserShare() {
  const PEUser* user = getCurrentUser();
  return user != nullptr && user->canShare();
}

const std::string& AppDelegate::getDeviceId(bool refresh) {
  if (!deviceIdRead_ || refresh) {
    deviceId_ = platform::getDeviceUUID();
    deviceIdRead_ = true;
  }
  return deviceId_;
}

PEKpiManager* AppDelegate::getKpiManager() { return getUser(currentUserName_)->getKpiManager(); }

PEBgmManager* AppDelegate::getBgmManager() {
  if (bgmManager_ == nullptr) bgmManager_ = PEBgmManager::create();
  return bgmManager_;
}

PEProjectManager* AppDelegate::getProjectManager() { return getUser(currentUserName_)->getProjectManager(); }

PEProjectDatabase* AppDelegate::getProjectDatabase() {
  PEProjectManager* manager = getProjectManager();
  return manager != nullptr ? manager->getDatabase() : nullptr;
}

PEProjectDatabase* AppDelegate::getSharedProjectDatabase() {
  std::lock_guard<std::mutex> lock(sharedDatabaseMutex_);
  // The data folder may be cleaned while the application runs (by hand or by
  // a cleaning tool). The connection would go on writing into the deleted
  // file, and every row written from then on would be lost with it.
  if (sharedProjectDatabase_ && sharedProjectDatabase_->isFileGone()) {
    PELog("the shared store's file is gone: it is opened anew");
    retiredSharedDatabases_.push_back(std::move(sharedProjectDatabase_));
  }
  if (!sharedProjectDatabase_) {
    sharedProjectDatabase_.reset(PEProjectDatabase::create(sharedUserDataFolder()));
  }
  return sharedProjectDatabase_.get();
}

bool AppDelegate::hasSharedProjectDatabase() {
  return engine::FileUtils::getInstance()->isFileExist(sharedUserDataFolder() + "/projects.db");
}

void AppDelegate::deleteOnlineProjectCache() {
  platform::removeFile(getProjectsFolder("works"));
  constexpr int kFirstWork = 30000000;
  constexpr int kLastWork = std::numeric_limits<int>::max();
  if (PEProjectDatabase* shared = getSharedProjectDatabase()) shared->deleteProjectsInRange(kFirstWork, kLastWork);
  if (PEProjectDatabase* own = getProjectDatabase()) own->deleteProjectsInRange(kFirstWork, kLastWork);
}

std::string AppDelegate::usersFolder() const {
  return usersFolder_.empty() ? platform::getApplicationSupportPath("users") : usersFolder_;
}

std::string AppDelegate::sharedUserDataFolder() const {
  return sharedUserDataFolder_.empty() ? platform::getApplicationSupportPath("userdata") : sharedUserDataFolder_;
}

std::string AppDelegate::getUserFolder(const std::string& name) {
  // Made safe the way the user's own stores make it, so both name the same
  // folder and no name reaches outside "users".
  return usersFolder() + "/" + (name.empty() ? name : platform::sanitizedFileName(name));
}

std::string AppDelegate::getUserDataFolder(const std::string& name) {
  const std::string& user = name.empty() ? currentUserName_ : name;
  if (user.empty()) return sharedUserDataFolder();
  return getUserFolder(user) + "/userdata";
}

std::string AppDelegate::getSelectorJsonPath(const std::string& selectorName) {
  std::string name = selectorName.empty() ? "projects" : selectorName;
  if (name == "assignments") name += "-" + getUser(currentUserName_)->getClassroomId();
  return getUserDataFolder("") + "/" + name + ".json";
}

std::string AppDelegate::getProjectsFolder(const std::string& selectorName) {
  return isOnlineSelector(selectorName) ? sharedUserDataFolder() + "/works" : getUserDataFolder("") + "/projects";
}

std::string AppDelegate::getProjectFolder(int projectId, const std::string& selectorName) {
  const std::string folder = getProjectsFolder(selectorName);
  if (!isOnlineSelector(selectorName)) return folder + "/project" + std::to_string(projectId);
  // Hundreds of thousands of downloaded works would crowd one folder.
  char fanOut[16];
  std::snprintf(fanOut, sizeof(fanOut), "/%02d/%02d/%02d", projectId / 1000000 % 100, projectId / 10000 % 100,
                projectId / 100 % 100);
  return folder + fanOut + "/project" + std::to_string(projectId);
}

void AppDelegate::setCurrentUser(const std::string& name) {
  getUser(name);
  platform::DefaultsStore& defaults = platform::DefaultsStore::standard();
  // No stored name reads as the empty one, so a start without a user writes
  // nothing (every write waits for the disk).
  if (!name.empty() || defaults.find("username") != nullptr) defaults.set("username", name);
  currentUserName_ = name;
  // The player list and the check for any user at all look for this folder.
  if (!name.empty()) platform::createDirectories(getUserDataFolder(name));
}

namespace {

// Exactly one folder name: nothing that names the folder itself, its parent
// or a path.
bool isOneFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

int AppDelegate::createUser(const std::string& name) {
  if (!isOneFolderName(name)) return EINVAL;
  const std::string folder = getUserFolder(name);
  const bool existed = platform::isDirectory(folder);
  PEUser* user = getUser(name);
  // The settings file is the proof that the player can be kept: a player
  // whose folder could be made but not filled would stand in the list empty.
  if (user->save()) return 0;
  const int error = user->takeSaveError();
  {
    std::lock_guard<std::mutex> lock(usersMutex_);
    users_.erase(name);
  }
  if (!existed) platform::removeFile(folder);
  return error != 0 ? error : EIO;
}

void AppDelegate::deleteUser(const std::string& name) {
  if (!isOneFolderName(name)) {
    PELog("deleteUser: refused a name that is not one folder name");
    return;
  }
  std::unique_ptr<PEUser> leaving;
  {
    std::lock_guard<std::mutex> lock(usersMutex_);
    auto found = users_.find(name);
    if (found != users_.end()) {
      leaving = std::move(found->second);
      users_.erase(found);
    }
  }
  leaving.reset();
  const std::string folder = getUserFolder(name);
  // Moved out of sight first: deleting many files takes a while, and the
  // user must be gone from the list at once. When the cache root lies on
  // another file system the move fails and the folder is deleted in place.
  // Under a removed folder's name, which the start-up repair finishes
  // deleting when a kill cuts the deletion short.
  const std::string trash =
      platform::getCachesPath(std::string(PEProjectFolders::kRemovedPrefix) + name + "." + formatDateTime(0));
  platform::moveFile(folder, trash);
  platform::removeFile(folder);
  platform::removeFile(trash);
  // The user's images may be cached.
  if (engine::Director* director = engine::Director::existingInstance()) {
    if (engine::TextureCache* cache = director->getTextureCache()) cache->removeAllTextures();
  }
}

std::string AppDelegate::popPendingUrl() {
  if (pendingUrls_.empty()) return "";
  std::string url = std::move(pendingUrls_.front());
  pendingUrls_.pop_front();
  return url;
}

namespace {

// The folder's file of that base name in the language, when there is one, else the plain one.
std::string findLocalizedJson(const std::string& folder, const std::string& baseName,
                              const std::string& language) {
  const std::string localized = folder + "/" + baseName + "-" + language + ".json";
  if (engine::FileUtils::getInstance()->isFileExist(localized)) return localized;
  return folder + "/" + baseName + ".json";
}

}  // namespace

std::string AppDelegate::getProjectJsonPath(const std::string& projectFolder) const {
  return findLocalizedJson(projectFolder, "project", getLanguageCode());
}

std::string AppDelegate::getProjectBackupJsonPath(const std::string& projectFolder) const {
  return findLocalizedJson(projectFolder, "project_backup", getLanguageCode());
}

std::string AppDelegate::getSnapshotPath(int projectId) {
  return getSnapshotsFolder() + "/project" + std::to_string(projectId) + ".zip";
}

bool AppDelegate::isOnlineSelector(const std::string& selectorName) {
  return selectorName == "works" || selectorName == "favorites" || selectorName == "featured";
}

void AppDelegate::clearUsers() {
  // Taken out under the locks and closed after them: closing a store waits
  // for a worker's transaction on it, and that worker may be asking for its
  // user or the shared store meanwhile.
  std::unique_ptr<PEProjectDatabase> sharedStore;
  std::vector<std::unique_ptr<PEProjectDatabase>> retiredStores;
  std::map<std::string, std::unique_ptr<PEUser>> leaving;
  {
    std::lock_guard<std::mutex> lock(usersMutex_);
    leaving.swap(users_);
  }
  {
    std::lock_guard<std::mutex> lock(sharedDatabaseMutex_);
    sharedStore = std::move(sharedProjectDatabase_);
    retiredStores.swap(retiredSharedDatabases_);
  }
}

