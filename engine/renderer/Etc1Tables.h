// Constants shared by the ETC1 decoder and encoder.
#pragma once

#include <cstdint>

namespace engine::etc1 {

// Intensity offsets by table codeword (rows) and 2-bit pixel value (columns).
inline constexpr int kModifierTable[8][4] = {
    {2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},     {13, 42, -13, -42},
    {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183},
};

// The 3-bit two's-complement delta of differential mode.
inline constexpr int kDifferentialOffsets[8] = {0, 1, 2, 3, -4, -3, -2, -1};

inline constexpr uint32_t kBlockBytes = 8;

inline int clampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

inline int expand4(int value) { return value * 17; }

inline int expand5(int value) { return (value << 3) | (value >> 2); }

// Whether pixel (x, y) of a 4 x 4 block lies in sub-block 2.
inline bool inSecondHalf(int x, int y, bool flip) { return flip ? y >= 2 : x >= 2; }

}  // namespace engine::etc1
