#include "projects/PEProjectFolders.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/Platform.h"
#include "utils/PELog.h"

namespace {

std::string nameOf(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// "project<digits>.unpacking": where builds before the partial folders
// unpacked a downloaded work beside its folder.
bool isOldUnpackingFolder(const std::string& name) {
  constexpr std::string_view kProject = "project";
  constexpr std::string_view kUnpacking = ".unpacking";
  if (!name.starts_with(kProject) || !name.ends_with(kUnpacking)) return false;
  const std::string_view digits =
      std::string_view(name).substr(kProject.size(), name.size() - kProject.size() - kUnpacking.size());
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A rename lasts a power cut only once its folder is on the disk.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string PEProjectFolders::partialPrefixOf(const std::string& folder) {
  return std::string(kPartialPrefix) + nameOf(folder);
}

std::string PEProjectFolders::parentOf(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : folder.substr(0, slash);
}

int PEProjectFolders::moveIntoPlace(const std::string& staged, const std::string& folder) {
  // A folder in the way that is not empty is never replaced.
  if (::rename(staged.c_str(), folder.c_str()) != 0) return errno;
  syncFolder(parentOf(folder));
  return 0;
}

int PEProjectFolders::moveOutOfReach(const std::string& folder, std::string* removed) {
  if (!platform::isDirectory(folder)) return ENOENT;
  // An empty folder of a new name, which the rename then replaces: two
  // removals of the same project never meet.
  std::string pattern = parentOf(folder) + "/" + kRemovedPrefix + nameOf(folder) + ".XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return errno;
  if (::rename(folder.c_str(), pattern.c_str()) != 0) {
    const int error = errno;
    ::rmdir(pattern.c_str());
    return error;
  }
  syncFolder(parentOf(folder));
  *removed = pattern;
  return 0;
}

void PEProjectFolders::removeLeftovers(const std::string& projectsFolder) {
  for (const std::string& name : platform::listDirectory(projectsFolder)) {
    if (!name.starts_with(kPartialPrefix) && !name.starts_with(kRemovedPrefix)) continue;
    PELog("removing the leftover folder %s", name.c_str());
    platform::removeFile(projectsFolder + "/" + name);
  }
}

void PEProjectFolders::removeLeftoversBelow(const std::string& root, int depth,
                                            std::filesystem::file_time_type before) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
  for (fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
    std::error_code ignored;
    if (!walk->is_directory(ignored) || walk->is_symlink(ignored)) {
      walk.disable_recursion_pending();
      continue;
    }
    const std::string name = walk->path().filename().string();
    const bool leftover =
        name.starts_with(kPartialPrefix) || name.starts_with(kRemovedPrefix) || isOldUnpackingFolder(name);
    // A project's own folders are the project's; and the walk goes no deeper
    // than the lists' folders lie.
    const bool project = name.starts_with("project") && name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[7]));
    if (leftover || project || walk.depth() >= depth) walk.disable_recursion_pending();
    if (!leftover) continue;
    const fs::file_time_type changed = fs::last_write_time(walk->path(), ignored);
    if (ignored || changed >= before) continue;
    PELog("removing the leftover folder %s", walk->path().c_str());
    platform::removeFile(walk->path().string());
  }
}
