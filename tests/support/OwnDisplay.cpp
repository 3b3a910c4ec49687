#include "support/OwnDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace halcytest {
namespace {

// One Xauthority entry of a fresh cookie that matches any address and any
// display number: the server reads it before it has chosen its number, and
// the test's clients read the same file.
bool writeCookie(const std::string& path) {
  std::ifstream random("/dev/urandom", std::ios::binary);
  char cookie[16];
  if (!random.read(cookie, sizeof cookie)) return false;
  std::string entry;
  const auto field = [&entry](const char* data, size_t size) {
    entry.push_back(static_cast<char>(size >> 8));
    entry.push_back(static_cast<char>(size & 0xff));
    entry.append(data, size);
  };
  entry.append("\xff\xff", 2);  // FamilyWild: every address
  field("", 0);                 // the address
  field("", 0);                 // the display number
  static constexpr char kProtocol[] = "MIT-MAGIC-COOKIE-1";
  field(kProtocol, sizeof kProtocol - 1);
  field(cookie, sizeof cookie);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
  return ::close(fd) == 0 && written;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string startOwnDisplay(const std::string& folder) {
  const std::string authority = folder + "xauthority";
  const std::string log = folder + "xvfb.log";
  if (!writeCookie(authority)) return "could not write the display's cookie to " + authority;

  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return "no pipe for the display's number";
  const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (output < 0 || input < 0) return "could not open the display's log " + log;

  // Everything the child needs is made before the fork.
  std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-auth", authority,
                                    "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return "could not start Xvfb";
  if (child == 0) {
    // The server goes when this process goes, even when it is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    ::fcntl(ready[1], F_SETFD, 0);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
  }
  ::close(ready[1]);
  ::close(output);
  ::close(input);

  // The server writes its number once it accepts connections; it closes the
  // pipe unwritten when it cannot start.
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (::poll(&wait, 1, 30000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  ::close(ready[0]);
  if (c != '\n' || number.empty()) return "Xvfb did not start: " + readFile(log);

  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  ::setenv("XAUTHORITY", authority.c_str(), 1);
  return "";
}

}  // namespace halcytest
