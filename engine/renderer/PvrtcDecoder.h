// Software decoder for PVRTC data (2 and 4 bits a pixel), used when the GPU
// cannot sample it.
#pragma once

#include <cstdint>

namespace engine {

// Decodes width x height R, G, B, A pixels from a grid of
// max(width / blockWidth, 2) x max(height / 4, 2) 64-bit words stored in
// Morton order (blockWidth 8 in two-bit mode, else 4). Returns
// width x height / 2, which callers do not need. A grid whose sides are not
// powers of two has no Morton order: nothing is written and 0 is returned.
int pvrtcDecompress(const unsigned char* source, uint32_t width, uint32_t height, unsigned char* destination,
                    bool twoBitMode);

bool pvrtcGridIsValid(uint32_t width, uint32_t height, bool twoBitMode);

// Bytes of source a decode reads.
uint64_t pvrtcCompressedSize(uint32_t width, uint32_t height, bool twoBitMode);

}  // namespace engine
