// Movie and picture files as the hint player reads them, fed from memory
// through the same byte callbacks: open, then decode a bounded number of pictures.
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/MovieReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::MovieReader reader;
  if (!reader.openMemory(data, size)) return 0;
  platform::RgbaImage frame;
  double seconds = 0;
  // Bounded, so a stream claiming hours of pictures cannot stall the run.
  for (int picture = 0; picture < 16 && reader.readFrame(frame, seconds); ++picture) {
    halcyfuzz::touch(frame.pixels.data(), frame.pixels.size());
  }
  return 0;
}
