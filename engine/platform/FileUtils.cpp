// The file service's singleton and the resolution of names to full paths.
//
// Every resolution runs under _lookupLock from start to end, probes included, so
// the main thread and the background IO worker resolve one after the other.
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "engine/platform/FileUtilsApple.h"

namespace engine {
namespace {

// Made, replaced and destroyed under the lock, so threads that ask for the
// service at once (a project restore's workers) get the same one.
std::atomic<FileUtils*> s_sharedFileUtils{nullptr};
std::recursive_mutex& instanceLock() {
  static std::recursive_mutex lock;
  return lock;
}
// Process-wide, and only ever read: a missing file is never reported.
bool s_reportMissingFiles = true;

bool endsWithSlash(const std::string& path) { return !path.empty() && path.back() == '/'; }

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  if (FileUtils* shared = s_sharedFileUtils.load(std::memory_order_acquire)) return shared;
  std::lock_guard<std::recursive_mutex> guard(instanceLock());
  FileUtils* shared = s_sharedFileUtils.load(std::memory_order_acquire);
  if (shared != nullptr) return shared;
  shared = new FileUtilsApple();
  if (!shared->init()) {
    delete shared;
    return nullptr;
  }
  s_sharedFileUtils.store(shared, std::memory_order_release);
  return shared;
}

void FileUtils::destroyInstance() {
  std::lock_guard<std::recursive_mutex> guard(instanceLock());
  delete s_sharedFileUtils.exchange(nullptr, std::memory_order_acq_rel);
}

void FileUtils::replaceInstance(FileUtils* instance) {
  std::lock_guard<std::recursive_mutex> guard(instanceLock());
  FileUtils* old = s_sharedFileUtils.load(std::memory_order_acquire);
  if (instance == old) return;
  s_sharedFileUtils.store(instance, std::memory_order_release);
  delete old;
}

FileUtils::FileUtils() = default;

FileUtils::~FileUtils() = default;

bool FileUtils::init() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  _searchPaths.push_back(_resourceRootPath);
  _resolutionDirectories.push_back("");
  return true;
}

void FileUtils::clearPathCaches() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  _fullPathCache.clear();
  _directoryPathCache.clear();
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string FileUtils::applyFilenameLookup(const std::string& filename) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  auto found = _filenameLookup.find(filename);
  return found == _filenameLookup.end() ? filename : found->second.asString();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (filename.empty()) return "";
  if (isAbsolutePath(filename)) return filename;
  auto cached = _fullPathCache.find(filename);
  if (cached != _fullPathCache.end()) return cached->second;

  const std::string lookedUp = applyFilenameLookup(filename);
  for (const std::string& searchPath : _searchPaths) {
    for (const std::string& resolution : _resolutionDirectories) {
      std::string candidate = candidateForFile(lookedUp, resolution, searchPath);
      if (!candidate.empty()) {
        _fullPathCache[filename] = candidate;
        return candidate;
      }
    }
  }
  (void)isReportMissingFiles();
  return "";
}

std::string FileUtils::fullPathForDirectory(const std::string& dirPath) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (dirPath.empty()) return "";
  if (isAbsolutePath(dirPath)) return dirPath;
  auto cached = _directoryPathCache.find(dirPath);
  if (cached != _directoryPathCache.end()) return cached->second;

  const std::string lookedUp = applyFilenameLookup(withSlash(dirPath));
  for (const std::string& searchPath : _searchPaths) {
    for (const std::string& resolution : _resolutionDirectories) {
      std::string candidate = candidateForDirectory(lookedUp, resolution, searchPath);
      if (!candidate.empty() && probeDirectory(candidate)) {
        _directoryPathCache[dirPath] = candidate;
        return candidate;
      }
    }
  }
  (void)isReportMissingFiles();
  return "";
}

// The resolution folder sits after the name's own folders: images/a.png with hd/
// is looked for as images/hd/a.png.
std::string FileUtils::candidateForFile(const std::string& filename, const std::string& resolutionDirectory,
                                        const std::string& searchPath) {
  size_t slash = filename.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : filename.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? filename : filename.substr(slash + 1);
  return fileInDirectory(searchPath + folder + resolutionDirectory, file);
}

std::string FileUtils::candidateForDirectory(const std::string& dirPath,
                                             const std::string& resolutionDirectory,
                                             const std::string& searchPath) {
  return searchPath + resolutionDirectory + dirPath;
}

