// The one user of a benchmark run of the project service: data and caches in a
// scratch folder removed when the run ends, and a configuration with the own
// works list. Every benchmark that needs the user's folders starts here, as
// the data root can be chosen only once per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/ScratchFolder.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "support/SettingsFixtures.h"

namespace halcybench {

// Bytes that zip cannot make smaller, as pictures and recordings are.
inline void writeNoise(const std::string& path, size_t size, uint32_t seed) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

inline AppDelegate* benchUser() {
  static AppDelegate* app = [] {
    const std::string home = makeScratchFolder("projects");
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("projects", "MINE")}));
    halcytest::restartSettings();
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->setCurrentUser("bench");
    return delegate;
  }();
  return app;
}

}  // namespace halcybench
