// Parser for ETC1 texture files: a 16-byte header and one level of ETC1
// blocks, decoded to RGB888 in software when the device lacks ETC1.
#pragma once

#include <cstddef>

#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/TextureCapabilities.h"

namespace engine {

bool initWithETCData(ContainerImage& image, const unsigned char* bytes, size_t length,
                     const TextureCapabilities& caps);

}  // namespace engine
