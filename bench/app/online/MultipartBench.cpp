// Building the multipart body of a share: a 20 MiB package file beside two
// text fields, read and laid into one buffer as the network client needs it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/support/ScratchFolder.h"
#include "online/PEHttpMultipart.h"

namespace {

constexpr size_t kFileBytes = size_t{20} << 20;

// A 20 MiB file of varied bytes in a scratch folder removed at exit.
const std::string& packageFile() {
  static const std::string path = [] {
    const std::string home = halcybench::makeScratchFolder("multipart");
    std::string bytes(kFileBytes, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
      state = state * 1664525u + 1013904223u;
      c = static_cast<char>(state >> 24);
    }
    const std::string file = home + "/userdata.zip";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }();
  return path;
}

void BM_MultipartBodyOf20MiBFile(benchmark::State& state) {
  const std::string& file = packageFile();
  for (auto _ : state) {
    PEHttpMultipart multipart;
    multipart.addPart({PEHttpMultipart::DATA_PART, "project_id", "20000001"});
    multipart.addPart({PEHttpMultipart::DATA_PART, "title", "My Game"});
    multipart.addPart({PEHttpMultipart::FILE_PART, "file", file});
    const char* body = multipart.build(true);
    benchmark::DoNotOptimize(body);
    if (multipart.getLength(true) < kFileBytes) state.SkipWithError("the file part is missing");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_MultipartBodyOf20MiBFile)->Unit(benchmark::kMillisecond);

}  // namespace
