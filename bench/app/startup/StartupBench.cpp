// Wall time from starting the application to the end of its first drawn frame:
// `halcy --frames 1` in a 1280 x 800 window (Xvfb under tools/startup-bench or
// any display), each run with its own data, config and runtime folders: empty,
// as on a fresh machine (the consent scene), or holding one user who agreed to
// the terms (the title screen). "warm" runs find the shader caches filled by an
// earlier run; "cold" runs start with an empty cache folder. Five repetitions
// each; read the median beside the bare GL window's floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DefaultsStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Folders {
  fs::path root;
  fs::path cache;

  Folders() {
    char pattern[] = "/tmp/halcy-startup-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    root = made != nullptr ? made : "/tmp/halcy-startup";
    cache = root / "cache";
  }
  ~Folders() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

enum class Profile { EMPTY, ONE_USER };

// What a machine with one user holds: the user's folder, its name as the one
// to start with, and the consent.
void makeProfile(const Folders& folders, Profile profile) {
  if (profile != Profile::ONE_USER) return;
  std::error_code ignored;
  fs::create_directories(folders.root / "data/com.tolvaworks.halcy/users/mika/userdata", ignored);
  fs::create_directories(folders.root / "config/com.tolvaworks.halcy", ignored);
  platform::DefaultsStore defaults((folders.root / "config/com.tolvaworks.halcy/UserDefaults").string());
  defaults.set("username", std::string("mika"));
  defaults.set("agreement", std::string("2"));
  defaults.synchronize();
}

// Runs the program once with the application's folders under root; the seconds
// it took, or a negative number when it did not end well.
double runOnce(const Folders& folders, std::vector<std::string> command, Profile profile = Profile::EMPTY) {
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_", 0) != 0) variables.push_back(entry);
  }
  std::error_code ignored;
  for (const char* name : {"data", "config", "runtime"}) {
    fs::remove_all(folders.root / name, ignored);
    fs::create_directories(folders.root / name, ignored);
  }
  fs::permissions(folders.root / "runtime", fs::perms::owner_all, ignored);
  makeProfile(folders, profile);
  variables.push_back("XDG_DATA_HOME=" + (folders.root / "data").string());
  variables.push_back("XDG_CONFIG_HOME=" + (folders.root / "config").string());
  variables.push_back("XDG_RUNTIME_DIR=" + (folders.root / "runtime").string());
  variables.push_back("XDG_CACHE_HOME=" + folders.cache.string());
  std::vector<char*> environment;
  for (auto& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);

  std::vector<char*> arguments;
  for (auto& argument : command) arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  const std::string& program = command.front();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The timing wants none of the application's output on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed.count() : -1;
}

const std::vector<std::string> kApplication = {HALCY_EXECUTABLE, "--frames", "1"};

void measure(benchmark::State& state, bool warm, const std::vector<std::string>& command = kApplication,
             Profile profile = Profile::EMPTY) {
  Folders folders;
  // A warm start finds what an earlier start of the same version stored.
  if (warm && runOnce(folders, command, profile) < 0) {
    state.SkipWithError("the application did not start (no display?)");
    return;
  }
  for (auto _ : state) {
    if (!warm) {
      std::error_code ignored;
      fs::remove_all(folders.cache, ignored);
    }
    const double seconds = runOnce(folders, command, profile);
    if (seconds < 0) {
      state.SkipWithError("the application did not end well");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_StartToFirstFrameWarm(benchmark::State& state) { measure(state, true); }
void BM_StartToFirstFrameCold(benchmark::State& state) { measure(state, false); }
void BM_StartToFirstFrameWarmOneUser(benchmark::State& state) {
  measure(state, true, kApplication, Profile::ONE_USER);
}
void BM_StartToFirstFrameColdOneUser(benchmark::State& state) {
  measure(state, false, kApplication, Profile::ONE_USER);
}
// Mesa's own shader cache warm, as for the warm start.
void BM_BareGlWindowToFirstFrame(benchmark::State& state) {
  measure(state, true, {BARE_GL_WINDOW_EXECUTABLE});
}

BENCHMARK(BM_StartToFirstFrameWarm)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameCold)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameWarmOneUser)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameColdOneUser)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGlWindowToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
