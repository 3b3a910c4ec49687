// TEMPORARY until the file utilities and the texture cache are merged.
#include "engine/base/Console.h"
namespace engine {
void Console::commandFileUtils(int, const std::string&) {}
void Console::commandFileUtilsSubCommandFlush(int, const std::string&) {}
void Console::printFileUtils(int) {}
void Console::commandTextures(int, const std::string&) {}
void Console::commandTexturesSubCommandFlush(int, const std::string&) {}
void Console::commandUpload(int) {}
void Console::commandUpload(int fd, const std::string&) { commandUpload(fd); }
}  // namespace engine
