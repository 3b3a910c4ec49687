// Numbers as the shortest text that reads back exactly, independent of the locale.
#pragma once

#include <charconv>
#include <string>

namespace platform {

template <typename Number>
std::string numberText(Number value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace platform
