/*
 * Creates one temporary root per process, on first use, and empties or makes named folders below
 * it; removing the root is left to the caller.
 */
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace halcytest {
namespace {

std::string createRoot() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/halcy-test-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern + "/";
}

}  // namespace

const std::string& temporaryRoot() {
  static const std::string root = createRoot();
  return root;
}

std::string makeTemporaryFolder(const std::string& name) {
  std::string path = temporaryRoot() + name + "/";
  // A name used before loses its earlier content here.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

std::string testDataDirectory() { return std::string(HALCY_TEST_DATA_DIR) + "/"; }

std::string sourceDirectory() { return HALCY_SOURCE_DIR; }

}  // namespace halcytest
