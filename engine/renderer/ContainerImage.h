// What a compressed-texture container parser hands to an Image: its pixel or
// block data, size, format and mipmap levels, in the Image's own ownership
// convention so the Image can take the fields over as they are.
#pragma once

#include <cstdint>

#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

struct ContainerMipmap {
  unsigned char* address = nullptr;
  int32_t length = 0;
};

// Normally data is a malloc block that the mipmaps point into. When
// `unpacked` is set, each used mipmap owns an array-new buffer, data is level
// 0's buffer, and the levels are what must be released.
struct ContainerImage {
  static constexpr int kMaxMipmaps = 16;

  ContainerImage() = default;
  ContainerImage(const ContainerImage&) = delete;
  ContainerImage& operator=(const ContainerImage&) = delete;
  ~ContainerImage() { release(); }

  // Frees what the record owns and returns it to the empty state, keeping
  // the premultiplied flag (a caller's setting).
  void release();

  // Gives up ownership: the fields stay readable, nothing is freed later.
  void detach() { _owned = false; }

  unsigned char* data = nullptr;
  int64_t dataLength = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool unpacked = false;
  backend::PixelFormat pixelFormat = backend::PixelFormat::NONE;
  ContainerMipmap mipmaps[kMaxMipmaps];
  int32_t numberOfMipmaps = 0;
  bool hasPremultipliedAlpha = false;

 private:
  bool _owned = true;
};

}  // namespace engine
