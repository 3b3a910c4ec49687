// The background twins: each runs its synchronous operation on the IO worker and
// calls back on the main thread with the result. Names that the table says are
// resolved first are resolved here, on the calling thread.
#include <utility>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Fetched when the task runs, not when it is queued: after a replaceInstance in between, the new
// instance does the work on a path the old one may have resolved. No task holds a pointer to the
// object its twin was called on.
FileUtils* service() { return FileUtils::getInstance(); }

}  // namespace

// The lambda's one-argument call picks the synchronous overload, so the twin does not queue itself
// again. A name that resolves to nothing travels as an empty path, which getContents answers with
// NotFound, and the callback gets an empty string, the same as for an empty file.
void FileUtils::getStringFromFile(const std::string& filename, std::function<void(std::string)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->getStringFromFile(path); },
                            std::move(callback), fullPathForFilename(filename));
}

void FileUtils::getDataFromFile(const std::string& filename, std::function<void(Data)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->getDataFromFile(path); },
                            std::move(callback), fullPathForFilename(filename));
}

// The text is moved into the task and the path copied, so the caller's own strings may be gone
// before the write starts.
void FileUtils::writeStringToFile(std::string text, const std::string& fullPath,
                                  std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& data,
                               const std::string& path) { return service()->writeStringToFile(data, path); },
                            std::move(callback), std::move(text), fullPath);
}

void FileUtils::writeDataToFile(Data data, const std::string& fullPath, std::function<void(bool)> callback) {
  performOperationOffthread(
      [](const Data& bytes, const std::string& path) { return service()->writeDataToFile(bytes, path); },
      std::move(callback), std::move(data), fullPath);
}

// Null values are dropped from the task's own map, so the caller's stays as it was. The lambda
// takes a non-const reference because the synchronous writer edits the map it is given.
void FileUtils::writeValueMapToFile(ValueMap dict, const std::string& fullPath,
                                    std::function<void(bool)> callback) {
  performOperationOffthread(
      [](ValueMap& map, const std::string& path) { return service()->writeValueMapToFile(map, path); },
      std::move(callback), std::move(dict), fullPath);
}

void FileUtils::writeValueVectorToFile(ValueVector vecData, const std::string& fullPath,
                                       std::function<void(bool)> callback) {
  performOperationOffthread(
      [](const ValueVector& vector, const std::string& path) {
        return service()->writeValueVectorToFile(vector, path);
      },
      std::move(callback), std::move(vecData), fullPath);
}

// The look-up happens at the call, the test when the task runs. A relative name for a file that an
// earlier queued write has yet to create is therefore looked up before that file exists.
void FileUtils::isFileExist(const std::string& filename, std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->isFileExist(path); },
                            std::move(callback), fullPathForFilename(filename));
}

// Passed on unresolved: the synchronous test does its own look-up, so a relative name is judged by
// the search paths in force when the task runs.
void FileUtils::isDirectoryExist(const std::string& dirPath, std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->isDirectoryExist(path); },
                            std::move(callback), dirPath);
}

void FileUtils::createDirectory(const std::string& dirPath, std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->createDirectory(path); },
                            std::move(callback), dirPath);
}

void FileUtils::removeDirectory(const std::string& dirPath, std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->removeDirectory(path); },
                            std::move(callback), dirPath);
}

// Unlike the synchronous removeFile, which takes its argument as it stands, this deletes whatever
// file the look-up finds for a relative name. With no match the path is empty, the removal fails
// and the callback gets false.
void FileUtils::removeFile(const std::string& filepath, std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->removeFile(path); },
                            std::move(callback), fullPathForFilename(filepath));
}

// The folder and names are joined without a separator, so the folder must end in '/': "saves/"
// with "a" and "b" renames "saves/a" to "saves/b", while "saves" would aim at "savesa".
void FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name,
                           std::function<void(bool)> callback) {
  performOperationOffthread([](const std::string& folder, const std::string& from,
                               const std::string& to) { return service()->renameFile(folder, from, to); },
                            std::move(callback), path, oldname, name);
}

void FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath,
                           std::function<void(bool)> callback) {
  performOperationOffthread(
      [](const std::string& from, const std::string& to) { return service()->renameFile(from, to); },
      std::move(callback), oldfullpath, newfullpath);
}

// A full path whose file is gone by the time the task runs gives -1, not 0.
void FileUtils::getFileSize(const std::string& filepath, std::function<void(int64_t)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->getFileSize(path); },
                            std::move(callback), fullPathForFilename(filepath));
}

// The list includes the "." and ".." entries, as "/data/./" and "/data/../" for the folder
// "/data".
void FileUtils::listFilesAsync(const std::string& dirPath,
                               std::function<void(std::vector<std::string>)> callback) {
  performOperationOffthread([](const std::string& path) { return service()->listFiles(path); },
                            std::move(callback), fullPathForDirectory(dirPath));
}

void FileUtils::listFilesRecursivelyAsync(const std::string& dirPath,
                                          std::function<void(std::vector<std::string>)> callback) {
  performOperationOffthread(
      [](const std::string& path) {
        // The synchronous walk fills a vector through a pointer and returns nothing, but the
        // off-thread helper needs a value to pass on, so the vector is made here and returned.
        std::vector<std::string> files;
        service()->listFilesRecursively(path, &files);
        return files;
      },
      std::move(callback), fullPathForDirectory(dirPath));
}

}  // namespace engine
