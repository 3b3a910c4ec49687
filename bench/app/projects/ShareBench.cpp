// Sharing a project of 20 MB: its package is zipped on the main thread before
// the request goes out, so the frame stalls for as long as this takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kProjectId = 20099001;
constexpr int kPoses = 200;
constexpr int kSounds = 90;
constexpr size_t kPoseBytes = 72 * 1024;
constexpr size_t kSoundBytes = 64 * 1024;

// The user's project of about 20 MB of media: one picture per pose and one
// recording per sound.
PEProjectRef* twentyMegabyteProject() {
  static PEProjectRef* project = [] {
    AppDelegate* app = halcybench::benchUser();
    const std::string folder = app->getProjectFolder(kProjectId, "projects");
    std::string characters;
    for (int i = 0; i < kPoses; ++i) {
      const int id = 10000001 + i;
      halcybench::writeNoise(folder + "/characters/" + std::to_string(id) + "/image.png", kPoseBytes, id);
      if (i > 0) characters += ",";
      characters += R"({"images":[{"id":")" + std::to_string(id) + R"("}]})";
    }
    for (int i = 0; i < kSounds; ++i) {
      const std::string sound = folder + "/sounds/" + std::to_string(i + 1);
      halcybench::writeNoise(sound + "/voice.m4a", kSoundBytes, i + 7);
      std::ofstream(sound + "/voice.json") << "{}";
    }
    std::ofstream(folder + "/project.json") << R"({"attributes":{"name":"big"},"characters":[)" << characters << "]}";
    halcybench::writeNoise(folder + "/thumbnail.png", 16 * 1024, 3);
    PEProjectRef* handle = PEProjectRef::create(kProjectId, "big");
    handle->retain();
    return handle;
  }();
  return project;
}

void BM_WriteShareArchive(benchmark::State& state) {
  PEProjectRef* project = twentyMegabyteProject();
  const std::string archive = halcybench::benchUser()->getUserDataFolder("") + "/share-bench.zip";
  int64_t bytes = 0;
  for (auto _ : state) {
    if (!PEProjectManager::writeShareArchive(project, archive, false)) {
      state.SkipWithError("the share archive could not be written");
    }
    bytes = static_cast<int64_t>(std::filesystem::file_size(archive));
  }
  state.counters["archive_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteShareArchive)->Unit(benchmark::kMillisecond);

}  // namespace
