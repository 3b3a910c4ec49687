// The mipmap walk the DDS and KTX parsers share (internal to them): 4 x 4
// block levels that are either kept as they are or decoded to RGBA8888.
#pragma once

#include <cstdint>

#include "engine/renderer/ContainerImage.h"

namespace engine::blocks {

struct LevelSource {
  const unsigned char* levels = nullptr;  // first level's bytes
  uint64_t available = 0;                 // bytes from `levels` to the end of the file
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t levelCount = 0;  // as the header says; 0 means one level
  uint32_t blockBytes = 0;
  uint32_t levelGap = 0;  // bytes between levels (KTX's size fields)
  backend::PixelFormat compressedFormat = backend::PixelFormat::NONE;
  // Decodes a level to RGBA8888 when the device cannot sample the format.
  void (*decode)(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
                 int mode) = nullptr;
  int mode = 0;
};

// Fills image with the levels, kept (`keepCompressed`) or decoded. Refuses
// more than 16 levels, sizes beyond 32 bits, and levels that run past the end.
bool walkLevels(ContainerImage& image, const LevelSource& source, bool keepCompressed);

}  // namespace engine::blocks
