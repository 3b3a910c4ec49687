// Joins shader text pieces into one constant at compile time, so stages that
// share code keep it in one place and still are one string each.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

template <std::size_t... N>
constexpr auto joinShaderText(const char (&... parts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
  std::size_t at = 0;
  const auto append = [&](const char* part, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; ++i) joined[at++] = part[i];
  };
  (append(parts, N), ...);
  joined[at] = '\0';
  return joined;
}

}  // namespace engine
