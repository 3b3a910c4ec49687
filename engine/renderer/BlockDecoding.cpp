/*
 * Expands the two kinds of alpha block and walks an image block by block, leaving colour decoding
 * to a callback. The callback fills a scratch block, whose four rows are then copied to their
 * places in the image.
 */
#include "engine/renderer/BlockDecoding.h"

#include <cstring>

#include "engine/base/ByteOrder.h"

namespace engine::blocks {

void decodeExplicitAlpha(const unsigned char* alphaBlock, unsigned char* alpha16) {
  const uint64_t bits = bytes::readLE64(alphaBlock);
  for (int i = 0; i < 16; ++i) {
    alpha16[i] = static_cast<unsigned char>(((bits >> (i * 4)) & 15) * 17);
  }
}

// The order of the endpoints selects the table. For 200 and 60 six steps lie between them, the
// first (6 * 200 + 60) / 7 = 180; for 50 and 100 there are four, 60, 70, 80 and 90, followed by
// fixed 0 and 255.
void interpolatedAlphaTable(unsigned a0, unsigned a1, unsigned char* table8) {
  table8[0] = static_cast<unsigned char>(a0);
  table8[1] = static_cast<unsigned char>(a1);
  if (a0 >= a1) {
    for (unsigned k = 1; k <= 6; ++k) {
      table8[k + 1] = static_cast<unsigned char>(((7 - k) * a0 + k * a1) / 7);
    }
  } else {
    for (unsigned k = 1; k <= 4; ++k) {
      table8[k + 1] = static_cast<unsigned char>(((5 - k) * a0 + k * a1) / 5);
    }
    table8[6] = 0;
    table8[7] = 255;
  }
}

void decodeInterpolatedAlpha(const unsigned char* alphaBlock, unsigned char* alpha16) {
  unsigned char table[8];
  interpolatedAlphaTable(alphaBlock[0], alphaBlock[1], table);
  // Dropping the endpoints leaves 48 bits, exactly 16 indices of 3.
  const uint64_t indices = bytes::readLE64(alphaBlock) >> 16;
  for (int i = 0; i < 16; ++i) {
    alpha16[i] = table[(indices >> (i * 3)) & 7];
  }
}

void decodeWholeBlocks(const unsigned char* source, unsigned char* destination, uint32_t width,
                       uint32_t height, uint32_t blockBytes,
                       void (*decodeBlock)(const unsigned char* block, int mode, BlockPixels out), int mode) {
  BlockPixels pixels;
  for (uint32_t by = 0; by < height / 4; ++by) {
    for (uint32_t bx = 0; bx < width / 4; ++bx) {
      decodeBlock(source, mode, pixels);
      source += blockBytes;
      for (uint32_t y = 0; y < 4; ++y) {
        const size_t row = static_cast<size_t>(by * 4 + y) * width + bx * 4;
        std::memcpy(destination + row * 4, pixels + y * 16, 16);
      }
    }
  }
}

uint64_t wholeBlockBytes(uint32_t width, uint32_t height, uint32_t blockBytes) {
  return static_cast<uint64_t>(width / 4) * (height / 4) * blockBytes;
}

}  // namespace engine::blocks
