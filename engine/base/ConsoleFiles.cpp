// The console's commands on files: uploads into the writable folder and the
// report on the file utilities.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Base64.h"
#include "engine/base/Console.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr size_t kNameBuffer = 512;
const char* const kInvalidFileName = "upload: invalid file name!\n";
const char* const kCantCreateFile = "can't create file!\n";
}  // namespace

void Console::commandUpload(int fd, const std::string&) { commandUpload(fd); }

void Console::commandUpload(int fd) {
  char name[kNameBuffer] = {};
  size_t length = 0;
  for (char c = 0; length + 1 < kNameBuffer && receiveByte(fd, &c) == 1 && c != ' ';) name[length++] = c;
  // Names only: nothing that leaves the writable folder or that a shell or
  // file system treats specially.
  if (std::strpbrk(name, "\t\n\r\"\\%*/:<>?|") != nullptr) {
    Utility::sendToConsole(fd, kInvalidFileName, std::strlen(kInvalidFileName));
    return;
  }
  static const std::string writablePath = FileUtils::getInstance()->getWritablePath();
  const std::string path = writablePath + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    Utility::sendToConsole(fd, kCantCreateFile, std::strlen(kCantCreateFile));
    return;
  }
  for (bool more = true; more;) {
    unsigned char group[4] = {'=', '=', '=', '='};
    for (size_t i = 0; i < sizeof(group); ++i) {
      char c = 0;
      if (receiveByte(fd, &c) != 1 || c == '\n') {
        more = false;  // an incomplete group is dropped
        break;
      }
      group[i] = static_cast<unsigned char>(c);
    }
    if (!more) break;
    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(group, sizeof(group), &decoded);
    if (decodedLength > 0) std::fwrite(decoded, 1, static_cast<size_t>(decodedLength), file);
    std::free(decoded);
  }
  std::fclose(file);
}

void Console::commandFileUtils(int fd, const std::string&) {
  runOnMainThread([fd] { printFileUtils(fd); });
}

void Console::commandFileUtilsSubCommandFlush(int, const std::string&) {
  // The file utilities guard their caches themselves.
  FileUtils::getInstance()->clearPathCaches();
}

void Console::printFileUtils(int fd) {
  FileUtils* files = FileUtils::getInstance();
  Utility::sendFormatted(fd, "%s", "\nSearch Paths:\n");
  for (const std::string& path : files->getSearchPaths()) Utility::sendFormatted(fd, "%s\n", path.c_str());
  Utility::sendFormatted(fd, "%s", "\nResolution Order:\n");
  for (const std::string& entry : files->getResolutionDirectories()) {
    Utility::sendFormatted(fd, "%s\n", entry.c_str());
  }
  Utility::sendFormatted(fd, "%s", "\nWritable Path:\n");
  Utility::sendFormatted(fd, "%s\n", files->getWritablePath().c_str());
  Utility::sendFormatted(fd, "%s", "\nFull Path Cache:\n");
  for (const auto& [name, fullPath] : files->getFullPathCache()) {
    Utility::sendFormatted(fd, "%s -> %s\n", name.c_str(), fullPath.c_str());
  }
  Utility::sendPrompt(fd);
}

}  // namespace engine
