#include "shell/AppDelegate.h"

#include <cstdio>
#include <limits>

#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "sound/PEBgmManager.h"

AppDelegate* AppDelegate::getInstance() {
  // Never destroyed: its users' stores must not close during static destruction.
  static AppDelegate* instance = new AppDelegate();
  return instance;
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
  return user != nullptr && user->isSignedIn() && user->isAllowSharing();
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
  if (!sharedProjectDatabase_) {
    sharedProjectDatabase_.reset(PEProjectDatabase::create(PEUser::getSharedUserDataFolder()));
  }
  return sharedProjectDatabase_.get();
}

void AppDelegate::clearSharedProjects() {
  platform::removeFile(PEUser::getSharedUserDataFolder() + "/works");
  constexpr int kFirstWork = 30000000;
  constexpr int kLastWork = std::numeric_limits<int>::max();
  if (PEProjectDatabase* shared = getSharedProjectDatabase()) shared->deleteProjectsInRange(kFirstWork, kLastWork);
  if (PEProjectDatabase* own = getProjectDatabase()) own->deleteProjectsInRange(kFirstWork, kLastWork);
}

std::string AppDelegate::getUserdataDirPath(const std::string& userName) {
  const std::string& name = userName.empty() ? currentUserName_ : userName;
  return getUser(name)->getUserDataFolder();
}

std::string AppDelegate::getProjectsJsonPath(const std::string& selectorName) {
  std::string name = selectorName.empty() ? "projects" : selectorName;
  if (name == "assignments") name += "-" + getUser(currentUserName_)->getClassroomId();
  return getUserdataDirPath("") + "/" + name + ".json";
}

std::string AppDelegate::getProjectDirPath(int projectId, const std::string& selectorName) {
  if (!isOnlineSelector(selectorName)) {
    return getUserdataDirPath("") + "/projects/project" + std::to_string(projectId);
  }
  // Hundreds of thousands of downloaded works would crowd one folder.
  char fanOut[16];
  std::snprintf(fanOut, sizeof(fanOut), "%02d/%02d/%02d", projectId / 1000000 % 100, projectId / 10000 % 100,
                projectId / 100 % 100);
  return PEUser::getSharedUserDataFolder() + "/works/" + fanOut + "/project" + std::to_string(projectId);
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

std::string AppDelegate::findProjectJsonPath(const std::string& projectFolder) const {
  return findLocalizedJson(projectFolder, "project", getLanguageCode());
}

std::string AppDelegate::findProjectBackupJsonPath(const std::string& projectFolder) const {
  return findLocalizedJson(projectFolder, "project_backup", getLanguageCode());
}

std::string AppDelegate::getSnapshotPath(int projectId) {
  return getUserdataDirPath("") + "/snapshots/project" + std::to_string(projectId) + ".zip";
}

bool AppDelegate::isOnlineSelector(const std::string& selectorName) {
  return selectorName == "works" || selectorName == "favorites" || selectorName == "featured";
}

void AppDelegate::clearUsers() {
  // Taken out under the locks and closed after them: closing a store waits
  // for a worker's transaction on it, and that worker may be asking for its
  // user or the shared store meanwhile.
  std::unique_ptr<PEProjectDatabase> sharedStore;
  std::map<std::string, std::unique_ptr<PEUser>> leaving;
  {
    std::lock_guard<std::mutex> lock(usersMutex_);
    leaving.swap(users_);
  }
  {
    std::lock_guard<std::mutex> lock(sharedDatabaseMutex_);
    sharedStore = std::move(sharedProjectDatabase_);
  }
}

