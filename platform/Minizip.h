// minizip's functions, loaded at the first archive opened or written.
//
// The first screens read no archive; works, characters and transfers are
// packed and unpacked only when a person asks for them.
#pragma once

#include <unzip.h>
#include <zip.h>

#include "platform/SharedLibrary.h"

// Every minizip function the application calls. Each use starts with one of
// the opening functions, which answer null without the library, so nothing
// else is reached then.
// clang-format off
#define HALCY_MINIZIP_FUNCTIONS(X) \
  X(unzOpen) X(unzOpen64) X(unzOpen2_64) X(unzClose) X(unzGetGlobalInfo64) X(unzGoToFirstFile) \
  X(unzGoToNextFile) X(unzLocateFile) X(unzGetFilePos64) X(unzGoToFilePos64) X(unzGetCurrentFileInfo) \
  X(unzGetCurrentFileInfo64) X(unzOpenCurrentFile) X(unzReadCurrentFile) X(unzCloseCurrentFile) \
  X(zipOpen64) X(zipOpenNewFileInZip64) X(zipWriteInFileInZip) X(zipCloseFileInZip) X(zipClose)
// clang-format on

namespace platform {

struct MinizipFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "minizip";
  static std::vector<std::string> libraries() { return {"libminizip.so.1"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_MINIZIP_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const MinizipFunctions& minizip() { return loadOnce<MinizipFunctions>(); }

}  // namespace platform
