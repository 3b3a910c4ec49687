// Parser for KTX files holding ATC data, decoded to RGBA8888 in software when
// the device lacks ATC.
#pragma once

#include <cstddef>

#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/TextureCapabilities.h"

namespace engine {

bool initWithATITCData(ContainerImage& image, const unsigned char* bytes, size_t length,
                       const TextureCapabilities& caps);

}  // namespace engine
