// URL parsing, and escaping and unescaping of any bytes.
#include <string>

#include "utils/PEUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PEUrl url(text);
  const std::string escaped = PEUrl::escape(text);
  if (PEUrl::unescape(escaped) != text && text.find('\0') == std::string::npos) __builtin_trap();
  PEUrl::unescape(text);
  return 0;
}
