// Throughput of the interpreter's hottest allocation path: values made for
// evaluated blocks and handed back by the autorelease drain at the end of a pass.
#include <benchmark/benchmark.h>

#include "script/PEObject.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

namespace {

// Values per interpreter pass: the argument.
void BM_CreateNumberValuesAndDrain(benchmark::State& state) {
  const int perPass = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < perPass; ++i) PEValue::create()->setNumber(i);
    PEObject::drainAutoreleasePool();
  }
  state.SetItemsProcessed(state.iterations() * perPass);
}
BENCHMARK(BM_CreateNumberValuesAndDrain)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000);

void BM_CreateTextValuesAndDrain(benchmark::State& state) {
  const int perPass = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < perPass; ++i) PEValue::create()->setText("score");
    PEObject::drainAutoreleasePool();
  }
  state.SetItemsProcessed(state.iterations() * perPass);
}
BENCHMARK(BM_CreateTextValuesAndDrain)->Arg(100)->Arg(1000);

// The shape of "x + 1": two operands and a result per evaluation.
void BM_AddTwoValuesAndDrain(benchmark::State& state) {
  const int perPass = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < perPass; ++i) {
      PEValue* a = PEValue::create();
      a->setNumber(i);
      PEValue* b = PEValue::create();
      b->setText("1");
      benchmark::DoNotOptimize(PEValue::add(a, b));
    }
    PEObject::drainAutoreleasePool();
  }
  state.SetItemsProcessed(state.iterations() * perPass);
}
BENCHMARK(BM_AddTwoValuesAndDrain)->Arg(100)->Arg(1000);

void BM_CreateVariablesAndDrain(benchmark::State& state) {
  const int perPass = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < perPass; ++i) PEVariable::create("count", 1003)->setNumber(i);
    PEObject::drainAutoreleasePool();
  }
  state.SetItemsProcessed(state.iterations() * perPass);
}
BENCHMARK(BM_CreateVariablesAndDrain)->Arg(100)->Arg(1000);

}  // namespace
