// Process entry of the application.
//
// Makes the application object and runs it until its window closes; the exit
// status is the run's: 0 after the window closed, 1 when the start failed
// (no display, no window). --frames N ends the run after N drawn frames, for
// scripted runs and the start-up benchmark.
//
// Every other argument is a URL ("halcy://...") or a file the desktop opened
// with the application. Only one instance runs per user: a later launch hands
// its arguments to the running one and ends; the running one takes them from
// the opened-URL queue each frame. A file named by its path becomes a "file"
// URL of its absolute path first: the running instance may have started in
// another folder.
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "platform/OpenedUrlQueue.h"
#include "platform/Platform.h"
#include "platform/ProcessEntry.h"
#include "platform/SingleInstance.h"
#include "shell/AppDelegate.h"
#include "shell/ScriptedRunReport.h"
#include "utils/PEUrl.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) { g_interrupted = 1; }

// Whether the argument begins with a URL scheme and its ":".
bool hasScheme(const std::string& argument) {
  const size_t colon = argument.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (std::isalpha(static_cast<unsigned char>(argument[0])) == 0) return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(argument[i]);
    if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// A URL stays as it is; a path becomes the "file" URL of its absolute path,
// made as for a file dropped on the window.
std::string openedArgumentUrl(const std::string& argument) {
  if (hasScheme(argument)) return argument;
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(argument, error);
  if (error) path = argument;
  return PEUrl::fileUrlFromPath(path.lexically_normal().string());
}

// frames stays 0 (run until the window closes) without --frames.
bool parseArguments(int argc, char** argv, long& frames, std::vector<std::string>& opened) {
  frames = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) != 0) {
      opened.push_back(openedArgumentUrl(argv[i]));
      continue;
    }
    if (std::strcmp(argv[i], "--frames") != 0 || i + 1 >= argc) return false;
    char* end = nullptr;
    frames = std::strtol(argv[++i], &end, 10);
    if (end == argv[i] || *end != '\0' || frames < 1) return false;
  }
  return true;
}

void endView() {
  // Ended as the window's close button ends it: the director purges itself at
  // the start of the next frame, so the scenes clean up and the caches go
  // while the application is whole, and then ends the view. A view ended on
  // its own would leave the director to the end of the process.
  if (engine::Director* director = engine::Director::existingInstance()) director->end();
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 0;
  std::vector<std::string> opened;
  if (!parseArguments(argc, argv, frames, opened)) {
    std::fprintf(stderr, "usage: %s [--frames N] [URL or file ...]   (N >= 1)\n", argv[0]);
    return 2;
  }
  platform::SingleInstance instance(platform::SingleInstance::defaultSocketPath());
  if (instance.handOver(opened)) return 0;
  // When the socket cannot be made this launch still runs, only without hand-over.
  instance.listen(platform::OpenedUrlQueue::sharedInstance());
  platform::OpenedUrlQueue::sharedInstance().push(opened);
  platform::setQuitHandler(endView);

  if (!platform::hasDisplay()) {
    std::fprintf(stderr, "%s: no display to open a window on (DISPLAY is not set)\n", argv[0]);
    return 1;
  }

  platform::catchInterrupt(onInterrupt);

  int status = 0;
  {
    AppDelegate application;
    // Ctrl+C and --frames end the run the way the window's close button does.
    long framesLeft = frames;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "director_after_draw", [&framesLeft, frames](engine::EventCustom*) {
          if (g_interrupted != 0 || (frames > 0 && --framesLeft <= 0)) endView();
        });
    ScriptedRunReport::installFromEnvironment();
    status = application.run();
    if (status != 0) std::fprintf(stderr, "%s: the application could not start\n", argv[0]);
  }
  return status;
}
