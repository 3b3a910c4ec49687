#include "interpreter/builtins/PEOperatorBuiltins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PENumberArithmetic.h"
#include "script/PEValue.h"

namespace {

using Args = std::vector<PEValue*>;
using A = PEBuiltinArguments;
using R = PEArgumentReadingBuiltins;

// A joined text stops growing once it passes this many bytes.
constexpr size_t kMaxJoinedBytes = 1000000;

// Every operator reads its arguments only; the processor, the name and the
// frame play no part.
using Name = const std::string&;
using Frame = PEProcessorStackState;

using BinaryOperation = PEValue* (*)(const PEValue*, const PEValue*);
using UnaryOperation = PEValue* (*)(const PEValue*);

template <BinaryOperation operation>
PEValue* binary(PEProcessor*, Name, Args& args, Frame*) {
  return operation(A::read(args, 1), A::read(args, 2));
}

// Out of line, so that the operators' short path keeps nothing aside for it.
template <BinaryOperation operation>
[[gnu::noinline]] PEValue* binaryOfValues(const Args& args) {
  return operation(A::read(args, 1), A::read(args, 2));
}

// The result of an operator, autoreleased as every built-in's is, or, for the
// function a fused plan calls instead (`kHanded`), held once by the caller and
// kept out of the autorelease set, which the plan would take it back from at
// once.
template <bool kHanded>
PEValue* finite(double x) {
  if constexpr (kHanded) {
    return PEValue::createHeldFinite(x);
  } else {
    return PEValue::createFinite(x);
  }
}
template <bool kHanded>
PEValue* truth(bool condition) {
  return finite<kHanded>(condition ? 1 : 0);
}
// A result made the ordinary way, handed over as `finite` hands one: a fresh
// value only the autorelease set holds is taken from it, any other is held
// once more.
template <bool kHanded>
PEValue* handed(PEValue* result) {
  if constexpr (kHanded) {
    if (result != nullptr) PEObject::holdOnce(result);
  }
  return result;
}

// The arithmetic operators: two numbers (number values, or texts that read as
// numbers, such as the literals of a block), what nearly every operator is
// given, are computed straight away; anything else goes through the value
// operation, which gives the same for two numbers.
template <double (*onNumbers)(double, double), BinaryOperation operation>
struct Arithmetic {
  template <bool kHanded>
  static PEValue* ofNumbers(double a, double b) {
    const double x = onNumbers(a, b);
    return std::isfinite(x) ? finite<kHanded>(x) : nullptr;
  }
  template <bool kHanded>
  static PEValue* call(PEProcessor*, Name, Args& args, Frame*) {
    double a = 0;
    double b = 0;
    if (A::twoNumbers(args, a, b)) [[likely]] return ofNumbers<kHanded>(a, b);
    return handed<kHanded>(binaryOfValues<operation>(args));
  }
  // What `call<true>` gives for two arguments, both there.
  static PEValue* operands(const PEValue* first, const PEValue* second) {
    double a = 0;
    double b = 0;
    if (PEValue::readNumber(first, a) && PEValue::readNumber(second, b)) [[likely]] return ofNumbers<true>(a, b);
    return handed<true>(operation(first, second));
  }
};

template <UnaryOperation operation>
PEValue* unary(PEProcessor*, Name, Args& args, Frame*) {
  return operation(A::read(args, 1));
}

// A long text held by a program and joined at its end again and again keeps
// its storage: the joined text shares it and only what is joined is copied.
PEValue* joinToLongText(const PEValue* head, const Args& args) {
  const size_t headBytes = head->getText().size();
  if (args.size() == 2 && args[1] != nullptr && headBytes <= kMaxJoinedBytes) {
    // One text holding no literal, what a program appends most: joined as it
    // stands, without a copy of it first.
    const std::string& text = args[1]->getText();
    if (text.find('@') == std::string::npos) return head->joinText(text);
  }
  std::string tail;
  if (headBytes <= kMaxJoinedBytes) {
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i]) A::appendDisplayText(tail, args[i]->getText());
      if (headBytes + tail.size() > kMaxJoinedBytes) break;
    }
  }
  return head->joinText(tail);
}

