// Folders of a benchmark process's own under the system's temporary folder,
// for what its runs write (user folders, projects, files), so that nothing
// lands in the real home. Each is removed with everything in it when the
// process ends: runs repeated by the hundred leave nothing behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace halcybench {

namespace scratch {

// The folders made so far. Never freed: the removal at exit still reads it
// after the statics made later are gone.
inline std::vector<std::string>& made() {
  static auto* folders = new std::vector<std::string>();
  return *folders;
}

inline void removeAll() {
  for (const std::string& folder : made()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace scratch

// A new empty folder "halcy-bench-NAME-XXXXXX" (without a closing '/'),
// removed at exit. Should none be made, "halcy-bench-NAME" stands in for it,
// removed at exit too.
inline std::string makeScratchFolder(const std::string& name) {
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) temporary = "/tmp";
  const std::string base = (temporary / ("halcy-bench-" + name)).string();
  std::string folder = base + "-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    folder = base;
    std::filesystem::create_directories(folder, error);
  }
  if (scratch::made().empty()) std::atexit(scratch::removeAll);
  scratch::made().push_back(folder);
  return folder;
}

}  // namespace halcybench
