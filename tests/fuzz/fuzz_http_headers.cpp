// The reply header bytes as the request layer reads them, and the same bytes
// taken as an address by the address rule and the log form.
#include <cstdint>
#include <string>

#include "online/PEHttpAddress.h"
#include "online/PEHttpHeaderLines.h"

namespace {

bool isTrimmedEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  for (const auto& [name, value] : parseHttpHeaderLines(bytes, size)) {
    for (char c : name) {
      if ((c >= 'a' && c <= 'z') || c == '\n') __builtin_trap();
    }
    if (value.find('\n') != std::string::npos) __builtin_trap();
    if (!name.empty() && (isTrimmedEnd(name.front()) || isTrimmedEnd(name.back()))) __builtin_trap();
    if (!value.empty() && (isTrimmedEnd(value.front()) || isTrimmedEnd(value.back()))) __builtin_trap();
  }

  const std::string text(bytes, size);
  const bool permitted = isPermittedHttpAddress(text);
  const bool loopback = isLoopbackHttpAddress(text);
  // Every permitted address has an origin, and plain http only reaches loopback.
  if (permitted && !isSameHttpOrigin(text, text)) __builtin_trap();
  if (permitted && !loopback) {
    std::string scheme = text.substr(0, text.find(':'));
    for (char& c : scheme) c = static_cast<char>(c | 0x20);
    if (scheme != "https") __builtin_trap();
  }
  const std::string shown = httpLogAddress(text);
  if (shown.find_first_of("?#") != std::string::npos) __builtin_trap();
  return 0;
}
