// Saving a copy of a file where the user chooses, through zenity's save dialog.
#include <sys/stat.h>

#include "platform/Platform.h"
#include "platform/linux/PanelProcess.h"

namespace platform {
namespace {

std::string lastComponent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The save dialog; $HALCY_SAVE_PANEL lets tests put a scripted stand-in there.
bool runPanel(const std::string& proposedName, std::string* chosen) {
  return runPanelProgram({panelProgram("HALCY_SAVE_PANEL"), "--file-selection", "--save",
                          "--confirm-overwrite", "--filename=" + proposedName},
                         chosen);
}

}  // namespace

bool exportFileWithSavePanel(const std::string& source) {
  std::string destination;
  if (!runPanel(sanitizedFileName(lastComponent(source)), &destination)) return false;
  if (destination.front() != '/' || !isDirectory(destination.substr(0, destination.find_last_of('/') + 1))) {
    return false;
  }
  copyFile(source, destination);
  struct stat copied {};
  return ::stat(destination.c_str(), &copied) == 0;
}

}  // namespace platform