PEValue* cat(PEProcessor*, Name, Args& args, Frame*) {
  if (args.size() == 2 && args[0] != nullptr && args[1] != nullptr) [[likely]] {
    if (PEValue* joined = args[0]->joinShortTail(args[1], kMaxJoinedBytes)) return joined;
  }
  if (!args.empty() && args[0] && args[0]->isLongPlainText()) return joinToLongText(args[0], args);
  std::string joined;
  // Room for the texts as they are, so that a long text is copied once.
  size_t room = 0;
  for (const PEValue* argument : args) {
    if (argument) room += argument->getText().size();
  }
  joined.reserve(std::min(room, kMaxJoinedBytes + 1));
  for (const PEValue* argument : args) {
    if (argument) A::appendDisplayText(joined, argument->getText());
    if (joined.size() > kMaxJoinedBytes) break;
  }
  return A::text(std::move(joined));
}

// The operators of two operands below compute from the two as they lie, for
// the arguments of a call (the shared empty value for a missing one) and for
// a plan that reads its leaves where they are (`operands`).
struct LogicalAnd {
  static bool truthOf(const PEValue* a, const PEValue* b) { return a->toBool() && b->toBool(); }
  template <bool kHanded>
  static PEValue* of(const PEValue* a, const PEValue* b) {
    return truth<kHanded>(truthOf(a, b));
  }
};
struct LogicalOr {
  static bool truthOf(const PEValue* a, const PEValue* b) { return a->toBool() || b->toBool(); }
  template <bool kHanded>
  static PEValue* of(const PEValue* a, const PEValue* b) {
    return truth<kHanded>(truthOf(a, b));
  }
};
struct LogicalNot {
  template <bool kHanded>
  static PEValue* call(PEProcessor*, Name, Args& args, Frame*) {
    return truth<kHanded>(!A::read(args, 1)->toBool());
  }
};

template <bool kEqual>
struct Equality {
  static bool truthOf(const PEValue* a, const PEValue* b) { return PEValue::equals(a, b) == kEqual; }
  template <bool kHanded>
  static PEValue* of(const PEValue* a, const PEValue* b) {
    return truth<kHanded>(truthOf(a, b));
  }
};

// Comparisons read the numbers whether or not the texts are valid numbers; any
// comparison with NaN is false.
template <bool (*compare)(double, double)>
struct Comparison {
  template <bool kHanded>
  static PEValue* call(PEProcessor*, Name, Args& args, Frame*) {
    return truth<kHanded>(compare(A::numberAt(args, 1), A::numberAt(args, 2)));
  }
  static bool truthOf(const PEValue* a, const PEValue* b) { return compare(a->getNumber(), b->getNumber()); }
  static PEValue* operands(const PEValue* a, const PEValue* b) { return truth<true>(truthOf(a, b)); }
};
bool greater(double a, double b) { return a > b; }
bool less(double a, double b) { return a < b; }
bool greaterOrEqual(double a, double b) { return a >= b; }
bool lessOrEqual(double a, double b) { return a <= b; }

// An operator of two operands computed by `of`, called with its arguments.
template <class Operator>
struct OfTwo {
  template <bool kHanded>
  static PEValue* call(PEProcessor*, Name, Args& args, Frame*) {
    return Operator::template of<kHanded>(A::read(args, 1), A::read(args, 2));
  }
  static PEValue* operands(const PEValue* a, const PEValue* b) { return Operator::template of<true>(a, b); }
  static bool truthOf(const PEValue* a, const PEValue* b)
    requires requires { &Operator::truthOf; }
  {
    return Operator::truthOf(a, b);
  }
};

// An operator noted as a reader together with the function a fused plan
// calls instead, which hands its result over, and for one of two operands the
// function of the two as they lie.
template <class Operator>
R::Pointer handingReader() {
  if constexpr (requires { &Operator::truthOf; }) {
    return R::reader(Operator::template call<false>, Operator::template call<true>, Operator::operands,
                     Operator::truthOf);
  } else if constexpr (requires { &Operator::operands; }) {
    return R::reader(Operator::template call<false>, Operator::template call<true>, Operator::operands);
  } else {
    return R::reader(Operator::template call<false>, Operator::template call<true>);
  }
}

// NaN passes through as the first argument does: the result then stays empty.
PEValue* minimum(PEProcessor*, Name, Args& args, Frame*) {
  double a = A::read(args, 1)->getNumber();
  double b = A::read(args, 2)->getNumber();
  return A::number(b < a ? b : a);
}

PEValue* maximum(PEProcessor*, Name, Args& args, Frame*) {
  double a = A::read(args, 1)->getNumber();
  double b = A::read(args, 2)->getNumber();
  return A::number(b > a ? b : a);
}

PEValue* floorValue(PEProcessor*, Name, Args& args, Frame*) {
  return A::number(std::floor(A::read(args, 1)->getNumber()));
}
PEValue* ceilValue(PEProcessor*, Name, Args& args, Frame*) {
  return A::number(std::ceil(A::read(args, 1)->getNumber()));
}

