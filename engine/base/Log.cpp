#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Console.h"
#include "engine/base/Director.h"

namespace engine {
namespace {
constexpr size_t kInitialBufferSize = 16384;
// Room kept after the text for the newline and the terminator.
constexpr size_t kLineEnd = 2;
// Formatting errors that doubling cannot cure (an unencodable wide character,
// say) would otherwise double the buffer for ever; the line is dropped here.
constexpr size_t kLargestRetryBuffer = size_t{1} << 26;

// Formats into a fresh buffer with room for the line end; null when the line
// cannot be formatted or memory runs out. `length` gets the text's length.
char* formatLine(const char* format, va_list arguments, size_t& length) {
  size_t size = kInitialBufferSize;
  for (;;) {
    auto* buffer = static_cast<char*>(std::malloc(size));
    if (buffer == nullptr) return nullptr;
    va_list attempt;
    va_copy(attempt, arguments);
    const int written = std::vsnprintf(buffer, size - kLineEnd + 1, format, attempt);
    va_end(attempt);

    if (written >= 0 && static_cast<size_t>(written) + kLineEnd <= size) {
      length = static_cast<size_t>(written);
      return buffer;
    }
    std::free(buffer);
    if (written >= 0) {
      size = static_cast<size_t>(written) + kLineEnd;  // exactly the reported length
    } else if (size < kLargestRetryBuffer) {
      size *= 2;
    } else {
      return nullptr;
    }
  }
}
}  // namespace

void log(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  size_t length = 0;
  char* line = formatLine(format, arguments, length);
  va_end(arguments);
  if (line == nullptr) return;

  line[length] = '\n';
  line[length + 1] = '\0';
  std::fwrite(line, 1, length + 1, stdout);
  std::fflush(stdout);

  // Only an existing director gets the line: creating one here could happen
  // on a worker thread, and the director belongs to the main thread.
  if (Director* director = Director::existingInstance()) {
    if (Console* console = director->getConsole()) console->log(line);
  }
  std::free(line);
}

}  // namespace engine
