// Writing the archive that carries a user to another installation: a user
// folder with 200 projects, each with its program, pictures and a sound, packed
// whole (as an upload without presigned posting, or the storage half of one)
// and as the light archive of settings and stores only. The media are
// incompressible bytes of the sizes pictures and recordings have.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../projects/BenchUser.h"
#include "bench/support/ScratchFolder.h"
#include "shell/PEUserArchive.h"

namespace {

constexpr int kProjects = 200;
constexpr int kPicturesPerProject = 2;
constexpr size_t kPictureBytes = 16 * 1024;
constexpr size_t kSoundBytes = 48 * 1024;

using halcybench::writeNoise;

// The scratch folder of the run with the user's folder in it; removed at exit.
const std::string& largeUser() {
  static const std::string folder = [] {
    const std::string home = halcybench::makeScratchFolder("user");
    const std::string user = home + "/users/Rin";
    std::filesystem::create_directories(user + "/userdata");
    std::ofstream(user + "/settings.json") << R"({"nickname":"Rin"})";
    std::ofstream(user + "/userdata/settings.json") << "{}";
    writeNoise(user + "/userdata/projects.db", 256 * 1024, 1);
    writeNoise(user + "/userdata/kpi.db", 64 * 1024, 2);
    for (int i = 0; i < kProjects; ++i) {
      const uint32_t id = 20000001u + static_cast<uint32_t>(i);
      const std::string project = user + "/userdata/projects/" + std::to_string(id);
      std::filesystem::create_directories(project);
      std::ofstream(project + "/project.json")
          << R"({"attributes":{"name":"work )" << i << R"("},"characters":[{"images":[{"id":"1"}]}]})";
      for (int p = 0; p < kPicturesPerProject; ++p) {
        writeNoise(project + "/characters/" + std::to_string(10000001 + p) + "/image.png", kPictureBytes, id * 7 + p);
      }
      writeNoise(project + "/sounds/1/voice.m4a", kSoundBytes, id * 13);
      std::ofstream(project + "/sounds/1/voice.json") << "{}";
      writeNoise(project + "/thumbnail.png", 8 * 1024, id * 17);
    }
    return user;
  }();
  return folder;
}

void writeArchive(benchmark::State& state, bool light) {
  const std::string& user = largeUser();
  const std::string archive =
      std::filesystem::path(user).parent_path().parent_path().string() + (light ? "/light.halcyuser" : "/full.halcyuser");
  int64_t bytes = 0;
  for (auto _ : state) {
    if (!PEUserArchive::write(archive, user, light)) {
      state.SkipWithError("the archive was not written");
      return;
    }
    bytes += static_cast<int64_t>(std::filesystem::file_size(archive));
  }
  state.SetBytesProcessed(bytes);
  state.counters["archiveKiB"] = static_cast<double>(std::filesystem::file_size(archive)) / 1024;
}

void BM_WriteFullUserArchive(benchmark::State& state) { writeArchive(state, false); }
void BM_WriteLightUserArchive(benchmark::State& state) { writeArchive(state, true); }

BENCHMARK(BM_WriteFullUserArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLightUserArchive)->Unit(benchmark::kMillisecond);

}  // namespace
