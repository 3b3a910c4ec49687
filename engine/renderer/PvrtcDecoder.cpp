#include "engine/renderer/PvrtcDecoder.h"

#include <algorithm>

#include "engine/base/ByteOrder.h"

namespace engine {

namespace {

constexpr uint32_t kWordHeight = 4;

struct Colour {
  int r, g, b, a;  // 5-bit colour, 4-bit alpha
};

struct Word {
  uint32_t modulation;
  uint32_t colour;
};

// Colour A: 5:5:4 when opaque, else 3:4:4:3 alpha-red-green-blue; widened
// to 5-bit colour and 4-bit alpha.
Colour colourA(uint32_t data) {
  if (data & 0x8000) {
    return {static_cast<int>((data >> 10) & 31), static_cast<int>((data >> 5) & 31),
            static_cast<int>((data & 0x1e) | ((data & 0x1e) >> 4)), 15};
  }
  const int r = (data >> 8) & 15;
  const int g = (data >> 4) & 15;
  const int b = (data >> 1) & 7;
  return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 2) | (b >> 1), static_cast<int>((data >> 11) & 14)};
}

// Colour B: 5:5:5 when opaque, else 3:4:4:4.
Colour colourB(uint32_t data) {
  if (data & 0x80000000u) {
    return {static_cast<int>((data >> 26) & 31), static_cast<int>((data >> 21) & 31),
            static_cast<int>((data >> 16) & 31), 15};
  }
  const int r = (data >> 24) & 15;
  const int g = (data >> 20) & 15;
  const int b = (data >> 16) & 15;
  return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 1) | (b >> 3), static_cast<int>((data >> 27) & 14)};
}

// Morton index of word (x, y) in a grid of sizeX x sizeY words: bits of y and
// x interleaved, y lowest, over the smaller side; the rest of the longer
// side's coordinate above them.
uint32_t twiddle(uint32_t sizeX, uint32_t sizeY, uint32_t x, uint32_t y) {
  const uint32_t minimum = std::min(sizeX, sizeY);
  uint32_t rest = sizeY < sizeX ? x : y;
  uint32_t result = 0;
  uint32_t shift = 0;
  for (uint32_t bit = 1; bit < minimum; bit <<= 1, ++shift) {
    if (y & bit) result |= 1u << (2 * shift);
    if (x & bit) result |= 1u << (2 * shift + 1);
  }
  return result | ((rest >> shift) << (2 * shift));
}

// Modulation weights (0..8, punch-through as 14) and modes of the 2 x 2
// words around one interpolation area, indexed [x][y] in pixels.
struct Modulation {
  int values[16][8];
  int modes[16][8];
};

void unpackFourBit(const Word& word, int offsetX, int offsetY, Modulation& out) {
  static constexpr int kStandard[4] = {0, 3, 5, 8};
  static constexpr int kPunchThrough[4] = {0, 4, 14, 8};
  const int* table = (word.colour & 1) ? kPunchThrough : kStandard;
  uint32_t bits = word.modulation;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x, bits >>= 2) {
      out.values[x + offsetX][y + offsetY] = table[bits & 3];
      out.modes[x + offsetX][y + offsetY] = 0;
    }
  }
}

void unpackTwoBit(const Word& word, int offsetX, int offsetY, Modulation& out) {
  uint32_t bits = word.modulation;
  int mode = static_cast<int>(word.colour & 1);
  if (mode == 0) {
    // One bit a pixel: fully A or fully B.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x, bits >>= 1) {
        out.values[x + offsetX][y + offsetY] = (bits & 1) ? 3 : 0;
        out.modes[x + offsetX][y + offsetY] = 0;
      }
    }
    return;
  }
  // Two bits for every other pixel in a checkerboard; the rest are
  // interpolated. The low bit of the first stored value chooses between
  // interpolating from both neighbours (mode 1) and from the horizontal (2) or
  // vertical (3) ones only, told by the low bit of the centre value (bit 20);
  // those borrowed bits are replaced by their partners.
  if (bits & 1) {
    mode = (bits & (1u << 20)) ? 3 : 2;
    bits = (bits & (1u << 21)) ? (bits | (1u << 20)) : (bits & ~(1u << 20));
  }
  bits = (bits & 2) ? (bits | 1) : (bits & ~1u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      out.modes[x + offsetX][y + offsetY] = mode;
      if (((x ^ y) & 1) == 0) {
        out.values[x + offsetX][y + offsetY] = static_cast<int>(bits & 3);
        bits >>= 2;
      }
    }
  }
}

int modulationAt(const Modulation& m, int x, int y, bool twoBit) {
  if (!twoBit) {
    return m.values[x][y];
  }
  static constexpr int kWeights[4] = {0, 3, 5, 8};
  const int mode = m.modes[x][y];
  if (mode == 0 || ((x ^ y) & 1) == 0) {
    return kWeights[m.values[x][y]];
  }
  const int left = kWeights[m.values[x - 1][y]];
  const int right = kWeights[m.values[x + 1][y]];
  const int up = kWeights[m.values[x][y - 1]];
  const int down = kWeights[m.values[x][y + 1]];
  if (mode == 1) return (left + right + up + down + 2) / 4;
  if (mode == 2) return (left + right + 1) / 2;
  return (up + down + 1) / 2;
}

