// A fresh file service over a resource folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/TestEnvironment.h"

namespace engine::testing {

inline void writeFile(const std::string& path, const std::string& contents) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets an empty resource folder (standing in for the application's) and
// a scratch folder outside it, and a file service made after both exist.
class FileServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = halcytest::makeTemporaryFolder("scratch");
    resources = halcytest::makeTemporaryFolder("Resources");
    ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
    FileUtils::destroyInstance();
    files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);
  }
  void TearDown() override { FileUtils::destroyInstance(); }

  std::string resources;
  std::string scratch;
  FileUtils* files = nullptr;
};

}  // namespace engine::testing
