// The file service of this process: resources come from the resource folder that
// stands in for the application bundle, and property lists are read and written
// through our own reader and writer.
#pragma once

#include <string>

#include "engine/platform/FileUtils.h"
#include "platform/Bundle.h"

namespace engine {

class FileUtilsApple : public FileUtils {
 public:
  ~FileUtilsApple() override;

  // Relative names are looked up in this bundle from then on.
  void setBundle(const platform::Bundle& bundle);

  std::string getWritablePath() override;
  ValueMap getValueMapFromFile(const std::string& filename) override;
  ValueMap getValueMapFromData(const char* bytes, int size) override;
  bool writeDictionaryToFile(ValueMap& dict, const std::string& fullPath) override;
  std::string toFileSystemPath(const std::string& path) override;
  ValueVector getValueVectorFromFile(const std::string& filename) override;
  bool createDirectory(const std::string& dirPath) override;
  bool removeDirectory(const std::string& dirPath) override;

  using FileUtils::createDirectory;
  using FileUtils::removeDirectory;

 protected:
  friend class FileUtils;
  FileUtilsApple();

  bool probeFile(const std::string& path) override;
  std::string candidateForDirectory(const std::string& dirPath, const std::string& resolutionDirectory,
                                    const std::string& searchPath) override;
  std::string fileInDirectory(const std::string& directory, const std::string& filename) override;
  void dropNullsFromMap(ValueMap& dict) override;
  void dropNullsFromVector(ValueVector& vec) override;

 private:
  platform::Bundle _bundle;
};

}  // namespace engine
