/*
 * Reads, checks and writes the fixed-size header of an ETC1 file. All fields are read at fixed
 * offsets with no length check, so callers must first make sure that all 16 bytes are there.
 */
#include "engine/renderer/Etc1Header.h"

#include <cstring>

#include "engine/base/ByteOrder.h"

namespace engine {

namespace {

constexpr char kMagic[] = "PKM 10";
// Leaves out the string's terminating zero, since the data type follows the magic directly.
constexpr int kMagicLength = 6;
constexpr uint16_t kEtc1RgbNoMipmaps = 0;

uint32_t paddedWidth(const unsigned char* header) { return bytes::readBE16(header + 8); }
uint32_t paddedHeight(const unsigned char* header) { return bytes::readBE16(header + 10); }

}  // namespace

uint32_t etc1_header_get_width(const unsigned char* header) { return bytes::readBE16(header + 12); }

uint32_t etc1_header_get_height(const unsigned char* header) { return bytes::readBE16(header + 14); }

bool etc1_header_is_valid(const unsigned char* header) {
  if (std::memcmp(header, kMagic, kMagicLength) != 0 || bytes::readBE16(header + 6) != kEtc1RgbNoMipmaps) {
    return false;
  }
  const uint32_t width = etc1_header_get_width(header);
  const uint32_t height = etc1_header_get_height(header);
  // For height 5 this accepts padded heights 5 to 8. A zero size can pass too, so callers have to
  // test for it.
  return paddedWidth(header) >= width && paddedWidth(header) < width + 4 && paddedHeight(header) >= height &&
         paddedHeight(header) < height + 4;
}

void etc1_format_header(unsigned char* header, uint32_t width, uint32_t height) {
  std::memcpy(header, kMagic, kMagicLength);
  bytes::writeBE16(header + 6, kEtc1RgbNoMipmaps);
  // Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
  bytes::writeBE16(header + 8, static_cast<uint16_t>((width + 3) & ~3u));
  bytes::writeBE16(header + 10, static_cast<uint16_t>((height + 3) & ~3u));
  bytes::writeBE16(header + 12, static_cast<uint16_t>(width));
  bytes::writeBE16(header + 14, static_cast<uint16_t>(height));
}

}  // namespace engine
