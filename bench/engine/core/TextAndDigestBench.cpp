// Formatting, UTF conversion and MD5 throughput: texts of up to 512 characters format
// in one pass, conversions convert in one pass, MD5 reads whole blocks in place.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Data.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Utils.h"

namespace {

// The result, "label-42-1.500", has 14 characters and so stays far below the 512-character limit
// of the single pass.
void BM_FormatShort(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::StringUtils::format("%s-%d-%.3f", "label", 42, 1.5));
}
BENCHMARK(BM_FormatShort);

void BM_FormatLong(benchmark::State& state) {
  std::string text(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(engine::StringUtils::format("%s", text.c_str()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
// 511 and 513 lie on either side of the 512-character limit, so the step between their times shows
// what leaving the single pass costs.
BENCHMARK(BM_FormatLong)->Arg(511)->Arg(513)->Arg(4096);

void BM_Utf8ToUtf32(benchmark::State& state) {
  // Each 19-byte piece mixes sequences of one, two, three and four bytes; 216 of them bring the
  // text to 4,104 bytes.
  std::string text;
  while (text.size() < 4096) text += "abc \xc3\xb1 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 ";
  std::u32string out;
  for (auto _ : state) benchmark::DoNotOptimize(engine::StringUtils::UTF8ToUTF32(text, out));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf32);

void BM_Md5(benchmark::State& state) {
  // One mebibyte is exactly 16,384 MD5 blocks of 64 bytes. The copy into the data object happens
  // before the timed loop.
  std::string bytes(1 << 20, 'm');
  engine::Data data;
  data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int64_t>(bytes.size()));
  for (auto _ : state) benchmark::DoNotOptimize(engine::utils::getDataMD5Hash(data));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Md5);

}  // namespace
