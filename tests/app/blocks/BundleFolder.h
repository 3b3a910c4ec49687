// A temporary application bundle for one test: the resource folder override
// points at a new folder until the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtilsApple.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

namespace blocktest {

inline void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class BundleFolder {
 public:
  explicit BundleFolder(const std::string& name) : path_(halcytest::makeTemporaryFolder(name)) {
    const char* saved = std::getenv("HALCY_RESOURCES");
    saved_ = saved != nullptr ? saved : "";
    ::setenv("HALCY_RESOURCES", path_.c_str(), 1);
    pointEngineAtResourceFolder();
  }
  ~BundleFolder() {
    ::setenv("HALCY_RESOURCES", saved_.c_str(), 1);
    pointEngineAtResourceFolder();
  }
  BundleFolder(const BundleFolder&) = delete;
  BundleFolder& operator=(const BundleFolder&) = delete;

  // Ends with '/'.
  const std::string& path() const { return path_; }

 private:
  // The engine's file lookup keeps the bundle it was made with: made while a
  // test's folder stands in, it would go on looking there for later tests.
  static void pointEngineAtResourceFolder() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (auto* bundled = dynamic_cast<engine::FileUtilsApple*>(files))
      bundled->setBundle(platform::Bundle::mainBundle());
    files->clearPathCaches();
  }

  std::string path_;
  std::string saved_;
};

}  // namespace blocktest
