// Testing, creating, removing, renaming and listing entries of the file system.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/RemoveTree.h"

namespace engine {
namespace {

constexpr size_t kMaxPath = 4096;
constexpr size_t kMaxName = 256;

using DirectoryId = std::pair<dev_t, ino_t>;

// Reads one folder as the listings see it: each entry's full path, with a trailing
// '/' for folders (links count as what they point to). Stops early at an entry
// whose name or path is too long or that cannot be examined, keeping the rest.
template <typename Visit>
void readDirectory(std::string path, bool includeDots, Visit&& visit) {
  if (path.size() >= kMaxPath) return;
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) return;
  if (!path.empty() && path.back() == '/') path.pop_back();
  while (dirent* entry = ::readdir(directory)) {
    size_t nameLength = std::strlen(entry->d_name);
    if (nameLength >= kMaxName || path.size() + 1 + nameLength >= kMaxPath) break;
    bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
    if (dots && !includeDots) continue;
    std::string entryPath = path + "/" + entry->d_name;
    struct stat info {};
    if (::stat(entryPath.c_str(), &info) != 0) break;
    bool isDirectory = S_ISDIR(info.st_mode);
    if (isDirectory) entryPath.push_back('/');
    visit(entryPath, isDirectory, DirectoryId{info.st_dev, info.st_ino});
  }
  ::closedir(directory);
}

void reportRemovalFailure(const char* path) { std::perror(path); }

}  // namespace

bool FileUtils::isFileExist(const std::string& filename) {
  if (isAbsolutePath(filename)) return probeFile(filename);
  return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (isAbsolutePath(dirPath)) return probeDirectory(dirPath);
  return !fullPathForDirectory(dirPath).empty();
}

bool FileUtils::createDirectory(const std::string& dirPath) {
  if (isDirectoryExist(dirPath)) return true;
  size_t start = 0;
  while (start < dirPath.size()) {
    size_t separator = dirPath.find_first_of("/\\", start);
    if (separator == std::string::npos) separator = dirPath.size();
    std::string partial = dirPath.substr(0, separator);
    if (separator > start && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    start = separator + 1;
  }
  return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
  return removeTree(dirPath, reportRemovalFailure);
}

bool FileUtils::removeFile(const std::string& filepath) { return std::remove(filepath.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
  return renameFile(path + oldname, path + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
  return std::rename(toFileSystemPath(oldfullpath).c_str(), toFileSystemPath(newfullpath).c_str()) == 0;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) {
  std::vector<std::string> files;
  std::string fullPath = fullPathForDirectory(dirPath);
  if (fullPath.empty() || !isDirectoryExist(fullPath)) return files;
  readDirectory(fullPath, true, [&](const std::string& path, bool, DirectoryId) { files.push_back(path); });
  return files;
}

namespace {

// Pre-order walk; the folders on the way down are remembered so that a link back
// to one of them is listed but not entered again.
void listBelow(const std::string& path, std::vector<std::string>* files, std::set<DirectoryId>* ancestors) {
  readDirectory(path, false, [&](const std::string& entryPath, bool isDirectory, DirectoryId id) {
    files->push_back(entryPath);
    if (!isDirectory || !ancestors->insert(id).second) return;
    listBelow(entryPath, files, ancestors);
    ancestors->erase(id);
  });
}

}  // namespace

void FileUtils::listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files) {
  std::string fullPath = fullPathForDirectory(dirPath);
  if (fullPath.empty() || !isDirectoryExist(fullPath)) return;
  std::set<DirectoryId> ancestors;
  struct stat info {};
  if (::stat(fullPath.c_str(), &info) == 0) ancestors.insert({info.st_dev, info.st_ino});
  listBelow(fullPath, files, &ancestors);
}

}  // namespace engine
