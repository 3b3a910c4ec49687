/*
 * Expands ETC1 blocks into pixels. The image decoder walks the tightly packed source blocks row by
 * row, has the block decoder fill a 4 x 4 RGB scratch buffer, and copies the part inside the image
 * to the destination, converting to RGB565 if asked. Only the destination has a stride.
 */
#include <algorithm>

#include "engine/base/ByteOrder.h"
#include "engine/renderer/Etc1Codec.h"
#include "engine/renderer/Etc1Tables.h"

namespace engine {

using namespace etc1;

void etc1_decode_block(const unsigned char* block, unsigned char* output) {
  const bool differential = (block[3] & 2) != 0;
  const bool flip = (block[3] & 1) != 0;
  // One modifier table row for each half of the block.
  const int codewords[2] = {block[3] >> 5, (block[3] >> 2) & 7};
  int bases[2][3];
  for (int channel = 0; channel < 3; ++channel) {
    const int byte = block[channel];
    if (differential) {
      const int first = byte >> 3;
      // Byte 0x87 gives first = 16 and a delta of -1, so second = 15; they expand to 132 and 123.
      // The mask keeps the sum within five bits.
      const int second = (first + kDifferentialOffsets[byte & 7]) & 31;
      bases[0][channel] = expand5(first);
      bases[1][channel] = expand5(second);
    } else {
      bases[0][channel] = expand4(byte >> 4);
      bases[1][channel] = expand4(byte & 15);
    }
  }
  const uint32_t indices = bytes::readBE32(block + 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Pixels are numbered down the columns, unlike the row order of the output. Pixel (1, 2) is
      // number 6: its high bit is bit 22 and its low bit is bit 6.
      const int bit = x * 4 + y;
      const int value = static_cast<int>((((indices >> (bit + 16)) & 1) << 1) | ((indices >> bit) & 1));
      const int half = inSecondHalf(x, y, flip) ? 1 : 0;
      const int offset = kModifierTable[codewords[half]][value];
      unsigned char* pixel = output + (y * 4 + x) * 3;
      for (int channel = 0; channel < 3; ++channel) {
        pixel[channel] = static_cast<unsigned char>(clampByte(bases[half][channel] + offset));
      }
    }
  }
}

int etc1_decode_image(const unsigned char* source, unsigned char* destination, uint32_t width,
                      uint32_t height, uint32_t pixelSize, uint32_t stride) {
  if (pixelSize != 2 && pixelSize != 3) {
    return -1;
  }
  const uint32_t blocksWide = (width + 3) / 4;
  const uint32_t blocksHigh = (height + 3) / 4;
  unsigned char decoded[48];
  for (uint32_t by = 0; by < blocksHigh; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      etc1_decode_block(source, decoded);
      source += kBlockBytes;
      // Blocks on the right and bottom edges hang over the image: copy only
      // the pixels that lie inside it.
      const uint32_t columns = std::min<uint32_t>(4, width - bx * 4);
      const uint32_t rows = std::min<uint32_t>(4, height - by * 4);
      for (uint32_t y = 0; y < rows; ++y) {
        unsigned char* row =
            destination + static_cast<size_t>(by * 4 + y) * stride + static_cast<size_t>(bx * 4) * pixelSize;
        for (uint32_t x = 0; x < columns; ++x) {
          const unsigned char* rgb = decoded + (y * 4 + x) * 3;
          unsigned char* out = row + x * pixelSize;
          if (pixelSize == 3) {
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
          } else {
            // Pixel (255, 128, 0) packs to 0xFC00, stored as bytes 0x00, 0xFC.
            const uint32_t packed = ((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3);
            out[0] = static_cast<unsigned char>(packed);
            out[1] = static_cast<unsigned char>(packed >> 8);
          }
        }
      }
    }
  }
  return 0;
}

uint32_t etc1_get_encoded_data_size(uint32_t width, uint32_t height) {
  // Sixteen pixels take eight bytes, hence the half: 5 x 3 pads to 8 x 4, which is 16 bytes or two
  // blocks.
  return ((width + 3) & ~3u) * ((height + 3) & ~3u) / 2;
}

}  // namespace engine
