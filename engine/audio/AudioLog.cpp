/*
 * Prints the message, then decides by the format string, not by the printed text, whether to add a
 * line end.
 */
#include "engine/audio/AudioLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

void audioLog(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  const size_t length = std::strlen(format);
  if (length == 0 || format[length - 1] != '\n') std::putchar('\n');
  std::fflush(stdout);
}

}  // namespace engine
