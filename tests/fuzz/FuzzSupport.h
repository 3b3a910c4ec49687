// Shared by the fuzz targets: device capabilities taken from an input byte,
// and a read of every byte a parser hands out, so the sanitizer checks them.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/TextureCapabilities.h"

namespace halcyfuzz {

// A path of this process's own in memory-backed scratch space (a file or a
// folder the caller makes), removed when the process ends.
inline std::string scratchPath(const std::string& name) {
  static std::vector<std::string> paths;
  if (paths.empty()) std::atexit([] {
      std::error_code ignored;
      for (const std::string& path : paths) std::filesystem::remove_all(path, ignored);
    });
  const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  paths.push_back(std::string(shm) + "/halcy-fuzz-" + name + "-" + std::to_string(::getpid()));
  return paths.back();
}

inline engine::TextureCapabilities capabilitiesFrom(uint8_t bits) {
  engine::TextureCapabilities caps;
  caps.supportsNPOT = bits & 1;
  caps.supportsPVRTC = bits & 2;
  caps.supportsETC = bits & 4;
  caps.supportsS3TC = bits & 8;
  caps.supportsATITC = bits & 16;
  caps.supportsBGRA8888 = bits & 32;
  return caps;
}

inline void touch(const unsigned char* bytes, size_t length) {
  volatile unsigned char sink = 0;
  for (size_t i = 0; i < length; ++i) sink = sink ^ bytes[i];
}

inline void touchImage(const engine::ContainerImage& image) {
  touch(image.data, static_cast<size_t>(image.dataLength));
  for (int i = 0; i < image.numberOfMipmaps; ++i) {
    touch(image.mipmaps[i].address, static_cast<size_t>(image.mipmaps[i].length));
  }
}

}  // namespace halcyfuzz
