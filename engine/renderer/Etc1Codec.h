// ETC1 block compression: the decoder used when the GPU cannot sample ETC1,
// and the matching encoder.
#pragma once

#include <cstdint>

namespace engine {

// Decodes a ((width + 3) / 4) x ((height + 3) / 4) grid of 8-byte blocks into
// width x height pixels of pixelSize 3 (R, G, B) or 2 (little-endian RGB565),
// rows `stride` bytes apart. Returns -1 for any other pixel size, else 0.
int etc1_decode_image(const unsigned char* source, unsigned char* destination, uint32_t width,
                      uint32_t height, uint32_t pixelSize, uint32_t stride);

// One 8-byte block to 4 x 4 RGB888 pixels (48 bytes), rows top first.
void etc1_decode_block(const unsigned char* block, unsigned char* output);

// The inverse: pixels of pixelSize 2 or 3 into the block grid above.
// Returns -1 for any other pixel size, else 0.
int etc1_encode_image(const unsigned char* source, uint32_t width, uint32_t height, uint32_t pixelSize,
                      uint32_t stride, unsigned char* destination);

// 4 x 4 RGB888 pixels into one block; bit (y * 4 + x) of validMask says whether
// pixel (x, y) exists, so edge blocks are fitted to their real pixels only.
void etc1_encode_block(const unsigned char* pixels, uint32_t validMask, unsigned char* block);

uint32_t etc1_get_encoded_data_size(uint32_t width, uint32_t height);

}  // namespace engine
