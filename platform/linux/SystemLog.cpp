// The system log sink: the systemd journal, syslog where no journal runs, or a
// file named by an environment variable (tests).
//
// Each line is built in a buffer on the caller's stack, so concurrent callers
// share nothing and a call allocates nothing (but the first journal line,
// which opens the journal's library).
#include "platform/SystemLog.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Journal.h"

namespace platform {
namespace {

// Room for the longest line, one more byte to tell whether the text went on,
// and the terminating NUL; the newline takes the place of the first cut byte.
constexpr size_t kBufferSize = kSystemLogLineLimit + 2;

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Formats into the buffer and returns the length of the kept text. A cut never
// leaves the first bytes of a character behind; a UTF-8 character has at most
// three continuation bytes, so malformed text costs at most three more bytes.
size_t formatLine(char (&line)[kBufferSize], const char* format, va_list arguments) {
  int written = std::vsnprintf(line, sizeof(line), format, arguments);
  if (written < 0) return 0;
  size_t length = static_cast<size_t>(written);
  if (length <= static_cast<size_t>(kSystemLogLineLimit)) return length;
  length = kSystemLogLineLimit;
  for (int step = 0; step < 3 && length > 0 && isContinuationByte(line[length]); ++step) --length;
  if (isContinuationByte(line[length])) length = kSystemLogLineLimit;
  return length;
}

void appendToFile(const char* path, const char* line, size_t length) {
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write per line keeps lines of concurrent callers whole in the file.
  ssize_t ignored = ::write(fd, line, length);
  (void)ignored;
  ::close(fd);
}

void writeToSyslog(const char* line) {
  static std::once_flag opened;
  std::call_once(opened, [] { ::openlog(kLogSubsystem, LOG_PID, LOG_USER); });
  if ((::setlogmask(0) & LOG_MASK(LOG_INFO)) == 0) return;
  ::syslog(LOG_INFO, "%s", line);
}

}  // namespace

void writeSystemLog(const char* format, va_list arguments) {
  char line[kBufferSize];
  size_t length = formatLine(line, format, arguments);
  line[length] = '\n';
  line[length + 1] = '\0';

  const char* file = std::getenv(kSystemLogFileVariable);
  if (file != nullptr && *file != '\0') {
    appendToFile(file, line, length + 1);
    return;
  }
  const JournalFunctions& journal = journalFunctions();
  const int sent = journal.loaded ? journal.sd_journal_send_with_location(
                                        "CODE_FILE=" __FILE__, "CODE_LINE=" _SD_STRINGIFY(__LINE__), __func__,
                                        "MESSAGE=%s", line, "PRIORITY=%d", LOG_INFO, "SUBSYSTEM=%s",
                                        kLogSubsystem, "CATEGORY=%s", kLogCategory, nullptr)
                                  : -1;
  if (sent < 0) writeToSyslog(line);
}

void systemLog(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  writeSystemLog(format, arguments);
  va_end(arguments);
}

}  // namespace platform
