// Re-encodes a stretch of a sound file as AAC in an M4A file: the recorder's
// conversion and the sound editor's trimming share it.
#pragma once

#include <string>

namespace engine {

// Decodes the source from startSeconds (0 when negative) up to endSeconds or
// the end of the sound, whichever comes first, and writes those frames to the
// target through M4aWriter. False, with the target untouched, when the source
// cannot be read, the stretch is empty or the encode fails.
bool exportToM4a(const std::string& source, const std::string& target, double startSeconds,
                 double endSeconds);

}  // namespace engine
