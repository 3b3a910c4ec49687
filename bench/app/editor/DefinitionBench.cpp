// The OK of the definition dialog names the header's inputs: a header of
// inputs that all share one name is the worst case for keeping the names
// unique (every later input counts past the names already given).
#include <benchmark/benchmark.h>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "script/PEObject.h"
#include "script/PEValue.h"

namespace {

PEBlock* headerOfSameNamedInputs(int inputs) {
  PEBlock* header = PEBlock::create(PEBlockKind::ACTION, PEBlock::NEW);
  header->retain();
  header->appendArgument(PEProgramEditor::createHeaderPart(1110));
  for (int i = 0; i < inputs; ++i) header->appendArgument(PEProgramEditor::createHeaderPart(1112));
  return header;
}

void BM_MakeParametersOfSameNamedInputs(benchmark::State& state) {
  const int inputs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    PEBlock* header = headerOfSameNamedInputs(inputs);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PEProgramEditor::makeParameters(header));
    state.PauseTiming();
    header->release();
    PEObject::drainAutoreleasePool();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * inputs);
}
BENCHMARK(BM_MakeParametersOfSameNamedInputs)->Arg(4)->Arg(32)->Arg(256);

}  // namespace
