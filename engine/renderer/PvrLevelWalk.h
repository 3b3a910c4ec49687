// The mipmap walk both PVR versions share (internal to the PVR parsers).
#pragma once

#include <cstdint>

#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/TextureCapabilities.h"

namespace engine::pvr {

constexpr uint64_t kHeaderBytes = 52;

// Walks the levels of image.data (a malloc copy of the file's pixel data,
// image.dataLength bytes, of which the first `levelBytes` hold levels) for an
// image of the given file format. With `levelCount` 0 the walk runs while
// bytes are left (version 2); otherwise it takes exactly that many levels.
// Refuses more than 16 levels and any level whose bytes are not all present.
bool walkLevels(ContainerImage& image, backend::PixelFormat fileFormat, uint64_t levelBytes,
                int32_t levelCount, const TextureCapabilities& caps);

// The format's entry in the pixel-format table, or null.
const backend::PixelFormatInfo* findFormatInfo(backend::PixelFormat format);

}  // namespace engine::pvr
