// Lets minizip read an archive that sits in a caller's buffer (internal to
// ZipFile). The buffer is not copied and must outlive the archive.
#pragma once

#include <ioapi.h>

#include <cstdint>

namespace engine {

struct ZipMemorySource {
  const unsigned char* base = nullptr;
  uint64_t size = 0;
  uint64_t offset = 0;
};

// Read-only file functions over `source`, for unzOpen2_64.
zlib_filefunc64_def makeMemoryFileFunctions(ZipMemorySource* source);

}  // namespace engine
