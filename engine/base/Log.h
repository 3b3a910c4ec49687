// The engine's diagnostic log.
#pragma once

namespace engine {

// Writes one printf-style line, of any length, to standard output and hands it
// to the director's console when a director exists. Callable from any thread;
// it never creates the director.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
