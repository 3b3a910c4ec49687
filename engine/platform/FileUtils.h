// The engine's one access point to resources and to the file system.
//
// Resource names resolve to full paths through search paths, resolution folders and
// a lookup dictionary, with caches; the rest reads, writes, tests and lists files.
// FileUtilsApple supplies the resource-folder probes and property lists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Value.h"
#include "engine/platform/ResizableBuffer.h"

namespace engine {

class FileUtils {
 public:
  enum class Status { Ok = 0, NotFound = 1, OpenFailed = 2, ReadFailed = 3, NotRegularFile = 7 };

  // The one instance, made and initialised on first use; null when init fails.
  static FileUtils* getInstance();
  static void destroyInstance();
  // Destroys the current instance and takes ownership of `instance`.
  static void replaceInstance(FileUtils* instance);

  virtual ~FileUtils();

  virtual void clearPathCaches();

  // Reading (whole files; the status is dropped by the string and Data readers).
  virtual std::string getStringFromFile(const std::string& filename);
  virtual void getStringFromFile(const std::string& filename, std::function<void(std::string)> callback);
  virtual Data getDataFromFile(const std::string& filename);
  virtual void getDataFromFile(const std::string& filename, std::function<void(Data)> callback);
  virtual Status getContents(const std::string& filename, ResizableBuffer* buffer);
  // A malloc'd copy of one zip entry, freed by the caller; null on any failure.
  virtual unsigned char* readFileFromZip(const std::string& zipFilePath, const std::string& filename,
                                         int64_t* size);

  // Lookup.
  virtual std::string fullPathForFilename(const std::string& filename);
  virtual std::string fullPathForDirectory(const std::string& dirPath);
  virtual void loadFilenameLookupFile(const std::string& filename);
  virtual void setFilenameLookup(const ValueMap& filenameLookup);
  virtual std::string fullPathNextToFile(const std::string& filename, const std::string& relativeFile);
  // The name the filename lookup dictionary gives for filename, or filename itself.
  virtual std::string applyFilenameLookup(const std::string& filename);
  virtual void setResolutionDirectories(const std::vector<std::string>& directories);
  virtual void addResolutionDirectory(const std::string& directory, bool front = false);
  virtual std::vector<std::string> getResolutionDirectories();
  // A copy of the cache of full paths by requested name, taken under the look-up lock.
  std::unordered_map<std::string, std::string> getFullPathCache() {
    std::lock_guard<std::recursive_mutex> lock(_lookupLock);
    return _fullPathCache;
  }
  virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
  virtual std::vector<std::string> getSearchPaths();
  virtual std::vector<std::string> getSearchPathsAsGiven();
  virtual std::string getWritablePath() = 0;
  virtual void setWritablePath(const std::string& writablePath);
  virtual void setReportMissingFiles(bool report);
  virtual bool isReportMissingFiles();

  // Property lists.
  virtual ValueMap getValueMapFromFile(const std::string& filename);
  virtual ValueMap getValueMapFromData(const char* bytes, int size);
  virtual bool writeDictionaryToFile(ValueMap& dict, const std::string& fullPath);

  // Writing (to full paths, atomically).
  virtual bool writeStringToFile(const std::string& text, const std::string& fullPath);
  virtual void writeStringToFile(std::string text, const std::string& fullPath,
                                 std::function<void(bool)> callback);
  virtual bool writeDataToFile(const Data& data, const std::string& fullPath);
  virtual void writeDataToFile(Data data, const std::string& fullPath, std::function<void(bool)> callback);
  virtual bool writeValueMapToFile(ValueMap& dict, const std::string& fullPath);
  virtual void writeValueMapToFile(ValueMap dict, const std::string& fullPath,
                                   std::function<void(bool)> callback);
  virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);
  virtual void writeValueVectorToFile(ValueVector vecData, const std::string& fullPath,
                                      std::function<void(bool)> callback);

  virtual std::string toFileSystemPath(const std::string& path);
  virtual ValueVector getValueVectorFromFile(const std::string& filename);

