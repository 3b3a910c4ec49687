// Sound files of any format the decoder accepts, fed from memory through the
// same byte callbacks that read files: open, read, seek about and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "engine/audio/AudioDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

// FFmpeg's warnings and the decoder's messages about bad input would only
// slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::AudioDecoder decoder;
  if (!decoder.openMemory(data, size)) return 0;
  constexpr uint32_t kChunk = 512;
  std::vector<char> pcm(static_cast<size_t>(kChunk) * decoder.getBytesPerFrame());
  // Bounded, so a header claiming hours of sound cannot stall the run.
  uint32_t total = 0;
  for (int chunk = 0; chunk < 64; ++chunk) {
    const uint32_t got = decoder.read(kChunk, pcm.data());
    halcyfuzz::touch(reinterpret_cast<const unsigned char*>(pcm.data()),
                     static_cast<size_t>(got) * decoder.getBytesPerFrame());
    total += got;
    if (got == 0) break;
  }
  for (uint32_t target : {decoder.getTotalFrames() / 2, 0u, total + 7, decoder.getTotalFrames()}) {
    if (decoder.seek(target)) decoder.readFixedFrames(kChunk, pcm.data());
  }
  return 0;
}
