// The build's resources without the application's include library, for the
// editor tests whose programs are written against the fixture project's own
// small library: the include reader copies the bundle's library over the
// user's, so with the real one in the bundle the fixture's would never be read.
// Every other entry is a link to the build's own, so fonts, sheets and sounds
// are the real ones. Tests of the real library use HALCY_BUILD_RESOURCES_DIR.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <string>

#include "support/TestEnvironment.h"
#include "support/BuildPaths.h"

namespace editortest {

inline const std::string& bundleWithFixtureLibrary() {
  static const std::string folder = [] {
    const std::string made = halcytest::makeTemporaryFolder("fixture-library-bundle");
    const std::string source = HALCY_BUILD_RESOURCES_DIR;
    if (DIR* dir = ::opendir(source.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "include") continue;
        (void)::symlink((source + name).c_str(), (made + name).c_str());
      }
      ::closedir(dir);
    }
    return made;
  }();
  return folder;
}

}  // namespace editortest
