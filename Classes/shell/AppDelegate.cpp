#include "shell/AppDelegate.h"

#include "online/PEUser.h"
#include "projects/PEKpiManager.h"

AppDelegate* AppDelegate::getInstance() {
  // Never destroyed: its users' stores must not close during static destruction.
  static AppDelegate* instance = new AppDelegate();
  return instance;
}

PEUser* AppDelegate::getUser(const std::string& name) {
  std::unique_ptr<PEUser>& user = users_[name];
  if (!user) user = std::make_unique<PEUser>(name);
  return user.get();
}

std::string AppDelegate::getUserDataFolder(const std::string& name) {
  return getUser(name.empty() ? currentUserName_ : name)->getUserDataFolder();
}

PEKpiManager* AppDelegate::getKpiManager() { return getUser(currentUserName_)->getKpiManager(); }

void AppDelegate::clearUsers() { users_.clear(); }
