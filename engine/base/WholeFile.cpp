#include "engine/base/WholeFile.h"

#include <cstdio>
#include <memory>

namespace engine {

std::vector<unsigned char> readWholeFile(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::vector<unsigned char> bytes;
  if (!file) {
    return bytes;
  }
  unsigned char chunk[65536];
  size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  // A read error leaves a part of the file, which would pass for all of it.
  if (std::ferror(file.get())) {
    bytes.clear();
  }
  return bytes;
}

}  // namespace engine
