// Software decoder for S3TC (DXT1, DXT3, DXT5) data, used when the GPU cannot
// sample it.
#pragma once

#include <cstdint>

namespace engine {

enum class S3TCDecodeFlag { DXT1 = 1, DXT3 = 3, DXT5 = 5 };

// Whole 4 x 4 blocks of source to width x height R, G, B, A pixels; reads
// (width / 4) x (height / 4) blocks of 8 (DXT1) or 16 bytes.
void s3tc_decode(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
                 S3TCDecodeFlag mode);

}  // namespace engine
