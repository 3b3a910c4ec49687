/*
 * Looks up the members of parsed JSON objects and converts them between text and numbers; each
 * reader builds on the member lookup, so a value of the wrong kind and a missing key end the same
 * way.
 */
#include "stage/PEProjectJsonFields.h"

#include <cmath>
#include <cstdlib>

namespace {

// Handed out by reference for failed lookups, so it must outlive every caller.
const picojson::value kMissing;

}  // namespace

const picojson::value& projectJsonMember(const picojson::value& object, const std::string& key) {
  if (!object.is<picojson::object>()) return kMissing;
  const picojson::object& members = object.get<picojson::object>();
  auto found = members.find(key);
  return found == members.end() ? kMissing : found->second;
}

const std::string* projectJsonText(const picojson::value& object, const std::string& key) {
  const picojson::value& value = projectJsonMember(object, key);
  return value.is<std::string>() ? &value.get<std::string>() : nullptr;
}

float projectJsonReal(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

bool projectJsonRealPair(const picojson::value& object, const char* keyX, const char* keyY, float* x, float* y) {
  const std::string* textX = projectJsonText(object, keyX);
  const std::string* textY = projectJsonText(object, keyY);
  if (textX == nullptr || textY == nullptr) return false;
  *x = projectJsonReal(*textX);
  *y = projectJsonReal(*textY);
  return true;
}

picojson::value projectJsonNumber(double value) { return picojson::value(std::isfinite(value) ? value : 0.0); }

// Kept as text because a JSON number is a double here, which cannot hold every integer above 2^53.
picojson::value projectJsonIntegerText(int64_t value) { return picojson::value(std::to_string(value)); }
