// The 16-byte header of ETC1 texture files ("PKM 10"): magic, data type and
// padded and real sizes, all big-endian.
#pragma once

#include <cstdint>

namespace engine {

constexpr uint32_t ETC_PKM_HEADER_SIZE = 16;

// Magic matches, data type 0, and each padded size at least the size and less
// than the size + 4.
bool etc1_header_is_valid(const unsigned char* header);
uint32_t etc1_header_get_width(const unsigned char* header);
uint32_t etc1_header_get_height(const unsigned char* header);

// Writes a header for a width x height image (sizes are stored in 16 bits).
void etc1_format_header(unsigned char* header, uint32_t width, uint32_t height);

}  // namespace engine
