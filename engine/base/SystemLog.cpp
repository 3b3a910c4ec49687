/*
 * Wraps the variadic arguments in a va_list and passes them to the platform's log writer.
 */
#include "engine/base/SystemLog.h"

#include <cstdarg>

#include "platform/SystemLog.h"

namespace engine {

void systemLog(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  platform::writeSystemLog(format, arguments);
  va_end(arguments);
}

}  // namespace engine
