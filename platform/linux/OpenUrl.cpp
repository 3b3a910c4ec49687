#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#include "platform/Platform.h"

extern char** environ;

namespace platform {
namespace {
// The only kinds of address the application hands to the desktop: web pages
// and mail. Anything else (file:, custom schemes) could start arbitrary programs.
constexpr const char* kAllowedSchemes[] = {"http", "https", "mailto"};

bool hasAllowedScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kAllowedSchemes), std::end(kAllowedSchemes),
                     [&](const char* allowed) { return scheme == allowed; });
}
}  // namespace

bool openUrl(const std::string& url) {
  if (!hasAllowedScheme(url)) return false;
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may outlive the call by a while; reaping it on the side keeps
  // the caller from waiting and leaves no zombie behind.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace platform
