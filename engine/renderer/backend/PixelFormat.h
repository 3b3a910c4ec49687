// The engine's pixel formats and the table of formats a texture is made from.
#pragma once

#include <cstdint>
#include <map>

namespace engine::backend {

// 16-bit layouts are stored little-endian. Formats 10 to 20 are compressed.
enum class PixelFormat : int32_t {
  NONE = -1,
  AUTO = 0,  // As a conversion target: keep the data's own format.
  BGRA8888 = 1,
  RGBA8888 = 2,
  RGB888 = 3,
  RGB565 = 4,
  A8 = 5,
  I8 = 6,
  AI88 = 7,
  RGBA4444 = 8,
  RGB5A1 = 9,
  PVRTC4 = 10,
  PVRTC4A = 11,
  PVRTC2 = 12,
  PVRTC2A = 13,
  ETC = 14,
  S3TC_DXT1 = 15,
  S3TC_DXT3 = 16,
  S3TC_DXT5 = 17,
  ATC_RGB = 18,
  ATC_EXPLICIT_ALPHA = 19,
  ATC_INTERPOLATED_ALPHA = 20,
  MTL_RGB565 = 21,
  MTL_BGR5A1 = 22,
  MTL_ABGR4 = 23,
  D24S8 = 24,
};

struct PixelFormatInfo {
  int32_t bitsPerPixel = 0;
  bool compressed = false;
  bool alpha = false;
};

using PixelFormatInfoMap = std::map<PixelFormat, PixelFormatInfo>;

// The twelve formats a texture can be made from directly. Formats that are
// missing cannot be uploaded as they are.
const PixelFormatInfoMap& getPixelFormatInfoMap();

// 0 for NONE and AUTO; the table's value for formats it holds. Asking about any
// other format is a caller error, answered with 0.
int32_t getBitsPerPixelForFormat(PixelFormat format);

// The name used in texture descriptions and sprite-sheet files, or null for
// formats that have none.
const char* getStringForFormat(PixelFormat format);

// Bits per pixel for a backend texture: the table's value for formats 1 to 24,
// 0 outside that range or for formats without an entry.
uint8_t getBitsPerElementForFormat(PixelFormat format);

}  // namespace engine::backend
