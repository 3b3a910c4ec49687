// A temporary application bundle for one test: the resource folder override
// points at a new folder until the object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/BundleOverride.h"
#include "support/TestEnvironment.h"

namespace blocktest {

inline void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class BundleFolder {
 public:
  explicit BundleFolder(const std::string& name)
      : path_(halcytest::makeTemporaryFolder(name)), override_(path_) {}
  BundleFolder(const BundleFolder&) = delete;
  BundleFolder& operator=(const BundleFolder&) = delete;

  // Ends with '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  halcytest::BundleOverride override_;
};

}  // namespace blocktest
