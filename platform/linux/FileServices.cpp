// The Documents folder and existence tests.
#include "platform/FileServices.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

// The root keeps its slash: "/" stays "/", while "/home/a//" becomes "/home/a".
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives /tmp, so the result is never empty.
  return withoutTrailingSlash(home && *home ? std::string(home) : std::string("/tmp"));
}

// Expands the one form user-dirs.dirs uses: "$HOME/..." or an absolute path.
std::string expandUserDir(std::string value) {
  // Cuts the five characters of $HOME and keeps the slash: "$HOME/Music" becomes the home folder
  // plus "/Music".
  if (value.rfind("$HOME", 0) == 0) return homeDirectory() + value.substr(5);
  return value;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" as xdg-user-dirs writes it.
std::string userDirFromFile(const std::string& name) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as if it were not set.
  std::string folder = config && config[0] == '/' ? std::string(config) : homeDirectory() + "/.config";
  std::ifstream file(folder + "/user-dirs.dirs");
  std::string line;
  const std::string key = name + "=";
  while (std::getline(file, line)) {
    // The key must start the line, so commented-out entries do not count.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    value = expandUserDir(value);
    // A value that is empty or still relative after expansion is passed over, and a later line for
    // the same name may answer instead.
    if (!value.empty() && value.front() == '/') return value;
  }
  return "";
}

// The user folder named `name` (XDG_DOCUMENTS_DIR, XDG_PICTURES_DIR) from the
// environment or user-dirs.dirs, else `fallback` below the home folder.
std::string userDirectory(const std::string& name, const char* fallback) {
  const char* fromEnvironment = std::getenv(name.c_str());
  // The environment wins over the file, but only with an absolute path.
  if (fromEnvironment && fromEnvironment[0] == '/') return withoutTrailingSlash(fromEnvironment);
  std::string fromFile = userDirFromFile(name);
  if (!fromFile.empty()) return withoutTrailingSlash(fromFile);
  return homeDirectory() + "/" + fallback;
}

}  // namespace

std::string documentsDirectory() { return userDirectory("XDG_DOCUMENTS_DIR", "Documents"); }

std::string picturesDirectory() { return userDirectory("XDG_PICTURES_DIR", "Pictures"); }

bool entryExistsAtPath(const std::string& path) {
  struct stat info {};
  // stat follows links, so a dangling link counts as nothing there; an empty path is answered
  // without asking the system.
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool directoryExistsAtPath(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
