/*
 * Each function reads its arguments, passes them to a text or literal helper and returns the
 * outcome as a new value, leaving the arguments unchanged. Most answer with a text; the length is
 * a number, the split characters are a JSON array and the colour is a colour value. No state is
 * kept here between calls.
 */
#include "interpreter/builtins/PETextBuiltins.h"

#include <climits>
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "utils/PEStringUtils.h"

namespace {

using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;
using A = PEBuiltinArguments;
using N = PEArgumentReadingBuiltins;

// Lends the argument's own text without copying it, so a caller that wants to change the text must
// copy it first.
const std::string& textOf(const Args& args, size_t n) { return A::read(args, n)->getText(); }

PEValue* encodeColor(PEProcessor*, Name, Args& args, Frame*) {
  // Only the low eight bits of each component count: 256 is 0 and -1 is 255.
  auto component = [&args](size_t n) {
    // The unsigned cast gives negative numbers a defined wrap: 300 keeps 44, and -2 becomes
    // 4294967294, whose low byte is 254.
    return static_cast<uint8_t>(static_cast<uint32_t>(A::read(args, n)->getInt()) & 0xFF);
  };
  PEValue* result = PEValue::create();
  result->setColor(engine::Color3B(component(1), component(2), component(3)));
  return result;
}

PEValue* encodeQRcode(PEProcessor*, Name, Args& args, Frame*) {
  return A::text(PEValue::makeQRCodeLiteral(textOf(args, 1)));
}

PEValue* encodeBarcode(PEProcessor*, Name, Args& args, Frame*) {
  return A::text(PEValue::makeBarcodeLiteral(textOf(args, 1)));
}

PEValue* encodeTag(PEProcessor*, Name, Args& args, Frame*) {
  return A::text(PEValue::makeTagLiteral(textOf(args, 1)));
}

PEValue* textLength(PEProcessor*, Name, Args& args, Frame*) { return A::number(utf8Length(textOf(args, 1))); }

PEValue* toCharArray(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* result = PEValue::create();
  // The value must hold an array before it is accessed as one below, as picojson rejects a type
  // mismatch.
  result->setJson(picojson::value(picojson::array()));
  result->getJson().get<picojson::array>() = splitUtf8Characters(textOf(args, 1));
  // The array was filled through a reference, so the value's text has to be brought in line
  // afterwards.
  result->updateTextFromJson();
  return result;
}

PEValue* substring(PEProcessor*, Name, Args& args, Frame*) {
  int start = A::read(args, 2)->getInt();
  int count = A::read(args, 3)->getInt();
  // A negative count takes everything after the start; a start at or below 0
  // begins at the first character.
  if (count < 0) count = INT_MAX;
  // A count of -1 arrives here as 2147483647, while 0 stays 0.
  return A::text(utf8Substring(textOf(args, 1), start, count));
}

PEValue* lowerCase(PEProcessor*, Name, Args& args, Frame*) {
  // The helper changes its string in place, so it is given a copy.
  std::string text = textOf(args, 1);
  return A::text(::toLowerCase(text));
}

PEValue* upperCase(PEProcessor*, Name, Args& args, Frame*) {
  std::string text = textOf(args, 1);
  return A::text(::toUpperCase(text));
}

}  // namespace

void PETextBuiltins::registerAll(PEBuiltinTable& table) {
  A::empty();
  // All plain: each makes a fresh value out of what it reads.
  table.emplace("@encodeColor", N::plain(encodeColor));
  table.emplace("@encodeQRcode", N::plain(encodeQRcode));
  table.emplace("@encodeBarcode", N::plain(encodeBarcode));
  table.emplace("@encodeTag", N::plain(encodeTag));
  table.emplace("@strlen", N::plain(textLength));
  table.emplace("@toCharArray", N::plain(toCharArray));
  table.emplace("@substr", N::plain(substring));
  table.emplace("@toLowerCase", N::plain(lowerCase));
  table.emplace("@toUpperCase", N::plain(upperCase));
}
