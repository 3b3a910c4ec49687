/*
 * Runs the same input through two decompressors in turn, passing each result to touch only when
 * its reported length is positive.
 */
#include <cstdlib>

#include "engine/base/ZipUtils.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  unsigned char* out = nullptr;
  const int32_t ezcLength = engine::ZipUtils::inflateEZCBuffer(data, size, &out);
  if (ezcLength > 0) halcyfuzz::touch(out, static_cast<size_t>(ezcLength));
  // Reached for zero and negative lengths too; free ignores null.
  std::free(out);
  const int64_t length = engine::ZipUtils::inflateMemoryWithHint(data, size, &out, 64);
  if (length > 0) halcyfuzz::touch(out, static_cast<size_t>(length));
  std::free(out);
  return 0;
}
