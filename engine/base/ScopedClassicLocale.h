// Numbers are read and written with "." as the decimal point and no grouping, whatever
// locale the process (or a library it loads) has chosen. The C library's number
// functions follow the thread's locale, so callers switch it for the duration.
#pragma once

#include <locale.h>

namespace engine {

// The "C" locale, made once for the process and never freed.
locale_t classicLocale();

// Switches the calling thread to the "C" locale until the end of the scope.
class ScopedClassicLocale {
 public:
  ScopedClassicLocale() : _previous(uselocale(classicLocale())) {}
  ~ScopedClassicLocale() { uselocale(_previous); }
  ScopedClassicLocale(const ScopedClassicLocale&) = delete;
  ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

 private:
  locale_t _previous;
};

}  // namespace engine
