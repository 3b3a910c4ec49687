// Messages of the renderer about work it refuses; they go where the engine
// log goes (standard output).
#pragma once

namespace engine {

void renderLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
