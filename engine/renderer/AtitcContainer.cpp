/*
 * Reads the header of a KTX file, accepts three ATC internal formats and describes the level data
 * to blocks::walkLevels, which copies or decodes it into the image. Failure at any step returns
 * false with the image unchanged.
 */
#include "engine/renderer/AtitcContainer.h"

#include "engine/base/ByteOrder.h"
#include "engine/renderer/AtitcDecoder.h"
#include "engine/renderer/BlockLevelWalk.h"

namespace engine {

namespace {

constexpr uint64_t kHeaderBytes = 64;
// Each level is preceded by a 4-byte size, which the walk skips.
constexpr uint64_t kLevelSizeField = 4;

// Ties a header value to its pixel format, decoder mode and block size; blockBytes must agree with
// the size atitc_decode derives from the mode.
struct InternalFormat {
  uint32_t value;
  backend::PixelFormat format;
  ATITCDecodeFlag mode;
  uint32_t blockBytes;
};

constexpr InternalFormat kFormats[] = {
    {0x8C92, backend::PixelFormat::ATC_RGB, ATITCDecodeFlag::ATC_RGB, 8},
    {0x8C93, backend::PixelFormat::ATC_EXPLICIT_ALPHA, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA, 16},
    {0x87EE, backend::PixelFormat::ATC_INTERPOLATED_ALPHA, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA, 16},
};

// Adapter for the walk's callback, which carries the mode as a plain int.
void decode(const unsigned char* source, unsigned char* destination, uint32_t width, uint32_t height,
            int mode) {
  atitc_decode(source, destination, width, height, static_cast<ATITCDecodeFlag>(mode));
}

}  // namespace

bool initWithATITCData(ContainerImage& image, const unsigned char* bytes, size_t length,
                       const TextureCapabilities& caps) {
  if (length < kHeaderBytes) {
    return false;
  }
  // The sum is 64-bit, so a huge metadata length cannot wrap past the check below. With 20 bytes
  // of metadata the first level starts at 64 + 20 + 4 = 88.
  const uint64_t levelsStart = kHeaderBytes + bytes::readLE32(bytes + 60) + kLevelSizeField;
  // Other internal formats are refused: their levels would take no bytes, so
  // the header alone could ask for any amount of decoded memory.
  const uint32_t internalFormat = bytes::readLE32(bytes + 28);
  const InternalFormat* format = nullptr;
  for (const auto& candidate : kFormats) {
    if (candidate.value == internalFormat) format = &candidate;
  }
  if (format == nullptr || levelsStart > length) {
    return false;
  }
  blocks::LevelSource source;
  source.levels = bytes + levelsStart;
  source.available = length - levelsStart;
  source.width = bytes::readLE32(bytes + 36);
  source.height = bytes::readLE32(bytes + 40);
  source.levelCount = bytes::readLE32(bytes + 56);
  source.blockBytes = format->blockBytes;
  // The first size field is already behind levelsStart; the gap covers those between levels.
  source.levelGap = kLevelSizeField;
  source.compressedFormat = format->format;
  source.decode = decode;
  source.mode = static_cast<int>(format->mode);
  return blocks::walkLevels(image, source, caps.supportsATITC);
}

}  // namespace engine
