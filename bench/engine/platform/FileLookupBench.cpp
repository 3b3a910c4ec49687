// Resolving resource names: a name resolved before comes from the cache without
// touching the disk; a name that is not found probes every candidate each time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "bench/support/ScratchFolder.h"
#include "engine/platform/FileUtils.h"

namespace {

// A resource folder of our own with one file in a sub-folder, removed at exit.
// Should the temporary folder take nothing, `ready` is false and every
// benchmark says so instead of measuring lookups in a folder that is not there.
struct TemporaryResources {
  TemporaryResources() {
    folder = halcybench::makeScratchFolder("resources") + "/";
    std::error_code error;
    std::filesystem::create_directories(folder + "font", error);
    std::ofstream(folder + "font/rounded.ttf") << "ttf";
    ready = !error && std::filesystem::is_regular_file(folder + "font/rounded.ttf", error);
    if (ready) ::setenv("HALCY_RESOURCES", folder.c_str(), 1);
  }
  std::string folder;
  bool ready = false;
};

// The file service over the temporary resources, or null (the run marked as
// failed) when they could not be made.
engine::FileUtils* serviceOverTemporaryResources(benchmark::State& state) {
  static TemporaryResources resources;
  if (!resources.ready) {
    state.SkipWithError(("no resource folder could be made at " + resources.folder).c_str());
    return nullptr;
  }
  engine::FileUtils::destroyInstance();
  return engine::FileUtils::getInstance();
}

void BM_FullPathCached(benchmark::State& state) {
  engine::FileUtils* files = serviceOverTemporaryResources(state);
  if (files == nullptr) return;
  files->fullPathForFilename("font/rounded.ttf");
  for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("font/rounded.ttf"));
}
BENCHMARK(BM_FullPathCached);

void BM_FullPathFirstResolution(benchmark::State& state) {
  engine::FileUtils* files = serviceOverTemporaryResources(state);
  if (files == nullptr) return;
  for (auto _ : state) {
    files->clearPathCaches();
    benchmark::DoNotOptimize(files->fullPathForFilename("font/rounded.ttf"));
  }
}
BENCHMARK(BM_FullPathFirstResolution);

void BM_FullPathMissing(benchmark::State& state) {
  engine::FileUtils* files = serviceOverTemporaryResources(state);
  if (files == nullptr) return;
  files->setSearchPaths({"a", "b"});
  files->setResolutionDirectories({"hd"});
  for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("font/missing.ttf"));
}
BENCHMARK(BM_FullPathMissing);

}  // namespace
