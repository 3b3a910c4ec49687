// A recording device whose textures copy every upload into staging memory,
// the least a GPU driver does with it: texture uploads measured on the CPU
// side, without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/RecordingDevice.h"

namespace halcytest {

class StagingTexture : public RecordingTexture2D {
 public:
  using RecordingTexture2D::RecordingTexture2D;
  void updateData(uint8_t* data, size_t width, size_t height, size_t) override {
    staging.resize(width * height * getBitsPerElement() / 8);
    std::memcpy(staging.data(), data, staging.size());
    // The copy is the work measured: it must not be dropped as unread.
    asm volatile("" : : "r"(staging.data()) : "memory");
  }
  std::vector<unsigned char> staging;
};

class StagingDevice : public RecordingDevice {
 public:
  engine::backend::TextureBackend* newTexture(const engine::backend::TextureDescriptor& descriptor) override {
    return new StagingTexture(descriptor);
  }
};

}  // namespace halcytest
