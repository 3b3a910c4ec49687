// The legacy defaults file: the input is written as the file, and every key
// it names is looked up, read and removed as the migration does.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/LegacyDefaultsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A file of this process's own, removed after each run.
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("halcy-fuzz-defaults-" + std::to_string(::getpid()) + ".xml"))
                                      .string();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::LegacyDefaultsFile legacy(path);
  for (const char* key : {"a", "key", "UserDefault", "volume", ""}) {
    // Each removal writes the file back, so a key is looked up again until gone.
    for (int i = 0; i < 8 && legacy.lookUp(key); ++i) {
      if (legacy.hasText()) legacy.text();
      legacy.removeEntry();
    }
  }
  std::remove(path.c_str());
  return 0;
}
