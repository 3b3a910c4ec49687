// Pieces shared by the S3TC and ATC decoders, which use the same 4 x 4 block
// layout and the same two kinds of alpha block.
#pragma once

#include <cstdint>

namespace engine::blocks {

// Decoded 4 x 4 block: 16 pixels of R, G, B, A (byte order as the format defines).
using BlockPixels = unsigned char[64];

// 4 bits a pixel, least significant first, each expanded by x 17.
void decodeExplicitAlpha(const unsigned char* alphaBlock, unsigned char* alpha16);

// The eight alpha values that endpoints a0 and a1 select from.
void interpolatedAlphaTable(unsigned a0, unsigned a1, unsigned char* table8);

// Endpoints in bytes 0 and 1, then 3-bit indices, least significant first.
void decodeInterpolatedAlpha(const unsigned char* alphaBlock, unsigned char* alpha16);

// Calls decodeBlock for each whole block of a width x height image (blocks in
// raster order, blockBytes apart) and copies the results into destination
// (4 bytes a pixel, no row padding). Partial blocks at the edges are skipped,
// so an image narrower or lower than 4 pixels gets no output.
void decodeWholeBlocks(const unsigned char* source, unsigned char* destination, uint32_t width,
                       uint32_t height, uint32_t blockBytes,
                       void (*decodeBlock)(const unsigned char* block, int mode, BlockPixels out), int mode);

// Bytes a decode reads: whole blocks only.
uint64_t wholeBlockBytes(uint32_t width, uint32_t height, uint32_t blockBytes);

}  // namespace engine::blocks
