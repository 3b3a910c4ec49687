/*
 * Divides a file's pixel data into mipmap levels, decoding each one when the device cannot sample
 * the format. layoutFor picks the block geometry and the decoder, and walkLevels then moves an
 * offset through the data while halving the sides. Levels the device can take stay pointers into
 * image.data, whereas decoded ones get a buffer each. Results gather in local arrays and reach the
 * image only after every level has passed, so a refused walk leaves the image as it was.
 */
#include "engine/renderer/PvrLevelWalk.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/renderer/Etc1Codec.h"
#include "engine/renderer/PvrtcDecoder.h"

namespace engine::pvr {

using backend::PixelFormat;

namespace {

enum class Decoding { None, Pvrtc2, Pvrtc4, Etc1 };

// Block geometry of a level: pixels a block covers across and down, and bits
// per pixel of the stored data.
struct LevelLayout {
  uint32_t blockWidth;
  uint32_t blockHeight;
  uint32_t bitsPerPixel;
  Decoding decoding;
};

bool isPvrtc2(PixelFormat f) { return f == PixelFormat::PVRTC2 || f == PixelFormat::PVRTC2A; }
bool isPvrtc4(PixelFormat f) { return f == PixelFormat::PVRTC4 || f == PixelFormat::PVRTC4A; }

// Compressed geometry follows the file's format, since that is what the bytes hold. Each
// compressed block comes to 64 bits: 8 * 4 * 2 or 4 * 4 * 4.
LevelLayout layoutFor(PixelFormat fileFormat, PixelFormat deviceFormat, const TextureCapabilities& caps) {
  if (isPvrtc2(fileFormat)) {
    return {8, 4, 2, caps.supportsPVRTC ? Decoding::None : Decoding::Pvrtc2};
  }
  if (isPvrtc4(fileFormat)) {
    return {4, 4, 4, caps.supportsPVRTC ? Decoding::None : Decoding::Pvrtc4};
  }
  if (fileFormat == PixelFormat::ETC) {
    return {4, 4, 4, caps.supportsETC ? Decoding::None : Decoding::Etc1};
  }
  // Uncompressed data counts as 1 x 1 blocks. A format without a table entry gets 0 bits, which
  // walkLevels refuses.
  const auto* info = findFormatInfo(deviceFormat);
  return {1, 1, static_cast<uint32_t>(info ? info->bitsPerPixel : 0), Decoding::None};
}

// Bytes the consumer of a level reads: the decoder's input, or the pixels a
// texture upload takes.
uint64_t bytesNeeded(const LevelLayout& layout, uint32_t w, uint32_t h) {
  switch (layout.decoding) {
    case Decoding::Pvrtc2:
      return pvrtcCompressedSize(w, h, true);
    case Decoding::Pvrtc4:
      return pvrtcCompressedSize(w, h, false);
    case Decoding::Etc1:
      // ETC1 sides round up to whole 8-byte blocks: 5 x 5 pixels need 2 * 2 * 8 = 32 bytes.
      return static_cast<uint64_t>((w + 3) / 4) * ((h + 3) / 4) * 8;
    case Decoding::None:
      break;
  }
  return (static_cast<uint64_t>(w) * h * layout.bitsPerPixel + 7) / 8;
}

// PVRTC data exists only for grids of power-of-two sides.
bool decodable(const LevelLayout& layout, uint32_t w, uint32_t h) {
  if (layout.decoding == Decoding::Pvrtc2 || layout.decoding == Decoding::Pvrtc4) {
    return pvrtcGridIsValid(w, h, layout.decoding == Decoding::Pvrtc2);
  }
  return true;
}

}  // namespace

const backend::PixelFormatInfo* findFormatInfo(PixelFormat format) {
  const auto& map = backend::getPixelFormatInfoMap();
  const auto found = map.find(format);
  return found == map.end() ? nullptr : &found->second;
}

bool walkLevels(ContainerImage& image, PixelFormat fileFormat, uint64_t levelBytes, int32_t levelCount,
                const TextureCapabilities& caps) {
  const LevelLayout layout = layoutFor(fileFormat, image.pixelFormat, caps);
  if (layout.bitsPerPixel == 0 || image.width <= 0 || image.height <= 0 ||
      levelCount > ContainerImage::kMaxMipmaps || levelBytes > static_cast<uint64_t>(image.dataLength)) {
    return false;
  }
  const bool software = layout.decoding != Decoding::None;
  const uint32_t outputBytesPerPixel = layout.decoding == Decoding::Etc1 ? 3 : 4;
  // Owns the decoded buffers until the walk succeeds, so each early return frees them.
  std::unique_ptr<unsigned char[]> decoded[ContainerImage::kMaxMipmaps];
  ContainerMipmap levels[ContainerImage::kMaxMipmaps];
  uint32_t w = static_cast<uint32_t>(image.width);
  uint32_t h = static_cast<uint32_t>(image.height);
  uint64_t offset = 0;
  int32_t count = 0;
  while (levelCount > 0 ? count < levelCount : offset < levelBytes) {
    // Reached only when the walk is driven by bytes: data left over after the last slot fails the
    // file instead of overrunning the arrays.
    if (count == ContainerImage::kMaxMipmaps) {
      return false;
    }
    // Small levels still occupy two blocks each way. A 16 x 16 level at 4 bits takes 4 * 4 * 8 =
    // 128 bytes, while 4 x 4 takes 2 * 2 * 8 = 32, not 8.
    const uint64_t blocksWide = std::max<uint64_t>(w / layout.blockWidth, 2);
    const uint64_t blocksHigh = std::max<uint64_t>(h / layout.blockHeight, 2);
    const uint64_t blockBits =
        static_cast<uint64_t>(layout.blockWidth) * layout.blockHeight * layout.bitsPerPixel;
    const uint64_t levelSize = blocksWide * blocksHigh * blockBits / 8;
    // offset never passes levelBytes, because each step is capped at what is left; the subtraction
    // therefore cannot wrap.
    const uint64_t packet = std::min(levelSize, levelBytes - offset);
    // The last level of a file may be shorter than the two-block minimum,
    // but never shorter than what its reader takes.
    const uint64_t needed = bytesNeeded(layout, w, h);
    // With a fixed level count the data may run out early. Then nothing is left while needed is at
    // least 1, so the walk fails.
    if (needed > levelBytes - offset || packet > INT32_MAX || !decodable(layout, w, h)) {
      return false;
    }
    if (software) {
      const uint64_t outputSize = static_cast<uint64_t>(w) * h * outputBytesPerPixel;
      if (outputSize > INT32_MAX) {
        return false;
      }
      // The nothrow form reports lack of memory as null, which becomes an ordinary false return.
      decoded[count].reset(new (std::nothrow) unsigned char[outputSize]);
      if (!decoded[count]) {
        return false;
      }
      const unsigned char* source = image.data + offset;
      if (layout.decoding == Decoding::Etc1) {
        etc1_decode_image(source, decoded[count].get(), w, h, 3, w * 3);
      } else {
        pvrtcDecompress(source, w, h, decoded[count].get(), layout.decoding == Decoding::Pvrtc2);
      }
      levels[count] = {decoded[count].get(), static_cast<int32_t>(outputSize)};
    } else {
      levels[count] = {image.data + offset, static_cast<int32_t>(packet)};
    }
    ++count;
    offset += packet;
    // Sides halve, rounding down, and stop at 1: a 5 x 2 level is followed by 2 x 1, then 1 x 1.
    w = std::max(w >> 1, 1u);
    h = std::max(h >> 1, 1u);
  }
  if (count == 0) {
    return false;
  }
  if (software) {
    // The compressed copy is no longer needed, as every level now has its own buffer. image.data
    // becomes an alias of level 0, and unpacked records that the levels are separate new[] blocks.
    std::free(image.data);
    image.data = levels[0].address;
    image.dataLength = levels[0].length;
    image.unpacked = true;
    for (int32_t i = 0; i < count; ++i) {
      // Gives up ownership without freeing; the pointers live on in levels, which is copied to the
      // image below.
      decoded[i].release();
    }
  }
  std::copy(levels, levels + count, image.mipmaps);
  image.numberOfMipmaps = count;
  return true;
}

}  // namespace engine::pvr
