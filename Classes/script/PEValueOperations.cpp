// Arithmetic and comparison of values: where numbers, texts and JSON meet.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "script/PENumberArithmetic.h"
#include "script/PEValue.h"
#include "utils/PEJsonUtils.h"

namespace {

// A program cannot make one repetition allocate without bound.
constexpr size_t kMaxRepeatBytes = 1048576;

bool isNone(const PEValue* v) { return v->getKind() == PEValueKind::NONE; }
bool isJson(const PEValue* v) { return v->getKind() == PEValueKind::JSON; }

// The numeric case of addition and subtraction: both numbers, or one number and
// one none value counted as 0.
bool bothNumeric(const PEValue* a, const PEValue* b) {
  // Two none values are not numeric: add then joins them as texts, and subtract gives null.
  return (a->isNumber() && (b->isNumber() || isNone(b))) || (isNone(a) && b->isNumber());
}

// 0 for a none value.
double numberOf(const PEValue* v) { return isNone(v) ? 0 : v->getNumber(); }

PEValue* jsonResult(picojson::value json) {
  PEValue* result = PEValue::create();
  result->setJson(json);
  return result;
}

// Takes its array by value, so the JSON of the operand keeps its order and duplicates. Sorting
// comes first because std::unique removes only neighbouring equals.
picojson::array sortedUnique(picojson::array elements) {
  std::sort(elements.begin(), elements.end(), PEValue::jsonLess);
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  return elements;
}

// Doubles the text instead of appending it n times.
std::string repeat(const std::string& text, size_t times) {
  std::string result;
  result.reserve(text.size() * times);
  std::string piece = text;
  // Walks the bits of the count from the lowest. For 5, binary 101, it adds one copy, skips the
  // piece of two and adds the piece of four.
  while (times > 0) {
    if (times & 1) result += piece;
    times >>= 1;
    // Skipped after the last bit, where the doubled piece would cost memory and not be used.
    if (times > 0) piece += piece;
  }
  return result;
}

}  // namespace

// Expects operands whose references were already followed: two REFERENCE kinds end in the default
// case and are unequal.
bool PEValue::equalsResolved(const PEValue* a, const PEValue* b) {
  PEValueKind ka = a->getKind();
  PEValueKind kb = b->getKind();
  if (ka == kb) {
    switch (ka) {
      case PEValueKind::TEXT:
      case PEValueKind::JSON:
        // JSON is compared by its text form, not by walking the structure.
        return a->getText() == b->getText();
      case PEValueKind::NUMBER:
        return PENumberArithmetic::equal(a->getNumber(), b->getNumber());
      case PEValueKind::NONE:
        return true;
      default:
        return false;
    }
  }
  bool mixed = (ka == PEValueKind::NUMBER && kb == PEValueKind::TEXT) ||
               (ka == PEValueKind::TEXT && kb == PEValueKind::NUMBER);
  // Only a number and a text can be equal across kinds, so a none value does not equal 0. If
  // either side reads as NaN, the comparison is false and so is the result.
  return mixed && std::fabs(a->getNumber() - b->getNumber()) < PENumberArithmetic::kMixedTolerance;
}

PEValue* PEValue::add(const PEValue* a, const PEValue* b) {
  if (!a || !b) return nullptr;
  a = a->resolve();
  b = b->resolve();
  // Must come before the joining of texts, or 2 and 3 would be put side by side instead of summed.
  if (bothNumeric(a, b)) return PEValue::createFiniteNumber(PENumberArithmetic::add(numberOf(a), numberOf(b)));
  if (isJson(a) && isJson(b)) {
    const picojson::value& ja = a->getJson();
    const picojson::value& jb = b->getJson();
    if (ja.is<picojson::object>() && jb.is<picojson::object>()) {
      return jsonResult(
          picojson::value(mergeJsonObjects(ja.get<picojson::object>(), jb.get<picojson::object>())));
    }
    if (ja.is<picojson::array>() && jb.is<picojson::array>()) {
      picojson::array joined = ja.get<picojson::array>();
      const picojson::array& tail = jb.get<picojson::array>();
      joined.insert(joined.end(), tail.begin(), tail.end());
      return jsonResult(picojson::value(std::move(joined)));
    }
    // An object with an array, or a JSON boolean with any JSON, has no sum and does not fall
    // through to text.
    return nullptr;
  }
  PEValue* result = create();
  // Each side is expanded before joining, so a literal cannot form across the seam: "a@" and
  // "sound:5" give "a@sound:5". A code prefix survives expansion, so "@qrcode:a" and "b" become
  // "@qrcode:ab".
  result->setText(expandLiterals(a->getText()) + expandLiterals(b->getText()));
  return result;
}

