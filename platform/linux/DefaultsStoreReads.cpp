// Reading a stored value as another type: a bool or a number reads as any number,
// a text by its leading number (after blanks), and bytes only as bytes.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/DefaultsStore.h"
#include "platform/linux/NumberText.h"

namespace platform {
namespace {

// Casting a double outside the target's range is undefined, so the limits are tested before the
// cast. NaN compares false with both limits and needs its own test. Within range the fraction is
// dropped: 2.9 gives 2 and -2.9 gives -2.
int32_t saturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Where a text's number starts: after blanks and a "+" sign.
const char* numberStart(const std::string& text) {
  const char* p = text.c_str();
  while (*p != '\0' && std::strchr(" \t\n\r\f\v", *p)) ++p;
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over here.
  if (*p == '+') ++p;
  return p;
}

// Trailing characters are ignored, so "12.5px" gives 12.5. With no number at the start from_chars
// leaves v alone, and the result is 0.
double textNumber(const std::string& text) {
  double v = 0.0;
  const char* start = numberStart(text);
  std::from_chars(start, text.c_str() + text.size(), v);
  return v;
}

int32_t textInteger(const std::string& text) {
  long long v = 0;
  const char* start = numberStart(text);
  auto result = std::from_chars(start, text.c_str() + text.size(), v);
  // A number too long for long long leaves v at 0, so the limit is picked by the sign instead.
  // "3000000000" still fits long long and is cut to 2147483647 by saturatingInt() below.
  if (result.ec == std::errc::result_out_of_range)
    return *start == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  return saturatingInt(static_cast<double>(v));
}

// True when the text starts (after blanks, a sign and zeros) with Y, y, T, t or 1 to 9.
bool textTruth(const std::string& text) {
  const char* p = text.c_str();
  while (*p != '\0' && std::strchr(" \t\n\r\f\v", *p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  while (*p == '0') ++p;
  // strchr also finds the terminating zero, so without the first test an empty text or "000" would
  // count as true. "007" is true; "0.5" is false, because the character after the zeros is a
  // point.
  return *p != '\0' && std::strchr("YyTt123456789", *p) != nullptr;
}

// Every kind but bytes as a double; false for bytes.
bool asNumber(const DefaultsStore::Entry& entry, double& out) {
  if (const auto* b = std::get_if<bool>(&entry)) {
    out = *b ? 1.0 : 0.0;
  } else if (const auto* i = std::get_if<int32_t>(&entry)) {
    out = *i;
  } else if (const auto* f = std::get_if<float>(&entry)) {
    out = *f;
  } else if (const auto* d = std::get_if<double>(&entry)) {
    out = *d;
  } else if (const auto* s = std::get_if<std::string>(&entry)) {
    out = textNumber(*s);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Texts go to textTruth() because "yes" has no leading number and would otherwise read as 0. Like
// the other overloads, it returns false and leaves out alone when the key is absent or the kind
// does not convert.
bool DefaultsStore::read(const std::string& key, bool& out) const {
  const Entry* entry = find(key);
  if (!entry) return false;
  if (const auto* text = std::get_if<std::string>(entry)) {
    out = textTruth(*text);
    return true;
  }
  double v = 0.0;
  if (!asNumber(*entry, v)) return false;
  out = v != 0.0;
  return true;
}

bool DefaultsStore::read(const std::string& key, int32_t& out) const {
  const Entry* entry = find(key);
  if (!entry) return false;
  // Texts are parsed as integers here, not through asNumber(): "1e3" reads as 1, while the float
  // and double overloads read it as 1000.
  if (const auto* text = std::get_if<std::string>(entry)) {
    out = textInteger(*text);
    return true;
  }
  double v = 0.0;
  if (!asNumber(*entry, v)) return false;
  out = saturatingInt(v);
  return true;
}

bool DefaultsStore::read(const std::string& key, float& out) const {
  double v = 0.0;
  const Entry* entry = find(key);
  if (!entry || !asNumber(*entry, v)) return false;
  // A stored float comes back unchanged, since a double holds every float value exactly.
  out = static_cast<float>(v);
  return true;
}

bool DefaultsStore::read(const std::string& key, double& out) const {
  const Entry* entry = find(key);
  return entry && asNumber(*entry, out);
}

bool DefaultsStore::read(const std::string& key, std::string& out) const {
  const Entry* entry = find(key);
  if (!entry) return false;
  if (const auto* text = std::get_if<std::string>(entry)) {
    out = *text;
  } else if (const auto* b = std::get_if<bool>(entry)) {
    // A bool becomes "1" or "0", the same text the file holds for it.
    out = numberText(*b ? 1 : 0);
  } else if (const auto* i = std::get_if<int32_t>(entry)) {
    out = numberText(*i);
  } else if (const auto* f = std::get_if<float>(entry)) {
    out = numberText(*f);
  } else if (const auto* d = std::get_if<double>(entry)) {
    out = numberText(*d);
  } else {
    return false;
  }
  return true;
}

bool DefaultsStore::read(const std::string& key, Bytes& out) const {
  const Entry* entry = find(key);
  // No conversion is tried: a text that looks like hexadecimal is still a text and gives false.
  const auto* bytes = entry ? std::get_if<Bytes>(entry) : nullptr;
  if (!bytes) return false;
  out = *bytes;
  return true;
}

}  // namespace platform
