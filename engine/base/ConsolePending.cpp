// TEMPORARY until the services these commands report on are merged.
#include "engine/base/Console.h"
namespace engine {
void Console::commandConfig(int, const std::string&) {}
void Console::commandFileUtils(int, const std::string&) {}
void Console::commandFileUtilsSubCommandFlush(int, const std::string&) {}
void Console::printFileUtils(int) {}
void Console::commandTextures(int, const std::string&) {}
void Console::commandTexturesSubCommandFlush(int, const std::string&) {}
void Console::commandVersion(int, const std::string&) {}
void Console::commandUpload(int) {}
void Console::commandUpload(int fd, const std::string&) { commandUpload(fd); }
void Console::commandResolution(int, const std::string&) {}
void Console::commandResolutionSubCommandEmpty(int, const std::string&) {}
void Console::commandTouchSubCommandTap(int, const std::string&) {}
void Console::commandTouchSubCommandSwipe(int, const std::string&) {}
intptr_t Console::newTouchId() { return 0; }
void Console::postTouch(int, float, float) {}
}  // namespace engine
