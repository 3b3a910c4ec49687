// The operating system's log, where the application's diagnostic lines end up.
#pragma once

#include <cstdarg>

namespace platform {

// The subsystem under which every line is filed, and the fixed category beside it.
inline constexpr const char* kLogSubsystem = "com.tolvaworks";
inline constexpr const char* kLogCategory = "app";

// The longest line written, in bytes; longer text is cut on a character boundary.
inline constexpr int kSystemLogLineLimit = 16382;

// When this environment variable names a file, lines are appended to it instead
// of going to the journal; tests read them back from there.
inline constexpr const char* kSystemLogFileVariable = "HALCY_SYSTEM_LOG_FILE";

// Formats one printf-style line, cuts it at kSystemLogLineLimit bytes without
// splitting a UTF-8 character, ends it with a newline and writes it at info level
// to the systemd journal (to syslog where no journal runs). Never fails visibly.
void writeSystemLog(const char* format, va_list arguments);

// writeSystemLog with the arguments given directly.
void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
