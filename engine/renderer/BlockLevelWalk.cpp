/*
 * Turns a chain of block-compressed mipmap levels into an image, either kept compressed or decoded
 * to RGBA8888. The levels are planned and bounds-checked first, then the buffer is allocated, and
 * only then is the old image released, so a false result leaves it untouched.
 */
#include "engine/renderer/BlockLevelWalk.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine::blocks {

namespace {

// Width and height are already raised to at least 1.
struct Level {
  uint32_t width;
  uint32_t height;
  uint64_t offset;  // of its compressed bytes
  uint64_t size;    // compressed
};

// Lays out the levels: a side that has shrunk to 0 counts as 1, and the walk
// stops once both have.
bool planLevels(const LevelSource& source, Level* levels, int32_t& count) {
  const uint32_t wanted = source.levelCount == 0 ? 1 : source.levelCount;
  // Also keeps the plan within the caller's fixed array.
  if (wanted > static_cast<uint32_t>(ContainerImage::kMaxMipmaps)) {
    return false;
  }
  uint32_t w = source.width;
  uint32_t h = source.height;
  uint64_t offset = 0;
  count = 0;
  // An 8 x 2 image gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1, then stops even if more levels were
  // requested.
  for (uint32_t i = 0; i < wanted && (w != 0 || h != 0); ++i) {
    const uint32_t lw = w == 0 ? 1 : w;
    const uint32_t lh = h == 0 ? 1 : h;
    // Partial blocks count as whole: 10 x 6 pixels take 3 * 2 blocks.
    const uint64_t size = static_cast<uint64_t>((lw + 3) / 4) * ((lh + 3) / 4) * source.blockBytes;
    // Testing the offset first keeps the subtraction from wrapping; the decoded limit lets each
    // level's size fit an int32_t.
    if (offset > source.available || size > source.available - offset ||
        static_cast<uint64_t>(lw) * lh * 4 > INT32_MAX) {
      return false;
    }
    levels[count++] = {lw, lh, offset, size};
    offset += size + source.levelGap;
    w >>= 1;
    h >>= 1;
  }
  return count > 0;
}

}  // namespace

bool walkLevels(ContainerImage& image, const LevelSource& source, bool keepCompressed) {
  if (source.width == 0 || source.height == 0 || source.width > INT32_MAX || source.height > INT32_MAX ||
      source.blockBytes == 0 || source.available > INT32_MAX) {
    return false;
  }
  Level levels[ContainerImage::kMaxMipmaps];
  int32_t count = 0;
  if (!planLevels(source, levels, count)) {
    return false;
  }
  // The compressed copy includes the gaps between levels, so the planned offsets hold in it
  // unchanged.
  uint64_t dataLength = source.available;
  if (!keepCompressed) {
    dataLength = 0;
    for (int32_t i = 0; i < count; ++i) {
      dataLength += static_cast<uint64_t>(levels[i].width) * levels[i].height * 4;
    }
  }
  // A zero-byte malloc may return null, which would look like a failure.
  auto* data = static_cast<unsigned char*>(std::malloc(dataLength == 0 ? 1 : dataLength));
  if (data == nullptr) {
    return false;
  }
  image.release();
  image.data = data;
  image.dataLength = static_cast<int64_t>(dataLength);
  image.width = static_cast<int32_t>(source.width);
  image.height = static_cast<int32_t>(source.height);
  if (keepCompressed) {
    std::memcpy(data, source.levels, dataLength);
    image.pixelFormat = source.compressedFormat;
  } else {
    image.pixelFormat = backend::PixelFormat::RGBA8888;
    // Decoders write whole blocks only, so levels under 4 pixels stay zero.
    std::memset(data, 0, dataLength);
  }
  // Decoded levels are packed without gaps: after an 8 x 8 level the next starts at byte 256.
  uint64_t decodedOffset = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Level& level = levels[i];
    if (keepCompressed) {
      image.mipmaps[i] = {data + level.offset, static_cast<int32_t>(level.size)};
      continue;
    }
    const uint64_t decodedSize = static_cast<uint64_t>(level.width) * level.height * 4;
    source.decode(source.levels + level.offset, data + decodedOffset, level.width, level.height, source.mode);
    image.mipmaps[i] = {data + decodedOffset, static_cast<int32_t>(decodedSize)};
    decodedOffset += decodedSize;
  }
  // May be lower than the count the source asked for.
  image.numberOfMipmaps = count;
  return true;
}

}  // namespace engine::blocks
