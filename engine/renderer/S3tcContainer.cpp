/*
 * Checks the 128-byte header of a DDS file, finds its block format in a small table and passes the
 * levels stored after the header to blocks::walkLevels, along with a software decoder as callback.
 * Success or failure past the header is that walk's answer.
 */
#include "engine/renderer/S3tcContainer.h"

#include <cstring>

#include "engine/base/ByteOrder.h"
#include "engine/renderer/BlockLevelWalk.h"
#include "engine/renderer/S3tcDecoder.h"

namespace engine {

namespace {

constexpr size_t kHeaderBytes = 128;

struct FourCC {
  char code[5];
  backend::PixelFormat format;
  S3TCDecodeFlag mode;
  uint32_t blockBytes;
};

constexpr FourCC kFormats[] = {
    {"DXT1", backend::PixelFormat::S3TC_DXT1, S3TCDecodeFlag::DXT1, 8},
    {"DXT3", backend::PixelFormat::S3TC_DXT3, S3TCDecodeFlag::DXT3, 16},
    {"DXT5", backend::PixelFormat::S3TC_DXT5, S3TCDecodeFlag::DXT5, 16},
};

// LevelSource carries the mode as a plain int, so this adapter turns it back into the enum for
// s3tc_decode.
void decode(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
            int mode) {
  s3tc_decode(source, destination, width, height, static_cast<S3TCDecodeFlag>(mode));
}

}  // namespace

bool initWithS3TCData(ContainerImage& image, const unsigned char* bytes, size_t length,
                      const TextureCapabilities& caps) {
  // This must precede the header reads: the furthest one ends at byte 87, and the subtraction for
  // source.available would wrap on a shorter file.
  if (length < kHeaderBytes) {
    return false;
  }
  // Any other FourCC is refused: without a block size its levels take no
  // bytes, so the header alone could ask for any amount of decoded memory.
  const FourCC* format = nullptr;
  for (const auto& candidate : kFormats) {
    // Four bytes are compared, leaving out the terminating zero in code.
    if (std::memcmp(bytes + 84, candidate.code, 4) == 0) format = &candidate;
  }
  if (format == nullptr) {
    return false;
  }
  blocks::LevelSource source;
  source.levels = bytes + kHeaderBytes;
  source.available = length - kHeaderBytes;
  source.height = bytes::readLE32(bytes + 12);
  source.width = bytes::readLE32(bytes + 16);
  source.levelCount = bytes::readLE32(bytes + 28);
  source.blockBytes = format->blockBytes;
  source.compressedFormat = format->format;
  source.decode = decode;
  source.mode = static_cast<int>(format->mode);
  return blocks::walkLevels(image, source, caps.supportsS3TC);
}

}  // namespace engine
