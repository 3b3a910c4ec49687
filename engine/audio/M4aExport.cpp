/*
 * Copies the frames between two times from an AudioDecoder to an M4aWriter, one chunk at a time,
 * so memory use does not grow with the length of the sound. The range is checked before the writer
 * opens, so a bad request creates no temporary file. Returning early, before finish, leaves the
 * writer's destructor to delete what was written.
 */
#include "engine/audio/M4aExport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/M4aWriter.h"

namespace engine {
namespace {

constexpr uint32_t kChunkFrames = 8000;

}  // namespace

M4aExportResult exportToM4a(const std::string& source, const std::string& target, double startSeconds,
                            double endSeconds) {
  AudioDecoder decoder;
  if (!decoder.open(source.c_str())) return M4aExportResult::ReadFailed;
  const double rate = decoder.getSampleRate();
  const uint64_t total = decoder.getTotalFrames();
  const uint64_t first = static_cast<uint64_t>(std::max(0.0, startSeconds) * rate);
  // An infinite end means the whole sound and is tested first, since converting infinity to an
  // integer is undefined. At 44100 Hz, 1.5 s becomes frame 66150, or the total if that is smaller.
  const uint64_t last =
      std::isfinite(endSeconds)
          ? std::min<uint64_t>(total, static_cast<uint64_t>(std::max(0.0, endSeconds) * rate))
          : total;
  if (first >= last) return M4aExportResult::ReadFailed;
  if (first > 0 && !decoder.seek(static_cast<uint32_t>(first))) return M4aExportResult::ReadFailed;

  M4aWriter writer;
  if (!writer.open(target, decoder.getSampleRate(), decoder.getChannelCount()))
    return M4aExportResult::WriteFailed;
  std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * decoder.getChannelCount());
  uint64_t position = first;
  while (position < last) {
    // A stretch of 20000 frames is asked for as 8000, 8000 and 4000, so nothing past the end is
    // written.
    const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(kChunkFrames, last - position));
    const uint32_t got = decoder.read(wanted, reinterpret_cast<char*>(chunk.data()));
    // The header's length is an estimate for some formats: the sound may end
    // a little early, which is not a failure.
    if (got == 0) break;
    if (!writer.write(chunk.data(), got)) return M4aExportResult::WriteFailed;
    position += got;
  }
  if (position == first) return M4aExportResult::ReadFailed;
  return writer.finish() ? M4aExportResult::Written : M4aExportResult::WriteFailed;
}

}  // namespace engine
