// Numbers printed in fixed notation as printf's "%.<decimals>f" prints them in the
// C locale: the texts of values must not change with the user's locale.
#pragma once

#include <charconv>
#include <string>

inline std::string printFixed(double x, int decimals) {
  // The longest double has 309 integer digits; 17 decimals is the most asked for.
  char buffer[400];
  std::to_chars_result printed =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  return std::string(buffer, printed.ptr);
}
