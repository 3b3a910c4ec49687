/*
 * Picks the format to keep by testing one capability flag per compressed family; every other
 * format comes back unchanged, whether or not the device supports it.
 */
#include "engine/renderer/TextureCapabilities.h"

namespace engine {

using backend::PixelFormat;

PixelFormat getDevicePixelFormat(PixelFormat format, const TextureCapabilities& caps) {
  switch (format) {
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
      return caps.supportsPVRTC ? format : PixelFormat::RGBA8888;
    case PixelFormat::ETC:
      return caps.supportsETC ? format : PixelFormat::RGB888;
    default:
      return format;
  }
}

}  // namespace engine
