// A data root, cache and configuration folder in memory for the fuzz targets
// that read stored files through the application's services, removed when the
// process ends: the locked configuration files keep every start from
// replacing them, and the credential store is the file one.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"

namespace halcyfuzz {

// Once per process; `name` tells the targets' folders apart.
inline bool useScratchHome(const std::string& name) {
  static std::string home;
  if (!home.empty()) return true;
  home = scratchPath(name);
  std::filesystem::create_directories(home);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
  platform::initPlatform();
  for (const char* file : {"settings.json", "contents.json"}) {
    std::ofstream(platform::getApplicationSupportPath(file)) << "{}";
    std::ofstream(platform::getApplicationSupportPath(std::string(file) + ".lock")) << "";
  }
  // The application's one object, kept to the end of the process.
  if (AppDelegate::getInstance() == nullptr) new AppDelegate();
  return true;
}

// Runs what a reply, a worker or a request posted to the main thread.
inline void drainMainThread() {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  for (int i = 0; i < 4; ++i) scheduler->update(0.0f);
}

}  // namespace halcyfuzz
