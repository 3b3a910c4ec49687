/*
 * Decodes ATC blocks to four bytes a pixel: atitc_decode picks the block size, and the shared
 * block loop calls decodeBlock for each block and places its pixels. A block yields a four-colour
 * palette from two endpoints, then a 2-bit index per pixel selects from it.
 */
#include "engine/renderer/AtitcDecoder.h"

#include <algorithm>

#include "engine/base/ByteOrder.h"
#include "engine/renderer/BlockDecoding.h"

namespace engine {

namespace {

// Repeats the top two bits at the bottom so that the full range is reached: 63 gives 252 | 3 =
// 255.
int expand6(int value) { return (value << 2) | (value >> 4); }

void decodeBlock(const unsigned char* block, int mode, blocks::BlockPixels out) {
  const auto flag = static_cast<ATITCDecodeFlag>(mode);
  // Filled for the two alpha modes only; RGB blocks have no alpha part and take the other branch
  // at the end.
  unsigned char alpha[16];
  if (flag == ATITCDecodeFlag::ATC_EXPLICIT_ALPHA) {
    blocks::decodeExplicitAlpha(block, alpha);
  } else if (flag == ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA) {
    blocks::decodeInterpolatedAlpha(block, alpha);
  }
  const unsigned char* colours = flag == ATITCDecodeFlag::ATC_RGB ? block : block + 8;
  const uint16_t c0 = bytes::readLE16(colours);
  const uint16_t c1 = bytes::readLE16(colours + 2);
  // The first endpoint is 5:5:5 with its mode in bit 15; its middle field is
  // read as the six bits 4-9.
  const int first[3] = {(c0 & 31) << 3, expand6((c0 >> 4) & 63), ((c0 >> 10) & 31) << 3};
  // The second endpoint is 5:6:5, with no mode bit.
  const int second[3] = {(c1 & 31) << 3, expand6((c1 >> 5) & 63), ((c1 >> 11) & 31) << 3};
  const bool zeroFirst = (c0 & 0x8000) != 0;
  int palette[4][3];
  for (int channel = 0; channel < 3; ++channel) {
    const int a = first[channel];
    const int b = second[channel];
    if (zeroFirst) {
      palette[0][channel] = 0;
      // Clamped because the difference can be negative: a = 16 and b = 200 give 16 - 50, stored as
      // 0.
      palette[1][channel] = std::max(0, a - (b >> 2));
      palette[2][channel] = a;
      palette[3][channel] = b;
    } else {
      palette[0][channel] = a;
      // Multiplying by 21 and shifting by 6 stands in for a division by 3, slightly low: 765 gives
      // 251.
      palette[1][channel] = (2 * a + b) * 21 >> 6;
      palette[2][channel] = (a + 2 * b) * 21 >> 6;
      palette[3][channel] = b;
    }
  }
  const uint32_t indices = bytes::readLE32(colours + 4);
  for (int i = 0; i < 16; ++i) {
    // Pixel 5, second in the second row, uses bits 10 and 11.
    const uint32_t index = (indices >> (i * 2)) & 3;
    unsigned char* pixel = out + i * 4;
    for (int channel = 0; channel < 3; ++channel) {
      pixel[channel] = static_cast<unsigned char>(palette[index][channel]);
    }
    if (flag == ATITCDecodeFlag::ATC_RGB) {
      // With the mode bit set, index 0 is transparent black.
      pixel[3] = zeroFirst && index == 0 ? 0 : 255;
    } else {
      pixel[3] = alpha[i];
    }
  }
}

}  // namespace

void atitc_decode(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
                  ATITCDecodeFlag mode) {
  const uint32_t blockBytes = mode == ATITCDecodeFlag::ATC_RGB ? 8 : 16;
  blocks::decodeWholeBlocks(source, destination, width, height, blockBytes, decodeBlock,
                            static_cast<int>(mode));
}

}  // namespace engine
