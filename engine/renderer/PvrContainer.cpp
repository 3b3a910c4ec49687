/*
 * Turns a PVR file held in memory into a ContainerImage. Each version's parser checks its
 * signature, reads little-endian header fields and looks the format code up in its own table.
 * startImage then copies the pixel data and records size and device format, and pvr::walkLevels
 * divides that copy into mipmap levels. The order matters, because the walk reads what startImage
 * stored. When either step fails the image is released before false is returned.
 */
#include "engine/renderer/PvrContainer.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/base/ByteOrder.h"
#include "engine/renderer/PvrLevelWalk.h"

namespace engine {

using backend::PixelFormat;
using bytes::readLE32;

namespace {

struct V2Format {
  uint8_t code;
  PixelFormat format;
};

constexpr V2Format kV2Formats[] = {
    {0x10, PixelFormat::RGBA4444}, {0x11, PixelFormat::RGB5A1},  {0x12, PixelFormat::RGBA8888},
    {0x13, PixelFormat::RGB565},   {0x15, PixelFormat::RGB888},  {0x16, PixelFormat::I8},
    {0x17, PixelFormat::AI88},     {0x18, PixelFormat::PVRTC2A}, {0x19, PixelFormat::PVRTC4A},
    {0x1A, PixelFormat::BGRA8888}, {0x1B, PixelFormat::A8},
};

struct V3Format {
  uint64_t code;
  PixelFormat format;
};

// Codes below 2^32 number compressed formats; the others spell their channels
// in the low four bytes and the bits of each channel in the high four.
constexpr V3Format kV3Formats[] = {
    {0, PixelFormat::PVRTC2},
    {1, PixelFormat::PVRTC2A},
    {2, PixelFormat::PVRTC4},
    {3, PixelFormat::PVRTC4A},
    {6, PixelFormat::ETC},
    {0x0808080861726762ull, PixelFormat::BGRA8888},
    {0x0808080861626772ull, PixelFormat::RGBA8888},
    {0x0404040461626772ull, PixelFormat::RGBA4444},
    {0x0105050561626772ull, PixelFormat::RGB5A1},
    {0x0005060500626772ull, PixelFormat::RGB565},
    {0x0008080800626772ull, PixelFormat::RGB888},
    {0x0000000800000061ull, PixelFormat::A8},
    {0x000000080000006Cull, PixelFormat::I8},
    {0x000008080000616Cull, PixelFormat::AI88},
};

constexpr uint32_t kV3Version = 0x03525650;
constexpr uint32_t kV3PremultipliedFlag = 2;

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 96 & 95 is
// 64. Zero would pass that test too, so it is excluded first.
bool isPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

bool fitsInt32(uint32_t value) { return value > 0 && value <= INT32_MAX; }

// Fills the parts of the image both versions share and copies the pixel data.
bool startImage(ContainerImage& image, PixelFormat fileFormat, uint32_t width, uint32_t height,
                const unsigned char* pixels, uint64_t pixelBytes, const TextureCapabilities& caps) {
  const PixelFormat device = getDevicePixelFormat(fileFormat, caps);
  // The image keeps its sides as int32_t, so zero and anything above INT32_MAX are refused before
  // the casts below.
  if (pvr::findFormatInfo(device) == nullptr || !fitsInt32(width) || !fitsInt32(height) || pixelBytes == 0) {
    return false;
  }
  if (fileFormat == PixelFormat::BGRA8888 && !caps.supportsBGRA8888) {
    return false;
  }
  // Has to come from malloc, because walkLevels passes this block to std::free once it has decoded
  // the levels in software.
  auto* copy = static_cast<unsigned char*>(std::malloc(pixelBytes));
  if (copy == nullptr) {
    return false;
  }
  std::memcpy(copy, pixels, pixelBytes);
  image.data = copy;
  image.dataLength = static_cast<int64_t>(pixelBytes);
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.pixelFormat = device;
  return true;
}

}  // namespace

bool initWithPVRv2Data(ContainerImage& image, const unsigned char* bytes, size_t length,
                       const TextureCapabilities& caps, bool v2PremultipliedAlpha) {
  // The length test comes first so that the tag, at bytes 44 to 47, and the header reads below
  // stay inside the input.
  if (length < pvr::kHeaderBytes || std::memcmp(bytes + 44, "PVR!", 4) != 0) {
    return false;
  }
  const uint32_t height = readLE32(bytes + 4);
  const uint32_t width = readLE32(bytes + 8);
  const uint8_t code = static_cast<uint8_t>(readLE32(bytes + 16) & 0xff);
  const uint32_t levelBytes = readLE32(bytes + 20);
  if (!caps.supportsNPOT && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
    return false;
  }
  const V2Format* entry = nullptr;
  for (const auto& candidate : kV2Formats) {
    if (candidate.code == code) entry = &candidate;
  }
  // Cannot wrap, since length is at least the header size here. All these bytes are copied, but
  // only the first levelBytes of them are walked.
  const uint64_t pixelBytes = length - pvr::kHeaderBytes;
  if (entry == nullptr || levelBytes > pixelBytes) {
    return false;
  }
  image.hasPremultipliedAlpha = v2PremultipliedAlpha;
  // A level count of 0 tells the walk to continue until levelBytes are used up.
  if (!startImage(image, entry->format, width, height, bytes + pvr::kHeaderBytes, pixelBytes, caps) ||
      !pvr::walkLevels(image, entry->format, levelBytes, 0, caps)) {
    image.release();
    return false;
  }
  return true;
}

bool initWithPVRv3Data(ContainerImage& image, const unsigned char* bytes, size_t length,
                       const TextureCapabilities& caps) {
  if (length < pvr::kHeaderBytes || readLE32(bytes) != kV3Version) {
    return false;
  }
  const uint64_t code = bytes::readLE64(bytes + 8);
  const V3Format* entry = nullptr;
  for (const auto& candidate : kV3Formats) {
    if (candidate.code == code) entry = &candidate;
  }
  // The sum is made in 64 bits, so a huge metadata size cannot wrap round to a small offset; the
  // comparison with length then rejects it.
  const uint64_t pixelStart = pvr::kHeaderBytes + readLE32(bytes + 48);
  const uint32_t levelCount = readLE32(bytes + 44);
  if (entry == nullptr || pixelStart > length || levelCount < 1 ||
      levelCount > static_cast<uint32_t>(ContainerImage::kMaxMipmaps)) {
    return false;
  }
  if (readLE32(bytes + 4) & kV3PremultipliedFlag) {
    image.hasPremultipliedAlpha = true;
  }
  const uint64_t pixelBytes = length - pixelStart;
  // Height is stored before width, at bytes 24 and 28, hence the descending offsets in this call.
  if (!startImage(image, entry->format, readLE32(bytes + 28), readLE32(bytes + 24), bytes + pixelStart,
                  pixelBytes, caps) ||
      !pvr::walkLevels(image, entry->format, pixelBytes, static_cast<int32_t>(levelCount), caps)) {
    image.release();
    return false;
  }
  return true;
}

bool initWithPVRData(ContainerImage& image, const unsigned char* bytes, size_t length,
                     const TextureCapabilities& caps, bool v2PremultipliedAlpha) {
  // Trying version 2 first cannot claim a valid version 3 file: version 3 keeps its level count at
  // byte 44, and "PVR!" read as a count is far above kMaxMipmaps.
  return initWithPVRv2Data(image, bytes, length, caps, v2PremultipliedAlpha) ||
         initWithPVRv3Data(image, bytes, length, caps);
}

}  // namespace engine
