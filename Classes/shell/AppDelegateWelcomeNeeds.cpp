// The users as the welcome screens make them current and list them.
#include "online/PEUser.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"

void AppDelegate::setCurrentUser(const std::string& name) {
  PEUser* user = getUser(name);
  platform::DefaultsStore::standard().set("username", name);
  currentUserName_ = name;
  // The player list and the title screen find users by their folders, so a
  // user made current has one from now on.
  if (!name.empty()) platform::createDirectories(user->getUserDataFolder());
}

std::string AppDelegate::getUserFolder(const std::string& name) {
  return platform::dataDirectory() + "users/" + name;
}
