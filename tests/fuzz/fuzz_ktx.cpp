// The first byte picks the device capabilities; the rest is the file.
#include "engine/renderer/AtitcContainer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const engine::TextureCapabilities caps = halcyfuzz::capabilitiesFrom(data[0]);
  engine::ContainerImage image;
  if (engine::initWithATITCData(image, data + 1, size - 1, caps)) {
    halcyfuzz::touchImage(image);
  }
  return 0;
}
