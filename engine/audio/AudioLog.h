// Diagnostics of the audio back end: "E/AudioCache (340): ..." lines written
// straight to standard output, never to the user.
#pragma once

namespace engine {

// printf-style; ends the line when the message does not and flushes it.
void audioLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
