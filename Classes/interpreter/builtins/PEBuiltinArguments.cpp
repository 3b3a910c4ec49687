#include "interpreter/builtins/PEBuiltinArguments.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "script/PEValue.h"

const PEValue* PEBuiltinArguments::empty() {
  // Retained once more than the pool's autorelease gives back, so it never
  // returns to the free list.
  static const PEValue* shared = [] {
    PEValue* value = PEValue::create();
    value->retain();
    return value;
  }();
  return shared;
}

PEValue* PEBuiltinArguments::text(std::string text) {
  PEValue* result = PEValue::create();
  result->setText(std::move(text));
  return result;
}

void PEBuiltinArguments::appendNumberText(std::string& out, double x) {
  // JSON payloads hold finite numbers only; anything else has no text.
  if (!std::isfinite(x)) return;
  // The longest double has 309 integer digits; printed here without a heap text.
  char buffer[400];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 6).ptr;
  char* point = end - 7;  // six decimals always follow the point
  while (end > point + 1 && end[-1] == '0') --end;
  if (end == point + 1) end = point;
  out.append(buffer, end);
}

void PEBuiltinArguments::appendDisplayText(std::string& out, const std::string& text) {
  // Most texts hold no literal at all; they are appended without a copy.
  if (text.find('@') == std::string::npos) {
    out += text;
  } else {
    out += PEValue::expandLiterals(text);
  }
}
