// The console's reports on engine services: the configuration, the texture
// cache and the version.
#include <string>

#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/EngineVersion.h"

namespace engine {

void Console::commandConfig(int fd, const std::string&) {
  runOnMainThread([fd] {
    Utility::sendFormatted(fd, "%s", Configuration::getInstance()->getInfo().c_str());
    Utility::sendPrompt(fd);
  });
}

void Console::commandVersion(int fd, const std::string&) {
  Utility::sendFormatted(fd, "%s\n", engineVersion());
}

}  // namespace engine
