// A local user's "settings.json" through the user's own reader: the file is
// read at the user's creation (report tokens found in it move into the file
// credential store and the file is written again), then written back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

std::string scratchRoot() {
  const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  return std::string(shm) + "/halcy-fuzz-user-" + std::to_string(::getpid());
}

bool prepare() {
  static const bool ready = [] {
    const std::string home = scratchRoot();
    std::filesystem::create_directories(home);
    std::atexit([] { std::filesystem::remove_all(scratchRoot()); });
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
    platform::initPlatform();
    for (const char* name : {"settings.json", "contents.json"}) {
      std::ofstream(platform::getApplicationSupportPath(name)) << "{}";
      std::ofstream(platform::getApplicationSupportPath(std::string(name) + ".lock")) << "";
    }
    AppDelegate::getInstance();
    Settings::getInstance();
    return true;
  }();
  return ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!prepare()) return 0;
  const std::string path = PEUser("fuzz").getSettingsJsonPath();
  platform::createDirectories(path.substr(0, path.find_last_of('/')));
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<PEUser> user = PEUser::create("fuzz");
  user->getTimeOverInSec();
  user->getTimeOverText();
  user->isAllowTieUp();
  user->getAnalysisLastUpdated();
  for (const auto& [server, values] : user->getServerValues()) user->getId(server);
  user->save();
  // What was written reads back.
  user->loadFromText(user->serialize());
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