PEValue* PEValue::subtract(const PEValue* a, const PEValue* b) {
  if (!a || !b) return nullptr;
  a = a->resolve();
  b = b->resolve();
  if (bothNumeric(a, b)) return PEValue::createFiniteNumber(PENumberArithmetic::subtract(numberOf(a), numberOf(b)));
  if (isJson(a) && isJson(b) && a->getJson().is<picojson::array>() && b->getJson().is<picojson::array>()) {
    picojson::array left = sortedUnique(a->getJson().get<picojson::array>());
    picojson::array right = sortedUnique(b->getJson().get<picojson::array>());
    picojson::array difference;
    // std::set_difference needs both ranges sorted by the order it is given, hence jsonLess here
    // and in sortedUnique. The result is therefore sorted and free of duplicates: [3,1,3,2] minus
    // [2] gives [1,3].
    std::set_difference(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(difference),
                        jsonLess);
    return jsonResult(picojson::value(std::move(difference)));
  }
  return nullptr;
}

PEValue* PEValue::multiply(const PEValue* a, const PEValue* b) {
  if (!a || !b) return nullptr;
  a = a->resolve();
  b = b->resolve();
  // From here on at least one operand is a number, so when `a` is not, `b` can be read as the
  // count.
  if (!a->isNumber() && !b->isNumber()) return nullptr;
  if (!a->isNumber() && !isNone(a)) {
    // A text times a number repeats the text.
    double count = std::trunc(b->getNumber());
    if (std::isnan(count) || count < 0) return nullptr;
    // The count is already cut to a whole number, so 0.9 also ends here, with a new value that has
    // no text set.
    if (count == 0) return create();
    std::string text = expandLiterals(a->getText());
    // Also keeps the division by the text's size below from dividing by zero.
    if (text.empty()) return create();
    // Limited while still a double: converting a value too large for size_t, or infinity, is
    // undefined.
    size_t times =
        count >= static_cast<double>(kMaxRepeatBytes) ? kMaxRepeatBytes : static_cast<size_t>(count);
    // Cuts to whole copies: 3 bytes times 1000000 would pass the limit, so 349525 copies are made,
    // 1048575 bytes.
    if (times * text.size() >= kMaxRepeatBytes) times = kMaxRepeatBytes / text.size();
    PEValue* result = create();
    result->setText(repeat(text, times));
    return result;
  }
  // Repeating works only with the text on the left; a number times a text gives null. A none value
  // on either side counts as 0.
  if (a->isNumber() && !b->isNumber() && !isNone(b)) return nullptr;
  return PEValue::createFiniteNumber(PENumberArithmetic::multiply(numberOf(a), numberOf(b)));
}

PEValue* PEValue::divide(const PEValue* a, const PEValue* b) {
  if (!a || !b) return nullptr;
  a = a->resolve();
  b = b->resolve();
  // Unlike in the other arithmetic above, a none value does not count as 0 here: both operands
  // must be numbers.
  if (!a->isNumber() || !b->isNumber()) return nullptr;
  return PEValue::createFiniteNumber(PENumberArithmetic::divide(a->getNumber(), b->getNumber()));
}

PEValue* PEValue::modulo(const PEValue* a, const PEValue* b) {
  if (!a || !b) return nullptr;
  a = a->resolve();
  b = b->resolve();
  if (!a->isNumber() || !b->isNumber()) return nullptr;
  return PEValue::createFiniteNumber(PENumberArithmetic::modulo(a->getNumber(), b->getNumber()));
}
