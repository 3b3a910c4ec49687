// A picture file the child picks or takes for a backdrop: decoded by whichever
// reader its bytes name (PNG, JPEG, WebP, TGA, …), turned into straight RGBA
// and shrunk to fit the stage as the backdrop editor asks.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "character_editor/PEImage.h"
#include "engine/math/Size.h"

namespace {

// One scratch file per process; targets run side by side.
const std::string& scratchPath() {
  static const std::string path = halcyfuzz::scratchPath("picture");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  const float fit[2] = {64.0f, 48.0f};
  for (const float* maxSize : {static_cast<const float*>(nullptr), fit}) {
    PEImage* image = PEImage::readImageFromFile(scratchPath(), false, maxSize);
    if (image == nullptr) continue;
    // Whatever decodes is whole straight RGBA rows, inside the box when one was given.
    const size_t expected = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight()) * 4;
    if (image->getWidth() <= 0 || image->getHeight() <= 0 || static_cast<size_t>(image->getDataLen()) != expected ||
        image->getPixelFormat() != engine::backend::PixelFormat::RGBA8888) {
      __builtin_trap();
    }
    if (maxSize != nullptr && (image->getWidth() > 64 || image->getHeight() > 48)) __builtin_trap();
    image->release();
  }
  return 0;
}
