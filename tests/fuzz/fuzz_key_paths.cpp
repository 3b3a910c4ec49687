// Key paths into JSON values as script values walk them: the input holds a
// path and a document, read as the application reads JSON, and the path is
// read from, written into and read again.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "script/PEJsonKeyPath.h"
#include "utils/PEJsonUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The path, a newline, then the document.
  const size_t newline = text.find('\n');
  // The path is read raw, so that its keys may be numbers as well as texts.
  // picojson refuses a number past the double range by throwing.
  picojson::value path;
  try {
    picojson::parse(path, text.substr(0, newline));
  } catch (const std::overflow_error&) {
    return 0;
  }
  picojson::value document = newline == std::string::npos ? picojson::value() : parseJson(text.substr(newline + 1));
  const std::vector<picojson::value> keys = jsonPathKeys(path);
  findAtJsonPath(document, keys);
  // Written into itself, as a script may do with a path that is its own value.
  const picojson::value payload = document;
  storeAtJsonPath(&document, keys, payload);
  // A write that took place is read back where it went.
  if (!keys.empty()) {
    if (const picojson::value* found = findAtJsonPath(document, keys)) found->serialize();
  }
  // The path's raw numbers as member names.
  if (path.is<double>()) printNumberPrecisely(path.get<double>());
  document.serialize();
  return 0;
}
