// Walks the application's own source files, for tests that check the names
// the code writes (sound effects, sprite frames) against the bundle.
#pragma once

#include "support/TestEnvironment.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>


namespace halcytest {

// Calls `visit` with the path and the whole text of every .cpp and .h file
// under Classes/.
inline void forEachApplicationSource(const std::function<void(const std::string& path, const std::string& text)>& visit) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(halcytest::sourceDirectory() + "/Classes")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    visit(entry.path().string(), text.str());
  }
}

}  // namespace halcytest
