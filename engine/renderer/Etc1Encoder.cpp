/*
 * Compresses pixels into ETC1 blocks by trying both ways of splitting a block and keeping the one
 * with the smaller error. The image encoder gathers each block as RGB888 with a mask of its real
 * pixels. Each half then gets its average as base colour, quantised to what the block can store,
 * and a search picks the table codeword and pixel values that fit best. The winning fit is packed
 * into eight bytes.
 */
#include <algorithm>
#include <climits>
#include <iterator>

#include "engine/base/ByteOrder.h"
#include "engine/renderer/Etc1Codec.h"
#include "engine/renderer/Etc1Tables.h"

namespace engine {

using namespace etc1;

namespace {

// Best codeword found for one half. The error starts at INT_MAX so that the first trial always
// replaces it.
struct HalfFit {
  int codeword = 0;
  int error = INT_MAX;
  uint32_t values[16] = {};  // 2-bit pixel value by pixel number, for this half's pixels
};

// A complete candidate for one split direction. The quantised bases hold 5-bit values in
// differential mode and 4-bit values otherwise.
struct BlockFit {
  bool differential = false;
  int quantised[2][3] = {};
  HalfFit halves[2];
  int error = INT_MAX;
};

// Rounds value * 31 / 255 to the nearest integer without dividing: 128 gives 3968, then (3968 + 15
// + 128) >> 8 = 16.
int quantise5(int value) { return (31 * value + ((31 * value) >> 8) + 128) >> 8; }
int quantise4(int value) { return (15 * value + ((15 * value) >> 8) + 128) >> 8; }

bool pixelIn(uint32_t mask, int x, int y) { return (mask >> (y * 4 + x)) & 1; }

// Squared distance with green counting most and blue least: a difference of 2 in each channel
// gives 12 + 24 + 4 = 40.
int weightedError(const unsigned char* pixel, const int* colour) {
  const int dr = pixel[0] - colour[0];
  const int dg = pixel[1] - colour[1];
  const int db = pixel[2] - colour[2];
  return 3 * dr * dr + 6 * dg * dg + db * db;
}

// Tries all eight codewords against a fixed base. Pixels do not affect each other, so the best
// value for each one gives the best total for that codeword. A half with no real pixels ends with
// error 0, codeword 0 and zero values.
HalfFit fitHalf(const unsigned char* pixels, uint32_t mask, bool flip, int half, const int* base) {
  HalfFit best;
  for (int codeword = 0; codeword < 8; ++codeword) {
    HalfFit trial;
    trial.codeword = codeword;
    trial.error = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        if (!pixelIn(mask, x, y) || inSecondHalf(x, y, flip) != (half == 1)) {
          continue;
        }
        const unsigned char* pixel = pixels + (y * 4 + x) * 3;
        int bestError = INT_MAX;
        for (int value = 0; value < 4; ++value) {
          const int offset = kModifierTable[codeword][value];
          // Clamped as the decoder does it, so the error measured is that of the decoded colour.
          const int colour[3] = {clampByte(base[0] + offset), clampByte(base[1] + offset),
                                 clampByte(base[2] + offset)};
          const int error = weightedError(pixel, colour);
          if (error < bestError) {
            bestError = error;
            trial.values[y * 4 + x] = static_cast<uint32_t>(value);
          }
        }
        trial.error += bestError;
      }
    }
    if (trial.error < best.error) {
      best = trial;
    }
  }
  return best;
}

BlockFit fitOrientation(const unsigned char* pixels, uint32_t mask, bool flip) {
  int sums[2][3] = {};
  int counts[2] = {};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      if (!pixelIn(mask, x, y)) {
        continue;
      }
      const int half = inSecondHalf(x, y, flip) ? 1 : 0;
      ++counts[half];
      for (int channel = 0; channel < 3; ++channel) {
        sums[half][channel] += pixels[(y * 4 + x) * 3 + channel];
      }
    }
  }
  int averages[2][3] = {};
  for (int half = 0; half < 2; ++half) {
    // The count test also avoids dividing by zero for a half that lies outside the image; its
    // average stays 0.
    for (int channel = 0; channel < 3 && counts[half] > 0; ++channel) {
      // A full half has eight pixels: this is (sum + 4) >> 3 there.
      averages[half][channel] = (sums[half][channel] + counts[half] / 2) / counts[half];
    }
  }
  BlockFit fit;
  fit.differential = true;
  for (int channel = 0; channel < 3; ++channel) {
    fit.quantised[0][channel] = quantise5(averages[0][channel]);
    fit.quantised[1][channel] = quantise5(averages[1][channel]);
    // The delta has to fit three signed bits, -4 to 3. One channel out of range moves the whole
    // block to individual mode, so 5-bit bases 10 and 14 (delta 4) are both quantised again to
    // four bits.
    const int delta = fit.quantised[1][channel] - fit.quantised[0][channel];
    fit.differential = fit.differential && delta >= -4 && delta <= 3;
  }
  int bases[2][3];
  for (int half = 0; half < 2; ++half) {
    for (int channel = 0; channel < 3; ++channel) {
      if (!fit.differential) {
        fit.quantised[half][channel] = quantise4(averages[half][channel]);
      }
      const int q = fit.quantised[half][channel];
      // The search works on the expanded base, the colour the decoder will rebuild, and not on the
      // exact average.
      bases[half][channel] = fit.differential ? expand5(q) : expand4(q);
    }
  }
  fit.halves[0] = fitHalf(pixels, mask, flip, 0, bases[0]);
  fit.halves[1] = fitHalf(pixels, mask, flip, 1, bases[1]);
  fit.error = fit.halves[0].error + fit.halves[1].error;
  return fit;
}

