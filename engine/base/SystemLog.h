// The operating system's log, for failures that should leave a trace on a
// user's machine outside the game: broken shaders and pipelines, an unreadable
// legacy settings file.
#pragma once

namespace engine {

// One printf-style line in the system log.
void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