bool isRoundingMode(const std::string& text) { return text == "round" || text == "ceil" || text == "floor"; }

PEValue* roundValue(PEProcessor*, Name, Args& args, Frame*) {
  const PEValue* modeArgument = A::read(args, 1);
  const std::string* mode = &modeArgument->getText();
  if (!isRoundingMode(*mode) && modeArgument->getJson().is<std::string>()) {
    mode = &modeArgument->getJson().get<std::string>();
  }
  const PEValue* x = A::read(args, 2)->resolve();
  if (!x->isNumber()) return nullptr;
  // A copy of the resolved value: rounding a copy of a reference would round
  // the variable it stands for.
  PEValue* result = PEValue::create();
  result->copyValueFrom(x);
  int places = A::read(args, 3)->getInt();
  if (*mode == "round") {
    result->roundToPlaces(places);
  } else if (*mode == "floor") {
    result->floorToPlaces(places);
  } else if (*mode == "ceil") {
    result->ceilToPlaces(places);
  }
  return result;
}

template <int32_t (*combine)(int32_t, int32_t)>
PEValue* bitwise(PEProcessor*, Name, Args& args, Frame*) {
  return A::number(combine(A::read(args, 1)->getInt(), A::read(args, 2)->getInt()));
}
int32_t bitAnd(int32_t a, int32_t b) { return a & b; }
int32_t bitOr(int32_t a, int32_t b) { return a | b; }
int32_t bitXor(int32_t a, int32_t b) { return a ^ b; }

PEValue* bitwiseNot(PEProcessor*, Name, Args& args, Frame*) { return A::number(~A::read(args, 1)->getInt()); }

}  // namespace

void PEOperatorBuiltins::registerAll(PEBuiltinTable& table) {
  A::empty();
  // "@return" comes first in the language's list but ends a function, so the
  // processor registers it together with the calls.
  table.emplace("@cat", R::reader(cat));
  table.emplace("@add", handingReader<Arithmetic<PENumberArithmetic::add, PEValue::add>>());
  table.emplace("@sub", handingReader<Arithmetic<PENumberArithmetic::subtract, PEValue::subtract>>());
  table.emplace("@mult", handingReader<Arithmetic<PENumberArithmetic::multiply, PEValue::multiply>>());
  table.emplace("@div", handingReader<Arithmetic<PENumberArithmetic::divide, PEValue::divide>>());
  table.emplace("@mod", handingReader<Arithmetic<PENumberArithmetic::modulo, PEValue::modulo>>());
  table.emplace("@and", handingReader<OfTwo<LogicalAnd>>());
  table.emplace("@or", handingReader<OfTwo<LogicalOr>>());
  table.emplace("@eq", handingReader<OfTwo<Equality<true>>>());
  table.emplace("@ne", handingReader<OfTwo<Equality<false>>>());
  table.emplace("@gt", handingReader<Comparison<greater>>());
  table.emplace("@lt", handingReader<Comparison<less>>());
  table.emplace("@gte", handingReader<Comparison<greaterOrEqual>>());
  table.emplace("@lte", handingReader<Comparison<lessOrEqual>>());
  table.emplace("@min", R::reader(minimum));
  table.emplace("@max", R::reader(maximum));
  table.emplace("@floor", R::reader(floorValue));
  table.emplace("@ceil", R::reader(ceilValue));
  // Rounds a fresh copy of what it is given: plain rather than a reader.
  table.emplace("@round", R::plain(roundValue));
  table.emplace("@not", handingReader<LogicalNot>());
  table.emplace("@bitwiseAnd", R::reader(bitwise<bitAnd>));
  table.emplace("@bitwiseNot", R::reader(bitwiseNot));
  table.emplace("@bitwiseOr", R::reader(bitwise<bitOr>));
  table.emplace("@bitwiseXor", R::reader(bitwise<bitXor>));
  table.emplace("@sqrt", R::reader(unary<PEValue::sqrt>));
  table.emplace("@abs", R::reader(unary<PEValue::abs>));
  table.emplace("@log", R::reader(unary<PEValue::log>));
  table.emplace("@log10", R::reader(unary<PEValue::log10>));
  table.emplace("@pow", R::reader(binary<PEValue::pow>));
  table.emplace("@sin", R::reader(unary<PEValue::sinDegrees>));
  table.emplace("@cos", R::reader(unary<PEValue::cosDegrees>));
  table.emplace("@tan", R::reader(unary<PEValue::tanDegrees>));
  table.emplace("@atan2", R::reader(binary<PEValue::atan2Degrees>));
}
