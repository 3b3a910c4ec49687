// A fresh machine for every test process.
#pragma once

#include <string>

namespace halcytest {

// The temporary folder that stands for this process's home: XDG_DATA_HOME,
// XDG_CACHE_HOME and XDG_CONFIG_HOME point below it. Ends with '/'.
const std::string& temporaryRoot();

// Makes a new empty folder below temporaryRoot() and returns its path, ending with '/'.
std::string makeTemporaryFolder(const std::string& name);

// Where the tests' own data files are (tests/data/), ending with '/'.
std::string testDataDirectory();

// The root of the source tree, without a trailing '/'. Kept out of the
// compile flags of the tests, so that every checkout of the tree shares its
// compiled test files through the compiler cache.
std::string sourceDirectory();

}  // namespace halcytest
