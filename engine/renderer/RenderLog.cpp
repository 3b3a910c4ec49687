/*
 * Prints one printf-style message per call to standard output, adds the newline and flushes.
 */
#include "engine/renderer/RenderLog.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void renderLog(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stdout, format, arguments);
  va_end(arguments);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace engine
