// A local user's "settings.json" through the user's own reader: the file is
// read at the user's creation (report tokens found in it move into the file
// credential store and the file is written again), then written back.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzScratchHome.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = halcyfuzz::useScratchHome("user") && Settings::getInstance() != nullptr;
  if (!ready) return 0;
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
