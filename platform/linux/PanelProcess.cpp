/*
 * Starts the program with its standard output on a pipe, collects what it prints until the pipe
 * closes, then reaps it and judges its exit status. The call blocks its thread throughout; a given
 * callback runs on that same thread between waits.
 */
#include "platform/linux/PanelProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform {
namespace {

// How long a wait for the dialog's answer lasts before the caller is called
// again: about a frame, so the window manager's pings are answered at once.
constexpr int kServeIntervalMs = 15;

}  // namespace

std::string panelProgram(const char* variable) {
  const char* stand_in = std::getenv(variable);
  return stand_in != nullptr && *stand_in != '\0' ? stand_in : "zenity";
}

bool runPanelProgram(std::vector<std::string> arguments, std::string* chosen,
                     const std::function<void(pid_t)>& whileWaiting) {
  if (arguments.empty()) return false;
  int output[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy made as its standard output
  // stays open.
  if (::pipe2(output, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<char*> argv;
  // These pointers reach into the strings of `arguments`, which must stay unchanged until the
  // spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int started = posix_spawnp(&child, arguments.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (started != 0) {
    ::close(output[0]);
    return false;
  }
  char buffer[4096];
  for (;;) {
    if (whileWaiting) {
      pollfd answer{output[0], POLLIN, 0};
      const int ready = ::poll(&answer, 1, kServeIntervalMs);
      whileWaiting(child);
      // On a timeout or a signal there is nothing to read yet; otherwise, a closed pipe included,
      // the read below will not block.
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    }
    ssize_t count = ::read(output[0], buffer, sizeof(buffer));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    // Appends, so the caller passes an empty string.
    chosen->append(buffer, static_cast<size_t>(count));
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  while (!chosen->empty() && (chosen->back() == '\n' || chosen->back() == '\r')) chosen->pop_back();
  // A program killed by a signal counts as failed, whatever it printed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !chosen->empty();
}

}  // namespace platform
