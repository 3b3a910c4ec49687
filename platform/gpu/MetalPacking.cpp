#include "platform/gpu/MetalPacking.h"

namespace mtl {

MetalLayout metalLayout(int vectorSize, int columns, int arraySize) {
  // A three-component vector is padded to four, as Metal's float3 is.
  const size_t vector = vectorSize == 1 ? 4 : vectorSize == 2 ? 8 : 16;
  MetalLayout layout{vector * static_cast<size_t>(columns > 1 ? columns : 1), vector};
  if (arraySize > 0) layout.size *= static_cast<size_t>(arraySize);
  return layout;
}

}  // namespace mtl
