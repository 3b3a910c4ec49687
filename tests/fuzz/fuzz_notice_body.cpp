// The cutting of a notice body from the server into text and link rows: the
// rows must come out in order and, put back with the line breaks the cutting
// took, never hold more than the body.
#include <cstdint>
#include <string>

#include "settings/NoticeBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  for (const std::string& row : splitNoticeBody(body)) {
    if (row.empty()) __builtin_trap();
    // Every row is a part of the body, after the part before it.
    const size_t found = body.find(row, at);
    if (found == std::string::npos) __builtin_trap();
    at = found + row.size();
  }
  removeTrailingLineBreak(body);
  removeLeadingLineBreak(body);
  return 0;
}
