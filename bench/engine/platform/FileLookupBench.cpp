// Resolving resource names: a name resolved before comes from the cache without
// touching the disk; a name that is not found probes every candidate each time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"

namespace {

// A resource folder of our own with one file in a sub-folder, removed at exit.
struct TemporaryResources {
  TemporaryResources() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/halcy-bench-XXXXXX";
    folder = std::string(::mkdtemp(pattern.data())) + "/";
    std::filesystem::create_directories(folder + "font");
    std::ofstream(folder + "font/rounded.ttf") << "ttf";
    ::setenv("HALCY_RESOURCES", folder.c_str(), 1);
  }
  ~TemporaryResources() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
};

engine::FileUtils* serviceOverTemporaryResources() {
  static TemporaryResources resources;
  engine::FileUtils::destroyInstance();
  return engine::FileUtils::getInstance();
}

void BM_FullPathCached(benchmark::State& state) {
  engine::FileUtils* files = serviceOverTemporaryResources();
  files->fullPathForFilename("font/rounded.ttf");
  for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("font/rounded.ttf"));
}
BENCHMARK(BM_FullPathCached);

void BM_FullPathFirstResolution(benchmark::State& state) {
  engine::FileUtils* files = serviceOverTemporaryResources();
  for (auto _ : state) {
    files->clearPathCaches();
    benchmark::DoNotOptimize(files->fullPathForFilename("font/rounded.ttf"));
  }
}
BENCHMARK(BM_FullPathFirstResolution);

void BM_FullPathMissing(benchmark::State& state) {
  engine::FileUtils* files = serviceOverTemporaryResources();
  files->setSearchPaths({"a", "b"});
  files->setResolutionDirectories({"hd"});
  for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("font/missing.ttf"));
}
BENCHMARK(BM_FullPathMissing);

}  // namespace
