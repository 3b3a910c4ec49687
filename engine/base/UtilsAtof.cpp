// Numbers from text in the C locale, apart from the rest of the utilities so
// that the readers of stored values can use it without the file service.
#include <cstring>

#include "engine/base/ScopedClassicLocale.h"
#include "engine/base/Utils.h"

namespace engine::utils {

double atof(const char* text) {
  if (!text) return 0.0;
  // The working copy is always terminated: a text of 256 bytes or more is read
  // through its first 255 bytes, and nothing beyond the caller's terminator is touched.
  char buffer[256];
  size_t length = ::strnlen(text, sizeof(buffer) - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  // Digits beyond the seventh after the point are cut, so that long fractions written
  // by other tools read the same everywhere.
  if (const char* point = std::strchr(buffer, '.'); point && point - buffer < 248) {
    buffer[point - buffer + 8] = '\0';
  }
  return ::strtod_l(buffer, nullptr, classicLocale());
}

}  // namespace engine::utils
