// The application's JSON reading, and the helpers that merge what it read.
#include <string>

#include "utils/PEJsonUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const picojson::value value = parseJson(text);
  // Runs before any type check, so the lookup also meets arrays, numbers and null.
  getLocalizedJsonString(value, "name", "ja");
  if (value.is<picojson::object>()) {
    const picojson::object& object = value.get<picojson::object>();
    // Passing one object as both arguments makes every key a duplicate, so both helpers must
    // settle a collision for each member.
    mergeJsonObjects(object, object);
    unionJsonObjects(object, object);
  } else if (value.is<picojson::array>()) {
    const picojson::array& array = value.get<picojson::array>();
    concatJsonArrays(array, array);
  }
  value.serialize();
  return 0;
}
