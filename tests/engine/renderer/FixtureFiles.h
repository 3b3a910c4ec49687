// Writes fixture bytes to files in a test's temporary folder.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

namespace halcytest {

inline std::string writeFixtureFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  const std::string path = makeTemporaryFolder("fixtures-" + name) + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The folder holding a fixture file, with its final slash.
inline std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace halcytest
