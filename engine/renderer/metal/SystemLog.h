// Where the Metal backend reports shader and pipeline failures: the system log,
// so that a broken shader on a user's machine leaves a trace outside the game.
#pragma once

namespace engine::backend {

// One printf-style line in the system log.
void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine::backend
