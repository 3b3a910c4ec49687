// Reading the arguments of a built-in call.
//
// A call may supply fewer values than a built-in reads, and a slot that gives
// no value arrives as null. Built-ins that only read their arguments see both as
// one shared empty value (kind none), so every operation treats a missing
// argument as the empty value a program would see; built-ins that change a
// container in place ask for the value itself and do nothing without it.
#pragma once

#include <string>
#include <vector>

#include "script/PEValue.h"

class PEBuiltinArguments {
 public:
  // Argument n (counted from 1) for reading; the shared empty value when missing.
  static const PEValue* read(const std::vector<PEValue*>& args, size_t n) {
    PEValue* value = n <= args.size() ? args[n - 1] : nullptr;
    return value ? value : empty();
  }

  // Argument n with references followed, for changing in place; null when
  // missing. Inline: the list built-ins ask it at every call.
  static PEValue* target(const std::vector<PEValue*>& args, size_t n) {
    PEValue* value = n <= args.size() ? args[n - 1] : nullptr;
    return value ? value->resolve() : nullptr;
  }

  // The shared empty value. Made on first use and kept for the whole process;
  // the registration functions make it, so that it exists before any program runs.
  static const PEValue* empty();

  // Whether arguments 1 and 2 are both there and numbers (number values, or
  // texts that read as numbers), and their numbers: what nearly every
  // arithmetic operator is given, read with one test each instead of as
  // values.
  static bool twoNumbers(const std::vector<PEValue*>& args, double& a, double& b) {
    if (args.size() < 2) return false;
    return PEValue::readNumber(args[0], a) && PEValue::readNumber(args[1], b);
  }

  // The number argument n (counted from 1) reads as: what read(args,
  // n)->getNumber() gives, 0 for a missing one, without the shared empty
  // value.
  static double numberAt(const std::vector<PEValue*>& args, size_t n) {
    const PEValue* value = n <= args.size() ? args[n - 1] : nullptr;
    return value ? value->getNumber() : 0;
  }

  // A fresh autoreleased number value; truth values are 1 and 0.
  static PEValue* number(double x) { return PEValue::createNumber(x, false); }
  static PEValue* truth(bool condition) { return PEValue::createFinite(condition ? 1 : 0); }

  // A fresh autoreleased text value.
  static PEValue* text(std::string text);

  // Appends x as numbers are written in joined texts and keys: six decimals,
  // then trailing zeros and a trailing point removed.
  static void appendNumberText(std::string& out, double x);
  // Appends the display form of a text: literal prefixes dropped, instances
  // named by their character.
  static void appendDisplayText(std::string& out, const std::string& text);
};