  // Entries, folders and sizes.
  virtual bool isFileExist(const std::string& filename);
  virtual void isFileExist(const std::string& filename, std::function<void(bool)> callback);
  virtual std::string getFileExtension(const std::string& filePath);
  virtual bool isAbsolutePath(const std::string& path);
  virtual bool isDirectoryExist(const std::string& dirPath);
  virtual void isDirectoryExist(const std::string& dirPath, std::function<void(bool)> callback);
  virtual bool createDirectory(const std::string& dirPath);
  virtual void createDirectory(const std::string& dirPath, std::function<void(bool)> callback);
  virtual bool removeDirectory(const std::string& dirPath);
  virtual void removeDirectory(const std::string& dirPath, std::function<void(bool)> callback);
  virtual bool removeFile(const std::string& filepath);
  virtual void removeFile(const std::string& filepath, std::function<void(bool)> callback);
  virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
  virtual void renameFile(const std::string& path, const std::string& oldname, const std::string& name,
                          std::function<void(bool)> callback);
  virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
  virtual void renameFile(const std::string& oldfullpath, const std::string& newfullpath,
                          std::function<void(bool)> callback);
  virtual int64_t getFileSize(const std::string& filepath);
  virtual void getFileSize(const std::string& filepath, std::function<void(int64_t)> callback);
  virtual std::vector<std::string> listFiles(const std::string& dirPath);
  virtual void listFilesAsync(const std::string& dirPath,
                              std::function<void(std::vector<std::string>)> callback);
  virtual void listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files);
  virtual void listFilesRecursivelyAsync(const std::string& dirPath,
                                         std::function<void(std::vector<std::string>)> callback);

  const std::string& getResourceRootPath();
  void setResourceRootPath(const std::string& path);
  void addSearchPath(const std::string& path, bool front = false);

  // Runs `operation(args...)` on the background IO worker, then hands its result to
  // `callback` on the main thread. Twins queue one after another, so they run and
  // call back in the order they were made.
  template <typename Operation, typename Callback, typename... Args>
  static void performOperationOffthread(Operation&& operation, Callback&& callback, Args&&... args) {
    auto task = [operation = std::forward<Operation>(operation), callback = std::forward<Callback>(callback),
                 ... args = std::forward<Args>(args)]() mutable {
      using Result = decltype(operation(args...));
      auto result = std::make_shared<Result>(operation(args...));
      runOnMainThread([callback = std::move(callback), result]() mutable { callback(std::move(*result)); });
    };
    // The task may own move-only arguments; the worker's queue wants a copyable function.
    runOnIoWorker([shared = std::make_shared<decltype(task)>(std::move(task))] { (*shared)(); });
  }

 protected:
  FileUtils();

  virtual bool init();
  virtual bool probeFile(const std::string& path) = 0;
  virtual bool probeDirectory(const std::string& dirPath);
  virtual std::string candidateForFile(const std::string& filename, const std::string& resolutionDirectory,
                                       const std::string& searchPath);
  virtual std::string candidateForDirectory(const std::string& dirPath,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath);
  virtual std::string fileInDirectory(const std::string& directory, const std::string& filename);
  virtual void dropNullsFromMap(ValueMap& dict);
  virtual void dropNullsFromVector(ValueVector& vec);

  // Guards every field below for the whole of a name resolution. Recursive because
  // a resolution calls other locked operations through virtual dispatch.
  std::recursive_mutex _lookupLock;
  ValueMap _filenameLookup;
  std::vector<std::string> _resolutionDirectories;
  std::vector<std::string> _searchPaths;
  std::vector<std::string> _searchPathsAsGiven;
  std::string _resourceRootPath;
  std::unordered_map<std::string, std::string> _fullPathCache;
  std::unordered_map<std::string, std::string> _directoryPathCache;
  std::string _writablePath;

 private:
  static void runOnIoWorker(std::function<void()> task);
  static void runOnMainThread(std::function<void()> function);
};

}  // namespace engine
