/*
 * Answers questions about pixel formats from two separate tables: an ordered map of sizes and
 * flags, and an array of names indexed by enum value. Both size lookups read the map, which is
 * built once and then shared, while the name lookup never touches it. The tables cover different
 * sets, so ETC has a name but a size of 0, and BGRA8888 has a size but no name.
 */
#include "engine/renderer/backend/PixelFormat.h"

#include <array>
#include <cstddef>

namespace engine::backend {

namespace {

// Description strings by format value 2..23; formats outside have none.
constexpr int32_t kFirstNamedFormat = 2;
// The order must follow the enum, since a name's place is its format value minus 2: RGB565 is 4
// and reads entry 2.
constexpr std::array<const char*, 22> kFormatNames = {
    "RGBA8888",
    "RGB888",
    "RGB565",
    "A8",
    "I8",
    "AI88",
    "RGBA4444",
    "RGB5A1",
    "PVRTC4",
    "PVRTC4A",
    "PVRTC2",
    "PVRTC2A",
    "ETC",
    "S3TC_DXT1",
    "S3TC_DXT3",
    "S3TC_DXT5",
    "ATC_RGB",
    "ATC_EXPLICIT_ALPHA",
    "ATC_INTERPOLATED_ALPHA",
    "MTL_RGB565",
    "MTL_BGR5A1",
    "MTL_ABGR4",
};

PixelFormatInfoMap buildInfoMap() {
  PixelFormatInfoMap map;
  map.emplace(PixelFormat::BGRA8888, PixelFormatInfo{32, false, true});
  map.emplace(PixelFormat::RGBA8888, PixelFormatInfo{32, false, true});
  map.emplace(PixelFormat::RGBA4444, PixelFormatInfo{16, false, true});
  map.emplace(PixelFormat::RGB5A1, PixelFormatInfo{16, false, true});
  map.emplace(PixelFormat::RGB565, PixelFormatInfo{16, false, false});
  map.emplace(PixelFormat::RGB888, PixelFormatInfo{24, false, false});
  // A8, DXT3 and DXT5 hold alpha data but are listed without the alpha flag:
  // textures choose their blending from this flag, and saved sprite sheets
  // were made for that behaviour.
  map.emplace(PixelFormat::A8, PixelFormatInfo{8, false, false});
  map.emplace(PixelFormat::I8, PixelFormatInfo{8, false, false});
  map.emplace(PixelFormat::AI88, PixelFormatInfo{16, false, true});
  map.emplace(PixelFormat::S3TC_DXT1, PixelFormatInfo{4, true, false});
  map.emplace(PixelFormat::S3TC_DXT3, PixelFormatInfo{8, true, false});
  map.emplace(PixelFormat::S3TC_DXT5, PixelFormatInfo{8, true, false});
  return map;
}

}  // namespace

const PixelFormatInfoMap& getPixelFormatInfoMap() {
  // A local static is initialised once even when several threads make the first call together.
  static const PixelFormatInfoMap map = buildInfoMap();
  return map;
}

int32_t getBitsPerPixelForFormat(PixelFormat format) {
  const auto& map = getPixelFormatInfoMap();
  const auto found = map.find(format);
  return found == map.end() ? 0 : found->second.bitsPerPixel;
}

const char* getStringForFormat(PixelFormat format) {
  const auto index = static_cast<int32_t>(format) - kFirstNamedFormat;
  if (index < 0 || index >= static_cast<int32_t>(kFormatNames.size())) {
    return nullptr;
  }
  return kFormatNames[static_cast<size_t>(index)];
}

uint8_t getBitsPerElementForFormat(PixelFormat format) {
  const auto value = static_cast<int32_t>(format);
  // D24S8 (24) passes this test but has no entry in the map, so it still gives 0.
  if (value < 1 || value > 24) {
    return 0;
  }
  return static_cast<uint8_t>(getBitsPerPixelForFormat(format));
}

}  // namespace engine::backend
