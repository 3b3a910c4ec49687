// Saving a copy of a file where the user chooses, through zenity's save dialog.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileServices.h"
#include "platform/ModalWindow.h"
#include "platform/Platform.h"
#include "platform/linux/DialogAttachment.h"
#include "platform/linux/PanelProcess.h"

namespace platform {
namespace {

std::string lastComponent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder the dialog starts in: the user's documents, or the home folder
// while there are none.
std::string startFolder() {
  const std::string documents = documentsDirectory();
  if (directoryExistsAtPath(documents)) return documents;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return documents;
  std::string folder = home;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The save dialog; $HALCY_SAVE_PANEL lets tests put a scripted stand-in there.
// It is a modal child of the application's window, which goes on being served
// while the main thread waits for the answer.
bool runPanel(const std::string& proposedName, std::string* chosen) {
  std::vector<std::string> arguments = {panelProgram("HALCY_SAVE_PANEL"), "--file-selection", "--save",
                                        "--confirm-overwrite", "--filename=" + startFolder() + "/" + proposedName,
                                        "--modal"};
  const unsigned long parent = modalParentWindowId();
  for (std::string& argument : dialogParentArguments()) arguments.push_back(std::move(argument));
  ModalWindow* window = modalWindow();
  if (window == nullptr) return runPanelProgram(std::move(arguments), chosen);
  DialogAttachment attachment(parent);
  window->beginModalWait();
  const bool answered = runPanelProgram(std::move(arguments), chosen, [window, &attachment](pid_t dialog) {
    window->serveModalWait();
    attachment.attach(dialog);
  });
  window->endModalWait();
  return answered;
}

}  // namespace

bool exportFileWithSavePanel(const std::string& source) {
  std::string destination;
  if (!runPanel(sanitizedFileName(lastComponent(source)), &destination)) return false;
  if (destination.front() != '/' || !isDirectory(destination.substr(0, destination.find_last_of('/') + 1))) {
    return false;
  }
  // A file the user chose to replace stays whole until the copy is complete,
  // and a copy that fails is reported as failed.
  return copyFileAtomically(source, destination);
}

}  // namespace platform
