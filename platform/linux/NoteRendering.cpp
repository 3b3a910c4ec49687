#include "platform/NoteRendering.h"

#include <filesystem>
#include <system_error>

// The build tree's folder of the module, for the programs of the build that do
// not run from its top (the tests and benchmarks); looked at last, so an
// installed program never takes it.
#ifndef HALCY_MODULE_DIR
#define HALCY_MODULE_DIR ""
#endif
// Where an installation keeps the module, from the prefix (the program is in
// its bin/).
#ifndef HALCY_MODULE_INSTALL_DIR
#define HALCY_MODULE_INSTALL_DIR "lib/halcy"
#endif

namespace platform {

namespace {

constexpr const char* kModuleName = "libhalcy-notes.so";

}  // namespace

std::vector<std::string> NoteRenderingFunctions::libraries() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  std::vector<fs::path> places;
  if (!error) {
    // Beside the program in a build folder; in an installation the program
    // is in bin/ and its modules in the library folder's halcy/.
    places.push_back(program.parent_path() / kModuleName);
    places.push_back(program.parent_path().parent_path() / HALCY_MODULE_INSTALL_DIR / kModuleName);
  }
  if (*HALCY_MODULE_DIR != '\0') places.push_back(fs::path(HALCY_MODULE_DIR) / kModuleName);
  for (const fs::path& place : places) {
    // A path, not a bare name: the loader must not look for the module
    // anywhere else, where another file might stand in for it.
    if (fs::is_regular_file(place, error)) return {place.string()};
  }
  return {places.empty() ? std::string(kModuleName) : places.front().string()};
}

}  // namespace platform
