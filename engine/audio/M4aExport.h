// Re-encodes a stretch of a sound file as AAC in an M4A file: the recorder's
// conversion and the sound editor's trimming share it.
#pragma once

#include <string>

namespace engine {

enum class M4aExportResult {
  Written,
  ReadFailed,   // the source could not be opened or read, or the stretch is empty
  WriteFailed,  // the encoder or the file refused the sound
};

// Decodes the source from startSeconds (0 when negative) up to endSeconds or
// the end of the sound, whichever comes first, and writes those frames to the
// target through M4aWriter. On failure the target is left untouched.
M4aExportResult exportToM4a(const std::string& source, const std::string& target, double startSeconds,
                            double endSeconds);

}  // namespace engine
