// Resource lookup in the resource folder, the writable folder and the file-manager
// operations of the file service on Linux.
#include "engine/platform/FileUtilsApple.h"

#include "engine/base/Log.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/RemoveTree.h"
#include "platform/FileServices.h"
#include "platform/Platform.h"

namespace engine {
namespace {

void logRemovalFailure(const char* path) { log("Fail to remove: %s ", path); }

std::string withoutTrailingSlash(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

FileUtilsApple::FileUtilsApple() : _bundle(platform::Bundle::mainBundle()) {}

FileUtilsApple::~FileUtilsApple() = default;

void FileUtilsApple::setBundle(const platform::Bundle& bundle) {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  _bundle = bundle;
}

// The application's own folder under the XDG data home, made on demand so that
// writes into it succeed on a fresh machine.
std::string FileUtilsApple::getWritablePath() {
  std::lock_guard<std::recursive_mutex> lock(_lookupLock);
  if (!_writablePath.empty()) return _writablePath;
  std::string path = platform::dataDirectory();
  platform::createDirectories(path);
  return path;
}

// Names are handed to the system as the bytes they are: Linux file systems do not
// normalise Unicode, so no decomposition is applied.
std::string FileUtilsApple::toFileSystemPath(const std::string& path) { return path; }

bool FileUtilsApple::probeFile(const std::string& path) {
  if (path.empty()) return false;
  if (isAbsolutePath(path)) return platform::entryExistsAtPath(path);
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return !_bundle.pathForResource(file, folder).empty();
}

// Directories handed in end in '/', so an absolute candidate is a plain join.
std::string FileUtilsApple::fileInDirectory(const std::string& directory, const std::string& filename) {
  if (isAbsolutePath(directory)) {
    std::string path = directory + filename;
    return platform::entryExistsAtPath(path) ? path : "";
  }
  return _bundle.pathForResource(filename, directory);
}

std::string FileUtilsApple::candidateForDirectory(const std::string& dirPath,
                                                  const std::string& resolutionDirectory,
                                                  const std::string& searchPath) {
  std::string path = withoutTrailingSlash(searchPath + resolutionDirectory + dirPath);
  if (isAbsolutePath(path)) return platform::directoryExistsAtPath(path) ? path : "";
  return withoutTrailingSlash(_bundle.pathForResource(path));
}

bool FileUtilsApple::createDirectory(const std::string& dirPath) {
  if (isDirectoryExist(dirPath)) return true;
  return platform::createDirectories(dirPath);
}

bool FileUtilsApple::removeDirectory(const std::string& dirPath) {
  if (dirPath.empty()) return false;
  return removeTree(dirPath, logRemovalFailure);
}

ValueMap FileUtilsApple::getValueMapFromFile(const std::string& filename) {
  Data data = FileUtils::getInstance()->getDataFromFile(filename);
  return getValueMapFromData(reinterpret_cast<const char*>(data.getBytes()),
                             static_cast<int>(data.getSize()));
}

// A list whose root is not a dictionary gives an empty map, as does one that
// cannot be parsed.
ValueMap FileUtilsApple::getValueMapFromData(const char* bytes, int size) {
  Value root;
  if (size <= 0 || !readPropertyList(bytes, static_cast<size_t>(size), &root)) return {};
  if (root.getType() != Value::Type::MAP) return {};
  return std::move(root.asValueMap());
}

ValueVector FileUtilsApple::getValueVectorFromFile(const std::string& filename) {
  std::string fullPath = fullPathForFilename(filename);
  if (fullPath.empty()) return {};
  Data data = getDataFromFile(fullPath);
  Value root;
  if (!readPropertyList(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()),
                        &root) ||
      root.getType() != Value::Type::VECTOR) {
    return {};
  }
  return std::move(root.asValueVector());
}

bool FileUtilsApple::writeDictionaryToFile(ValueMap& dict, const std::string& fullPath) {
  return writeValueMapToFile(dict, fullPath);
}

void FileUtilsApple::dropNullsFromMap(ValueMap& dict) {
  for (auto entry = dict.begin(); entry != dict.end();) {
    Value& value = entry->second;
    if (value.getType() == Value::Type::MAP) dropNullsFromMap(value.asValueMap());
    if (value.getType() == Value::Type::VECTOR) dropNullsFromVector(value.asValueVector());
    entry = value.isNull() ? dict.erase(entry) : std::next(entry);
  }
}

void FileUtilsApple::dropNullsFromVector(ValueVector& vec) {
  for (Value& value : vec) {
    if (value.getType() == Value::Type::MAP) dropNullsFromMap(value.asValueMap());
    if (value.getType() == Value::Type::VECTOR) dropNullsFromVector(value.asValueVector());
  }
  std::erase_if(vec, [](const Value& value) { return value.isNull(); });
}

}  // namespace engine
