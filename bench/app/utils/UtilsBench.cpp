// Costs the application leans on freely: logging while switched off (hot paths
// of the interpreter log without checking), filling translated texts, and
// reading JSON documents with their scalars turned into texts.
#include <benchmark/benchmark.h>

#include <string>

#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "translation/I18nFormat.h"

namespace {

void BM_PELogWhileOff(benchmark::State& state) {
  PELog_SetEnabled(false);
  const char* name = "sprite";
  for (auto _ : state) PELog("instance %s moved to %d,%d", name, 10, 20);
}
BENCHMARK(BM_PELogWhileOff);

void BM_I18nFormatTwoArguments(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(I18N::format("%d2 of %d1 works by %s3", 3, 5, "Ann"));
}
BENCHMARK(BM_I18nFormatTwoArguments);

void BM_ParseJsonDocument(benchmark::State& state) {
  std::string document = "[";
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) document += ",";
    document +=
        R"({"id": )" + std::to_string(i) + R"(, "name": "work", "liked": true, "score": 1.5, "x": null})";
  }
  document += "]";
  for (auto _ : state) benchmark::DoNotOptimize(parseJson(document));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_ParseJsonDocument);

}  // namespace
