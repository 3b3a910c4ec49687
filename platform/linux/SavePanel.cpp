// Saving a copy of a file where the user chooses, through zenity's save dialog.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/Platform.h"

extern char** environ;

namespace platform {
namespace {

// The dialog program: $HALCY_SAVE_PANEL lets tests put a scripted stand-in there.
std::string panelProgram() {
  const char* stand_in = std::getenv("HALCY_SAVE_PANEL");
  return stand_in != nullptr && *stand_in != '\0' ? stand_in : "zenity";
}

std::string lastComponent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs the dialog with arguments only (no shell) and returns what it printed;
// false when it could not start or ended with a non-zero status (cancelled).
bool runPanel(const std::string& proposedName, std::string* chosen) {
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::string program = panelProgram();
  std::vector<std::string> arguments = {program, "--file-selection", "--save", "--confirm-overwrite",
                                        "--filename=" + proposedName};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (started != 0) {
    ::close(output[0]);
    return false;
  }
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(output[0], buffer, sizeof(buffer));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    chosen->append(buffer, static_cast<size_t>(count));
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  while (!chosen->empty() && (chosen->back() == '\n' || chosen->back() == '\r')) chosen->pop_back();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !chosen->empty();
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
