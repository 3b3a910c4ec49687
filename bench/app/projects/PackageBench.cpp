// Packing a large project: the entry list of a project folder with 200 poses
// and 50 sounds collected and zipped into a package, as an export does. The
// media are incompressible bytes of the sizes pictures and recordings have.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "BenchUser.h"
#include "bench/support/ScratchFolder.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "utils/PEZipUtils.h"

namespace {

constexpr int kPoses = 200;
constexpr int kSounds = 50;
constexpr size_t kPoseBytes = 24 * 1024;
constexpr size_t kSoundBytes = 64 * 1024;

using halcybench::writeNoise;

// The scratch folder of the run, holding the project folder; removed at exit.
const std::string& largeProject() {
  static const std::string folder = [] {
    const std::string home = halcybench::makeScratchFolder("package");
    const std::string project = home + "/project20000001";
    std::string characters;
    for (int i = 0; i < kPoses; ++i) {
      const int id = 10000001 + i;
      writeNoise(project + "/characters/" + std::to_string(id) + "/image.png", kPoseBytes, id);
      writeNoise(project + "/characters/" + std::to_string(id) + "/original.png", kPoseBytes, id + 1);
      if (i > 0) characters += ",";
      characters += R"({"images":[{"id":")" + std::to_string(id) + R"("}]})";
    }
    for (int i = 0; i < kSounds; ++i) {
      const std::string sound = project + "/sounds/" + std::to_string(i + 1);
      writeNoise(sound + "/voice.m4a", kSoundBytes, i + 7);
      std::ofstream(sound + "/voice.json") << "{}";
    }
    std::ofstream(project + "/project.json")
        << R"({"attributes":{"name":"big"},"characters":[)" << characters << "]}";
    writeNoise(project + "/thumbnail.png", 16 * 1024, 3);
    return project;
  }();
  return folder;
}

void BM_CollectAndZipPackage(benchmark::State& state) {
  const std::string& project = largeProject();
  const std::string archive = std::filesystem::path(project).parent_path().string() + "/big.halcyproj";
  int64_t bytes = 0;
  for (auto _ : state) {
    std::set<int> backdrops, poses, sounds;
    PEProjectManager::collectResourceMediaIds(project + "/project.json", backdrops, poses, sounds);
    std::vector<std::string> entries;
    PEProjectManager::collectPackageFiles(project, backdrops, poses, sounds, entries, false);
    if (!zip(archive, project, entries)) state.SkipWithError("the package could not be written");
    bytes = static_cast<int64_t>(std::filesystem::file_size(archive));
  }
  state.counters["package_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(kPoses * kPoseBytes + kSounds * kSoundBytes));
}
BENCHMARK(BM_CollectAndZipPackage)->Unit(benchmark::kMillisecond);

// The estimate the upload path asks for before it decides how to send.
void BM_CollectPackageListOnly(benchmark::State& state) {
  const std::string& project = largeProject();
  for (auto _ : state) {
    std::vector<std::string> entries;
    PEProjectManager::collectPackageFiles(project, {}, {}, {}, entries, false);
    benchmark::DoNotOptimize(getZipSourceSize(project, entries));
  }
}
BENCHMARK(BM_CollectPackageListOnly)->Unit(benchmark::kMillisecond);

}  // namespace