// Bilinear upscale of the four words' colours at (x, y) of the area between
// their centres, widened to 8 bits.
Colour upscale(const Colour* corners, uint32_t x, uint32_t y, uint32_t wordWidth) {
  const int wx = static_cast<int>(x);
  const int wy = static_cast<int>(y);
  const int w = static_cast<int>(wordWidth);
  const int weights[4] = {(w - wx) * (4 - wy), wx * (4 - wy), (w - wx) * wy, wx * wy};
  int sum[4] = {};
  for (int i = 0; i < 4; ++i) {
    sum[0] += corners[i].r * weights[i];
    sum[1] += corners[i].g * weights[i];
    sum[2] += corners[i].b * weights[i];
    sum[3] += corners[i].a * weights[i];
  }
  if (wordWidth == 4) {
    return {(sum[0] >> 6) + (sum[0] >> 1), (sum[1] >> 6) + (sum[1] >> 1), (sum[2] >> 6) + (sum[2] >> 1),
            (sum[3] >> 4) + sum[3]};
  }
  return {(sum[0] >> 7) + (sum[0] >> 2), (sum[1] >> 7) + (sum[1] >> 2), (sum[2] >> 7) + (sum[2] >> 2),
          (sum[3] >> 5) + (sum[3] >> 1)};
}

}  // namespace

bool pvrtcGridIsValid(uint32_t width, uint32_t height, bool twoBitMode) {
  const uint32_t wordsX = std::max(width / (twoBitMode ? 8u : 4u), 2u);
  const uint32_t wordsY = std::max(height / kWordHeight, 2u);
  return (wordsX & (wordsX - 1)) == 0 && (wordsY & (wordsY - 1)) == 0;
}

uint64_t pvrtcCompressedSize(uint32_t width, uint32_t height, bool twoBitMode) {
  const uint32_t wordWidth = twoBitMode ? 8 : 4;
  return static_cast<uint64_t>(std::max(width / wordWidth, 2u)) * std::max(height / kWordHeight, 2u) * 8;
}

int pvrtcDecompress(const unsigned char* source, uint32_t width, uint32_t height, unsigned char* destination,
                    bool twoBitMode) {
  const uint32_t wordWidth = twoBitMode ? 8 : 4;
  const uint32_t wordsX = std::max(width / wordWidth, 2u);
  const uint32_t wordsY = std::max(height / kWordHeight, 2u);
  // Morton order only covers grids whose sides are powers of two; any other
  // would index words past the end of the data.
  if (!pvrtcGridIsValid(width, height, twoBitMode)) {
    return 0;
  }
  const uint64_t gridWidth = static_cast<uint64_t>(wordsX) * wordWidth;
  const uint64_t gridHeight = static_cast<uint64_t>(wordsY) * kWordHeight;
  auto fetch = [&](uint32_t x, uint32_t y) {
    const unsigned char* p =
        source + static_cast<size_t>(twiddle(wordsX, wordsY, x % wordsX, y % wordsY)) * 8;
    return Word{bytes::readLE32(p), bytes::readLE32(p + 4)};
  };
  Modulation modulation;
  for (uint32_t wordY = 0; wordY < wordsY; ++wordY) {
    for (uint32_t wordX = 0; wordX < wordsX; ++wordX) {
      // Each pass fills the area between the centres of four words: this one,
      // its right, lower and lower-right neighbours (wrapping at the edges).
      const Word words[4] = {fetch(wordX, wordY), fetch(wordX + 1, wordY), fetch(wordX, wordY + 1),
                             fetch(wordX + 1, wordY + 1)};
      Colour a[4];
      Colour b[4];
      for (int i = 0; i < 4; ++i) {
        a[i] = colourA(words[i].colour);
        b[i] = colourB(words[i].colour);
        const int offsetX = (i & 1) ? static_cast<int>(wordWidth) : 0;
        const int offsetY = (i & 2) ? static_cast<int>(kWordHeight) : 0;
        if (twoBitMode) {
          unpackTwoBit(words[i], offsetX, offsetY, modulation);
        } else {
          unpackFourBit(words[i], offsetX, offsetY, modulation);
        }
      }
      for (uint32_t y = 0; y < kWordHeight; ++y) {
        const uint64_t py = (static_cast<uint64_t>(wordY) * kWordHeight + y + kWordHeight / 2) % gridHeight;
        if (py >= height) continue;
        for (uint32_t x = 0; x < wordWidth; ++x) {
          const uint64_t px = (static_cast<uint64_t>(wordX) * wordWidth + x + wordWidth / 2) % gridWidth;
          if (px >= width) continue;
          const Colour ca = upscale(a, x, y, wordWidth);
          const Colour cb = upscale(b, x, y, wordWidth);
          int weight = modulationAt(modulation, static_cast<int>(x + wordWidth / 2),
                                    static_cast<int>(y + kWordHeight / 2), twoBitMode);
          const bool punchThrough = weight > 10;
          if (punchThrough) weight -= 10;
          unsigned char* out = destination + (py * width + px) * 4;
          out[0] = static_cast<unsigned char>((ca.r * (8 - weight) + cb.r * weight) / 8);
          out[1] = static_cast<unsigned char>((ca.g * (8 - weight) + cb.g * weight) / 8);
          out[2] = static_cast<unsigned char>((ca.b * (8 - weight) + cb.b * weight) / 8);
          out[3] = punchThrough ? 0 : static_cast<unsigned char>((ca.a * (8 - weight) + cb.a * weight) / 8);
        }
      }
    }
  }
  return static_cast<int>(static_cast<uint64_t>(width) * height / 2);
}

}  // namespace engine
