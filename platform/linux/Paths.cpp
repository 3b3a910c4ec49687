// XDG base directories and the resource folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Platform.h"

namespace platform {
namespace {

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string("/tmp");
}

// An XDG variable counts only when it holds an absolute path.
std::string xdgRoot(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return withSlash(value);
  return withSlash(homeDirectory() + "/" + fallbackBelowHome);
}

}  // namespace

std::string dataDirectory() { return xdgRoot("XDG_DATA_HOME", ".local/share") + kBundleId + "/"; }

std::string cacheDirectory() { return userCacheRoot() + kBundleId + "/"; }

std::string configDirectory() { return xdgRoot("XDG_CONFIG_HOME", ".config") + kBundleId + "/"; }

std::string userCacheRoot() { return xdgRoot("XDG_CACHE_HOME", ".cache"); }

std::string resourceDirectory() {
  const char* overridden = std::getenv("HALCY_RESOURCES");
  if (overridden && *overridden) return withSlash(overridden);
  char buffer[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) return "Resources/";
  const std::string exe(buffer, static_cast<size_t>(length));
  const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
  // A build folder holds the resources beside the program; an installation
  // keeps the program in bin/ and its resources in share/halcy/.
  const std::string beside = folder + "Resources/";
  // The executable's path is the kernel's, without "." or "..": its folder's
  // parent is the folder's name up to its last slash but one.
  const size_t parentEnd = folder.find_last_of('/', folder.size() >= 2 ? folder.size() - 2 : 0);
  const std::string installed =
      folder.substr(0, parentEnd == std::string::npos ? 0 : parentEnd + 1) + "share/halcy/";
  struct stat info {};
  if (::stat(beside.c_str(), &info) != 0 && ::stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return installed;
  }
  return beside;
}

bool createDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    start = slash + 1;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