std::string FileUtils::fileInDirectory(const std::string& directory, const std::string& filename) {
  std::string path = withSlash(directory) + filename;
  return probeFile(path) ? path : "";
}

bool FileUtils::probeDirectory(const std::string& dirPath) {
  struct stat info {};
  return ::stat(toFileSystemPath(dirPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FileUtils::fullPathNextToFile(const std::string& filename, const std::string& relativeFile) {
  size_t slash = relativeFile.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : relativeFile.substr(0, slash + 1);
  return folder + applyFilenameLookup(filename);
}

void FileUtils::setFilenameLookup(const ValueMap& filenameLookup) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  _fullPathCache.clear();
  _directoryPathCache.clear();
  _filenameLookup = filenameLookup;
}

// A file that is missing, empty, of another version or of another shape leaves the
// lookup as it was.
void FileUtils::loadFilenameLookupFile(const std::string& filename) {
  std::string fullPath = fullPathForFilename(filename);
  if (fullPath.empty()) return;
  ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(fullPath);
  if (dict.empty()) return;
  auto metadata = dict.find("metadata");
  if (metadata == dict.end() || metadata->second.getType() != Value::Type::MAP) return;
  const ValueMap& meta = metadata->second.asValueMap();
  auto version = meta.find("version");
  if (version == meta.end() || version->second.asInt() != 1) return;
  auto filenames = dict.find("filenames");
  if (filenames == dict.end() || filenames->second.getType() != Value::Type::MAP) return;
  setFilenameLookup(filenames->second.asValueMap());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (&searchPaths != &_searchPathsAsGiven) _searchPathsAsGiven = searchPaths;
  _fullPathCache.clear();
  _directoryPathCache.clear();
  _searchPaths.clear();
  bool rootGiven = false;
  for (const std::string& given : _searchPathsAsGiven) {
    std::string prefix = isAbsolutePath(given) ? "" : _resourceRootPath;
    std::string entry = prefix + given;
    // The slash test looks at the path as given, not at the prefixed entry.
    if (!given.empty() && !endsWithSlash(given)) entry.push_back('/');
    if (given == _resourceRootPath) rootGiven = true;
    _searchPaths.push_back(entry);
  }
  if (!rootGiven) _searchPaths.push_back(_resourceRootPath);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  std::string entry = withSlash(isAbsolutePath(path) ? path : _resourceRootPath + path);
  if (front) {
    _searchPathsAsGiven.insert(_searchPathsAsGiven.begin(), path);
    _searchPaths.insert(_searchPaths.begin(), entry);
  } else {
    _searchPathsAsGiven.push_back(path);
    _searchPaths.push_back(entry);
  }
}

std::vector<std::string> FileUtils::getSearchPaths() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  return _searchPaths;
}

std::vector<std::string> FileUtils::getSearchPathsAsGiven() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  return _searchPathsAsGiven;
}

void FileUtils::setResolutionDirectories(const std::vector<std::string>& directories) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (directories == _resolutionDirectories) return;
  _fullPathCache.clear();
  _directoryPathCache.clear();
  std::vector<std::string> stored;
  bool emptyGiven = false;
  for (const std::string& directory : directories) {
    if (directory.empty()) emptyGiven = true;
    stored.push_back(withSlash(directory));
  }
  if (!emptyGiven) stored.push_back("");
  _resolutionDirectories = std::move(stored);
}

void FileUtils::addResolutionDirectory(const std::string& directory, bool front) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  std::string entry = withSlash(directory);
  if (front) {
    _resolutionDirectories.insert(_resolutionDirectories.begin(), entry);
  } else {
    _resolutionDirectories.push_back(entry);
  }
}

std::vector<std::string> FileUtils::getResolutionDirectories() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  return _resolutionDirectories;
}

const std::string& FileUtils::getResourceRootPath() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  return _resourceRootPath;
}

void FileUtils::setResourceRootPath(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (path == _resourceRootPath) return;
  _fullPathCache.clear();
  _directoryPathCache.clear();
  _resourceRootPath = withSlash(path);
  setSearchPaths(_searchPathsAsGiven);
}

void FileUtils::setWritablePath(const std::string& writablePath) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  _writablePath = writablePath;
}

void FileUtils::setReportMissingFiles(bool report) { s_reportMissingFiles = report; }

bool FileUtils::isReportMissingFiles() { return s_reportMissingFiles; }

}  // namespace engine
