/*
 * Builds the dialog's command line on the calling thread, then runs the dialog on a detached
 * thread that blocks until it ends. The answer is checked there and posted to the main queue, so
 * the completion runs when that queue is drained, with an empty string for any failure.
 */
#include "platform/linux/OpenPanel.h"

#include <strings.h>
#include <sys/stat.h>

#include <thread>

#include "platform/MainQueue.h"
#include "platform/ModalWindow.h"
#include "platform/linux/DialogAttachment.h"
#include "platform/linux/PanelProcess.h"

namespace platform {

bool hasAllowedExtension(const std::string& path, const std::vector<std::string>& extensions) {
  if (extensions.empty()) return true;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // In "/a.b/clip" the last dot belongs to a folder, so the file has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = path.substr(dot + 1);
  for (const std::string& allowed : extensions) {
    if (::strcasecmp(extension.c_str(), allowed.c_str()) == 0) return true;
  }
  return false;
}

void showOpenPanel(const std::vector<std::string>& extensions,
                   std::function<void(const std::string&)> completion) {
  std::vector<std::string> arguments = {panelProgram("HALCY_OPEN_PANEL"), "--file-selection"};
  if (!extensions.empty()) {
    std::string filter = "--file-filter=";
    for (const std::string& extension : extensions) filter += "*." + extension + " ";
    // Drops the last space: "mov" and "mp4" give "--file-filter=*.mov *.mp4".
    filter.pop_back();
    arguments.push_back(filter);
  }
  // A child of the application's window, so it stays above it; not modal, as
  // the window goes on taking input while the user chooses.
  const unsigned long parent = modalParentWindowId();
  for (std::string& argument : dialogParentArguments()) arguments.push_back(std::move(argument));
  // The panel is not modal: the frame loop goes on while the user chooses.
  std::thread([arguments = std::move(arguments), parent, extensions, completion = std::move(completion)]() mutable {
    std::string chosen;
    DialogAttachment attachment(parent);
    if (!runPanelProgram(std::move(arguments), &chosen, [&attachment](pid_t dialog) { attachment.attach(dialog); })) {
      // Text printed before a failure may still be in the string.
      chosen.clear();
    }
    struct stat info {};
    // The filter does not bind what the program prints, so the path is checked again; stat follows
    // links, so a link to a regular file passes.
    if (!chosen.empty() && (chosen.front() != '/' || !hasAllowedExtension(chosen, extensions) ||
                            ::stat(chosen.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
      chosen.clear();
    }
    MainQueue::sharedInstance().post(
        [completion = std::move(completion), chosen = std::move(chosen)] { completion(chosen); });
  }).detach();
}

}  // namespace platform
