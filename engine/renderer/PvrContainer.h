// Parsers for PVR texture files, versions 2 and 3. PVRTC data (and ETC1 data
// inside version 3 files) is decoded in software into separate level buffers
// when the device cannot sample it.
#pragma once

#include <cstddef>

#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/TextureCapabilities.h"

namespace engine {

// Version 2, then version 3 when that fails. Version 2 files carry no
// premultiplied flag: they take `v2PremultipliedAlpha`, the process-wide setting.
bool initWithPVRData(ContainerImage& image, const unsigned char* bytes, size_t length,
                     const TextureCapabilities& caps, bool v2PremultipliedAlpha);

bool initWithPVRv2Data(ContainerImage& image, const unsigned char* bytes, size_t length,
                       const TextureCapabilities& caps, bool v2PremultipliedAlpha);

// Sets the premultiplied flag when the file says so, else leaves it as it was.
bool initWithPVRv3Data(ContainerImage& image, const unsigned char* bytes, size_t length,
                       const TextureCapabilities& caps);

}  // namespace engine
