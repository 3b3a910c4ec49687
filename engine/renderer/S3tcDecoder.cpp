/*
 * Decodes S3TC blocks to RGBA bytes: s3tc_decode picks the block size and lets
 * blocks::decodeWholeBlocks call decodeBlock with the mode. Each block yields a four-entry
 * palette, from which 2-bit indices choose the pixels.
 */
#include "engine/renderer/S3tcDecoder.h"

#include "engine/base/ByteOrder.h"
#include "engine/renderer/BlockDecoding.h"

namespace engine {

namespace {

void expand565(uint16_t colour, int* rgb) {
  const int green = (colour >> 5) & 63;
  rgb[0] = ((colour >> 11) & 31) << 3;
  // The top bits refill the low ones, so green 63 becomes 252 | 3 = 255.
  rgb[1] = (green << 2) | (green >> 4);
  rgb[2] = (colour & 31) << 3;
}

void decodeBlock(const unsigned char* block, int mode, blocks::BlockPixels out) {
  const bool dxt1 = mode == static_cast<int>(S3TCDecodeFlag::DXT1);
  unsigned char alpha[16];
  if (mode == static_cast<int>(S3TCDecodeFlag::DXT3)) {
    blocks::decodeExplicitAlpha(block, alpha);
  } else if (mode == static_cast<int>(S3TCDecodeFlag::DXT5)) {
    blocks::decodeInterpolatedAlpha(block, alpha);
  }
  // DXT3 and DXT5 blocks start with 8 bytes of alpha.
  const unsigned char* colours = dxt1 ? block : block + 8;
  const uint16_t c0 = bytes::readLE16(colours);
  const uint16_t c1 = bytes::readLE16(colours + 2);
  int palette[4][4];
  expand565(c0, palette[0]);
  expand565(c1, palette[1]);
  // In DXT1 the order of the endpoints selects the palette; equal endpoints also give three
  // colours and a transparent black.
  const bool threeColour = dxt1 && c0 <= c1;
  for (int channel = 0; channel < 3; ++channel) {
    const int a = palette[0][channel];
    const int b = palette[1][channel];
    if (threeColour) {
      palette[2][channel] = (a + b) >> 1;
      palette[3][channel] = 0;
    } else {
      // Multiplying by 21 / 64 stands in for a third: a = 240, b = 0 gives 480 * 21 >> 6 = 157.
      palette[2][channel] = (2 * a + b) * 21 >> 6;
      palette[3][channel] = (a + 2 * b) * 21 >> 6;
    }
  }
  for (int i = 0; i < 4; ++i) {
    palette[i][3] = 255;
  }
  if (threeColour) {
    palette[3][3] = 0;
  }
  const uint32_t indices = bytes::readLE32(colours + 4);
  for (int i = 0; i < 16; ++i) {
    // Pixel 0 uses the lowest two bits, pixel 5 bits 10 and 11.
    const int* colour = palette[(indices >> (i * 2)) & 3];
    unsigned char* pixel = out + i * 4;
    pixel[0] = static_cast<unsigned char>(colour[0]);
    pixel[1] = static_cast<unsigned char>(colour[1]);
    pixel[2] = static_cast<unsigned char>(colour[2]);
    pixel[3] = dxt1 ? static_cast<unsigned char>(colour[3]) : alpha[i];
  }
}

}  // namespace

void s3tc_decode(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
                 S3TCDecodeFlag mode) {
  const uint32_t blockBytes = mode == S3TCDecodeFlag::DXT1 ? 8 : 16;
  blocks::decodeWholeBlocks(source, destination, width, height, blockBytes, decodeBlock,
                            static_cast<int>(mode));
}

}  // namespace engine
