/*
 * Frees a texture record by its ownership rules, then resets it for refilling.
 */
#include "engine/renderer/ContainerImage.h"

#include <cstdlib>

namespace engine {

void ContainerImage::release() {
  if (_owned) {
    if (unpacked) {
      for (int i = 0; i < numberOfMipmaps && i < kMaxMipmaps; ++i) {
        delete[] mipmaps[i].address;
      }
    } else {
      std::free(data);
    }
  }
  // A detached record becomes an owner again, so data stored next gets freed.
  _owned = true;
  data = nullptr;
  dataLength = 0;
  width = 0;
  height = 0;
  unpacked = false;
  pixelFormat = backend::PixelFormat::NONE;
  for (auto& mipmap : mipmaps) {
    mipmap = {};
  }
  numberOfMipmaps = 0;
}

}  // namespace engine
