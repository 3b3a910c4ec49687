// The console's reports on engine services: the configuration, the texture
// cache and the version.
#include <string>

#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/EngineVersion.h"
#include "engine/renderer/TextureCache.h"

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

void Console::commandTextures(int fd, const std::string&) {
  runOnMainThread([fd] {
    Utility::sendFormatted(fd, "%s",
                           Director::getInstance()->getTextureCache()->getCachedTextureInfo().c_str());
    Utility::sendPrompt(fd);
  });
}

void Console::commandTexturesSubCommandFlush(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->getTextureCache()->removeAllTextures(); });
}

}  // namespace engine
