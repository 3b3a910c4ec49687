/*
 * Decodes the input as a TGA image, then reads, greys and flips what decoded.
 */
#include "engine/renderer/TgaReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::tImageTGA* image = engine::tgaLoadBuffer(data, size);
  if (image != nullptr && image->status == engine::TGA_OK) {
    halcyfuzz::touch(image->imageData, static_cast<size_t>(image->width) *
                                           static_cast<size_t>(image->height) * (image->pixelDepth / 8));
    engine::tgaRGBtogreyscale(image);
    engine::tgaFlipImage(image);
  }
  // Outside the check, so an image returned with an error status is released too.
  engine::tgaDestroy(image);
  return 0;
}
