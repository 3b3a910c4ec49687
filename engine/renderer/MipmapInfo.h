// One mipmap level as images hold it and textures take it: its bytes and length.
#pragma once

#include <cstdint>

namespace engine {

struct MipmapInfo {
  unsigned char* address = nullptr;
  int32_t len = 0;
};

}  // namespace engine