void packBlock(const BlockFit& fit, bool flip, unsigned char* block) {
  for (int channel = 0; channel < 3; ++channel) {
    const int first = fit.quantised[0][channel];
    const int second = fit.quantised[1][channel];
    // Differential bases 16 and 15 pack to 128 | 7 = 0x87; individual bases 9 and 4 pack to 0x94.
    block[channel] = static_cast<unsigned char>(fit.differential ? (first << 3) | ((second - first) & 7)
                                                                 : (first << 4) | second);
  }
  block[3] = static_cast<unsigned char>((fit.halves[0].codeword << 5) | (fit.halves[1].codeword << 2) |
                                        (fit.differential ? 2 : 0) | (flip ? 1 : 0));
  uint32_t indices = 0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int half = inSecondHalf(x, y, flip) ? 1 : 0;
      // Each half filled in only its own pixels, so the value must come from the half that owns
      // this one.
      const uint32_t value = fit.halves[half].values[y * 4 + x];
      // The block numbers pixels by column while values is in row order.
      const int bit = x * 4 + y;
      indices |= ((value >> 1) << (bit + 16)) | ((value & 1) << bit);
    }
  }
  bytes::writeBE32(block + 4, indices);
}

}  // namespace

void etc1_encode_block(const unsigned char* pixels, uint32_t validMask, unsigned char* block) {
  const BlockFit sideBySide = fitOrientation(pixels, validMask, false);
  const BlockFit stacked = fitOrientation(pixels, validMask, true);
  // On a tie the side-by-side split is kept.
  const bool flip = stacked.error < sideBySide.error;
  packBlock(flip ? stacked : sideBySide, flip, block);
}

int etc1_encode_image(const unsigned char* source, uint32_t width, uint32_t height, uint32_t pixelSize,
                      uint32_t stride, unsigned char* destination) {
  if (pixelSize != 2 && pixelSize != 3) {
    return -1;
  }
  unsigned char pixels[48];
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
      std::fill(std::begin(pixels), std::end(pixels), 0);
      uint32_t mask = 0;
      const uint32_t columns = std::min<uint32_t>(4, width - bx * 4);
      const uint32_t rows = std::min<uint32_t>(4, height - by * 4);
      for (uint32_t y = 0; y < rows; ++y) {
        const unsigned char* row =
            source + static_cast<size_t>(by * 4 + y) * stride + static_cast<size_t>(bx * 4) * pixelSize;
        for (uint32_t x = 0; x < columns; ++x) {
          const unsigned char* in = row + x * pixelSize;
          unsigned char* out = pixels + (y * 4 + x) * 3;
          if (pixelSize == 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
          } else {
            const uint32_t packed = in[0] | (in[1] << 8);
            out[0] = static_cast<unsigned char>(expand5(static_cast<int>(packed >> 11)));
            // Repeats the top two bits of the 6-bit green at the bottom, so 63 becomes 255 and 32
            // becomes 130.
            out[1] = static_cast<unsigned char>((((packed >> 5) & 63) << 2) | (((packed >> 5) & 63) >> 4));
            out[2] = static_cast<unsigned char>(expand5(static_cast<int>(packed & 31)));
          }
          // In a 5 x 4 image the second block has one real column, so its mask is 0x1111. The zero
          // filler never enters the averages or errors.
          mask |= 1u << (y * 4 + x);
        }
      }
      etc1_encode_block(pixels, mask, destination);
      destination += kBlockBytes;
    }
  }
  return 0;
}

}  // namespace engine
