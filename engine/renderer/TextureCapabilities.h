// The device facts the container parsers decide by: which compressed formats
// the GPU samples directly and which sizes it accepts.
#pragma once

#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

struct TextureCapabilities {
  bool supportsNPOT = true;
  bool supportsPVRTC = false;
  bool supportsETC = false;
  bool supportsS3TC = false;
  bool supportsATITC = false;
  bool supportsBGRA8888 = true;
};

// The format the data will have on this device: PVRTC becomes RGBA8888 and
// ETC becomes RGB888 where the GPU lacks them (they are decoded in software).
backend::PixelFormat getDevicePixelFormat(backend::PixelFormat format, const TextureCapabilities& caps);

}  // namespace engine
