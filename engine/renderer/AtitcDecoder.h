// Software decoder for ATC (ATI texture compression) data, used when the GPU
// cannot sample it.
#pragma once

#include <cstdint>

namespace engine {

enum class ATITCDecodeFlag { ATC_RGB = 1, ATC_EXPLICIT_ALPHA = 3, ATC_INTERPOLATED_ALPHA = 5 };

// Whole 4 x 4 blocks of source to width x height pixels of 4 bytes: byte 0 the
// low 5-bit field of the endpoints, byte 1 the middle field, byte 2 the high
// 5-bit field, byte 3 alpha. Blocks are 8 bytes (RGB) or 16 (alpha block first).
void atitc_decode(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
                  ATITCDecodeFlag mode);

}  // namespace engine
