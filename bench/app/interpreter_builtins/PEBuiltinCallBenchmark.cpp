// Calls of value built-ins through the built-in table, as the interpreter makes
// them for every FUNCTION block: a table lookup by name, the call, and the
// result handed back at the drain that ends each pass.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interpreter/PEBuiltinFunction.h"
#include "interpreter/builtins/PEArrayBuiltins.h"
#include "interpreter/builtins/PEOperatorBuiltins.h"
#include "interpreter/builtins/PETextBuiltins.h"
#include "script/PEObject.h"
#include "script/PEValue.h"

namespace {

// Calls per drain, as a pass of the interpreter makes them.
constexpr int kCallsPerPass = 1000;

const PEBuiltinTable& builtins() {
  static const PEBuiltinTable table = [] {
    PEBuiltinTable filled;
    PEOperatorBuiltins::registerAll(filled);
    PEArrayBuiltins::registerAll(filled);
    PETextBuiltins::registerAll(filled);
    return filled;
  }();
  return table;
}

// A value held for the whole benchmark, as a program's literal is.
PEValue* literal(const std::string& text) {
  PEValue* value = PEValue::create();
  value->setText(text);
  value->retain();
  return value;
}

void callRepeatedly(benchmark::State& state, const std::string& name, std::vector<PEValue*> args) {
  const PEBuiltinTable& table = builtins();
  for (auto _ : state) {
    for (int i = 0; i < kCallsPerPass; ++i) {
      const PEBuiltinFunction& function = table.find(name)->second;
      benchmark::DoNotOptimize(function(nullptr, name, args, nullptr));
    }
    PEObject::drainAutoreleasePool();
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerPass);
}

void BM_AddNumbers(benchmark::State& state) { callRepeatedly(state, "@add", {literal("41"), literal("1")}); }
BENCHMARK(BM_AddNumbers);

void BM_LessThan(benchmark::State& state) { callRepeatedly(state, "@lt", {literal("41"), literal("1")}); }
BENCHMARK(BM_LessThan);

void BM_Equals(benchmark::State& state) { callRepeatedly(state, "@eq", {literal("abc"), literal("abc")}); }
BENCHMARK(BM_Equals);

void BM_Modulo(benchmark::State& state) { callRepeatedly(state, "@mod", {literal("100"), literal("15")}); }
BENCHMARK(BM_Modulo);

void BM_JoinTwoTexts(benchmark::State& state) {
  callRepeatedly(state, "@cat", {literal("Fizz"), literal("Buzz")});
}
BENCHMARK(BM_JoinTwoTexts);

void BM_TextLength(benchmark::State& state) { callRepeatedly(state, "@strlen", {literal("hello world")}); }
BENCHMARK(BM_TextLength);

void BM_ReadArrayElement(benchmark::State& state) {
  PEValue* list = PEValue::create();
  list->setJsonText("[1,2,3,4,5,6,7,8,9,10]");
  list->retain();
  callRepeatedly(state, "@getValueForKey", {list, literal("5")});
}
BENCHMARK(BM_ReadArrayElement);

// Pushes the argument's count of numbers into one array, then sums it by index
// and joins it: the shape of a program that collects values in a list.
void BM_PushThenSumAndJoin(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const PEBuiltinTable& table = builtins();
  const PEBuiltinFunction& push = table.at("@pushBackArray");
  const PEBuiltinFunction& get = table.at("@getValueForKey");
  const PEBuiltinFunction& add = table.at("@add");
  const PEBuiltinFunction& join = table.at("@joinArray");
  const std::string pushName = "@pushBackArray";
  for (auto _ : state) {
    // Held like variables: they outlive the drains between passes.
    PEValue* list = literal("");
    list->setJsonText("[]");
    PEValue* number = literal("");
    PEValue* sum = literal("0");
    for (int i = 1; i <= count; ++i) {
      number->setNumber(i);
      std::vector<PEValue*> args = {number, list};
      push(nullptr, pushName, args, nullptr);
    }
    for (int i = 0; i < count; ++i) {
      number->setNumber(i);
      std::vector<PEValue*> at = {list, number};
      PEValue* element = get(nullptr, pushName, at, nullptr);
      std::vector<PEValue*> terms = {sum, element};
      sum->assign(add(nullptr, pushName, terms, nullptr));
      if (i % kCallsPerPass == 0) PEObject::drainAutoreleasePool();
    }
    std::vector<PEValue*> joinArgs = {list, literal(",")};
    benchmark::DoNotOptimize(join(nullptr, pushName, joinArgs, nullptr)->getText().size());
    if (sum->getNumber() != static_cast<double>(count) * (count + 1) / 2) state.SkipWithError("wrong sum");
    for (PEValue* held : {list, number, sum, joinArgs[1]}) held->release();
    PEObject::drainAutoreleasePool();
  }
  state.SetItemsProcessed(state.iterations() * count * 3);
}
BENCHMARK(BM_PushThenSumAndJoin)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
