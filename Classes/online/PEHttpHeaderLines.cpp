/*
 * Walks the raw bytes once, cutting a line at each LF and storing its trimmed name and value in
 * the returned map.
 */
#include "online/PEHttpHeaderLines.h"

#include <string_view>

#include "utils/PEStringUtils.h"

std::map<std::string, std::string> parseHttpHeaderLines(const char* bytes, size_t length) {
  std::map<std::string, std::string> headers;
  if (bytes == nullptr) return headers;
  const std::string_view all(bytes, length);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    // Moves on before the colon check, so a skipped line is not read again. After a last line
    // without LF this passes the end and stops the loop.
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(line.substr(0, colon));
    std::string value(line.substr(colon + 1));
    trimLeft(trimRight(name));
    trimLeft(trimRight(value));
    toUpperCase(name);
    headers[name] = std::move(value);
  }
  return headers;
}
