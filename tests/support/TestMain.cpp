// Entry of every test executable. Before any test runs, the process gets a home
// of its own: the XDG folders point into a new temporary folder (removed at
// exit), the time zone is UTC and OpenAL Soft plays into its null output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
  const std::string& root = halcytest::temporaryRoot();
  for (const char* name : {"data", "cache", "config", "runtime"}) {
    std::filesystem::create_directories(root + name);
  }
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root + "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root + "runtime").c_str(), 1);
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("HALCY_RESOURCES", HALCY_SOURCE_DIR "/Resources", 0);

  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();

  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return result;
}
