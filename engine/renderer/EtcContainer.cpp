/*
 * Turns an ETC1 file in memory into a filled image record. It checks the header and the block
 * count, fills a new buffer with either the blocks or decoded pixels, and only then replaces what
 * the record held.
 */
#include "engine/renderer/EtcContainer.h"

#include <cstdlib>
#include <cstring>

#include "engine/renderer/Etc1Codec.h"
#include "engine/renderer/Etc1Header.h"

namespace engine {

bool initWithETCData(ContainerImage& image, const unsigned char* bytes, size_t length,
                     const TextureCapabilities& caps) {
  if (length < ETC_PKM_HEADER_SIZE || !etc1_header_is_valid(bytes)) {
    return false;
  }
  const uint32_t width = etc1_header_get_width(bytes);
  const uint32_t height = etc1_header_get_height(bytes);
  // Partial blocks count as whole ones: 5 x 3 pixels need 2 * 1 * 8 = 16 bytes.
  const uint64_t blockBytes = static_cast<uint64_t>((width + 3) / 4) * ((height + 3) / 4) * 8;
  const uint64_t available = length - ETC_PKM_HEADER_SIZE;
  // A file whose blocks are not all present is refused rather than read past.
  if (width == 0 || height == 0 || blockBytes > available) {
    return false;
  }
  const unsigned char* blocks = bytes + ETC_PKM_HEADER_SIZE;
  const uint64_t dataLength = caps.supportsETC ? available : static_cast<uint64_t>(width) * height * 3;
  // A malloc block, because release() frees data that is not unpacked with free().
  auto* data = static_cast<unsigned char*>(std::malloc(dataLength));
  if (data == nullptr) {
    return false;
  }
  if (caps.supportsETC) {
    std::memcpy(data, blocks, dataLength);
  } else {
    etc1_decode_image(blocks, data, width, height, 3, width * 3);
  }
  // Every failure returns before this point, so a refused file leaves the record unchanged.
  image.release();
  image.data = data;
  image.dataLength = static_cast<int64_t>(dataLength);
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.pixelFormat = caps.supportsETC ? backend::PixelFormat::ETC : backend::PixelFormat::RGB888;
  return true;
}

}  // namespace engine
