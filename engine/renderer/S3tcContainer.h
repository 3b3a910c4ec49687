// Parser for DDS files holding DXT1, DXT3 or DXT5 data, decoded to RGBA8888
// in software when the device lacks S3TC.
#pragma once

#include <cstddef>

#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/TextureCapabilities.h"

namespace engine {

bool initWithS3TCData(ContainerImage& image, const unsigned char* bytes, size_t length,
                      const TextureCapabilities& caps);

}  // namespace engine
