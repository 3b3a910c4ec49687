/*
 * Conversions between numbers and texts; each function stands alone except the three decimal
 * roundings, which share one scaling helper.
 */
#include "utils/PENumberUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double toPlaces(double value, int places, double (*round)(double)) {
  // A negative count rounds left of the point: 1234 to -2 places scales to 12.34, rounds to 12 and
  // comes back as 1200.
  if (places == 0) return round(value);
  return exp10(-places) * round(value * exp10(places));
}

}  // namespace

int toInt(const std::string& text, int base) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, base));
}

int64_t toInt64(const std::string& text, int base) {
  return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, base));
}

bool isInteger(const std::string& text) {
  char* end = nullptr;
  std::strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

std::string formatCount(int64_t n) {
  if (n >= -999 && n <= 999) return std::to_string(n);
  char text[32];
  if (n > -1000000 && n < 1000000) {
    // The integer division cuts the digits before printf can round them: 999999 gives 9999, then
    // 999.9K, not 1000.0K. It cuts toward zero, so -1999 shows as -1.9K.
    std::snprintf(text, sizeof(text), "%.1fK", static_cast<double>(n / 100) / 10);
  } else {
    std::snprintf(text, sizeof(text), "%.1fM", static_cast<double>(n / 100000) / 10);
  }
  return text;
}

std::string trimTrailingZeros(const std::string& text) {
  size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  size_t end = text.find_last_not_of('0');
  if (end == text.size() - 1) return text;
  // The dot itself is not a '0', so the cut never reaches before it.
  std::string result = text.substr(0, end + 1);
  // "2.00" is cut to "2." first, and loses its dot here.
  if (result.back() == '.') result.pop_back();
  return result;
}

double ceilTo(double value, int places) { return toPlaces(value, places, std::ceil); }
double roundTo(double value, int places) { return toPlaces(value, places, std::round); }
double floorTo(double value, int places) { return toPlaces(value, places, std::floor); }
