// The programs of bench/programs/, each a project folder opened by the
// program editor's own loader, started as Play starts it and run by the
// programming scene's pass with its 14 ms budget on the wall clock, pass after
// pass with no frame waits. Each run checks its results; the benchmark reports
// steps (and blocks) per second and heap allocations per step.
//
// The folders named "palette-…" hold the same kinds of program built only
// from the blocks the palette offers from the shipped include library, as a
// child drags them: they are read with the application's own library.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "../../engine/sprites/AllocationCounter.h"
#include "bench/support/ScratchFolder.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "interpreter/PEFastPaths.h"
#include "shell/AppDelegate.h"
#include "support/BundleOverride.h"
#include "support/ProgramProjectRun.h"
#include "support/StubApplication.h"
#include "utils/PETimeUtils.h"

namespace {

// The director the stage's sprites need, without a window, and user folders of
// a temporary home of their own, so that nothing is written to the real one.
void ensureDirector() {
  static bool made = false;
  if (made) return;
  made = true;
  const std::string home = halcybench::makeScratchFolder("interpreter");
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    ::setenv(variable, (home + "/" + variable).c_str(), 1);
  }
  static halcytest::StubApplication* application = new halcytest::StubApplication();
  (void)application;
  AppDelegate::getInstance()->setCurrentUser("bench");
  engine::Director* director = engine::Director::getInstance();
  auto* view = new engine::GLView();
  director->setOpenGLView(view);
  view->release();
}

// Which include library a project reads besides its own folder's: the
// shipped one of the built bundle, or none, as the first five programs were
// written to run.
enum class Library { OWN, SHIPPED };

// How often each fast path was taken, passed over and given back to the
// general step in one run of the program, on the standard error (standard
// output carries the engine's log and the figures).
void printFastPaths(const char* folder, uint64_t runs) {
  if (runs == 0) return;
  std::fprintf(stderr, "fast paths of %s, per run:\n  %-20s %12s %12s %12s\n", folder, "path", "hits", "misses",
               "fallbacks");
  for (size_t index = 0; index < PEFastPaths::kPathCount; ++index) {
    const auto path = static_cast<PEFastPaths::Path>(index);
    const PEFastPaths::Counts counts = PEFastPaths::counts(path);
    std::fprintf(stderr, "  %-20s %12llu %12llu %12llu\n", PEFastPaths::name(path),
                 static_cast<unsigned long long>(counts.hits / runs),
                 static_cast<unsigned long long>(counts.misses / runs),
                 static_cast<unsigned long long>(counts.fallbacks / runs));
  }
}

// Runs the program folder once per iteration; `check` answers an error or "".
void runProgram(benchmark::State& state, const char* folder,
                const std::function<std::string(const halcytest::ProgramProjectRun&)>& check,
                Library library = Library::OWN) {
  ensureDirector();
  const halcytest::BundleOverride bundle(HALCY_BUILD_RESOURCES_DIR, library == Library::SHIPPED);
  const ProgrammingScene::Clock clock = [] { return getCurrentTimeMillis(); };
  uint64_t steps = 0;
  uint64_t blocks = 0;
  uint64_t allocations = 0;
  uint64_t fused = 0;
  uint64_t runs = 0;
  PEFastPaths::reset();
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<halcytest::ProgramProjectRun>(halcytest::benchProgramFolder(folder));
    if (!run->loaded) {
      state.SkipWithError("the project did not load");
      break;
    }
    state.ResumeTiming();
    const uint64_t blocksBefore = PEProcessor::getExecutedBlockCount();
    const uint64_t allocationsBefore = bench::allocationCount();
    const uint64_t fusedBefore = PEProcessor::getFusedStepCount();
    const halcytest::ProgramProjectRun::Outcome outcome = run->play(clock);
    fused += PEProcessor::getFusedStepCount() - fusedBefore;
    allocations += bench::allocationCount() - allocationsBefore;
    blocks += PEProcessor::getExecutedBlockCount() - blocksBefore;
    steps += outcome.steps;
    ++runs;
    state.PauseTiming();
    const std::string error = check(*run);
    run.reset();
    state.ResumeTiming();
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  // The steps and blocks of one run, for counting instructions per step under
  // a profiler and for rating another VM's run of the same program.
  state.counters["steps_per_run"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["blocks_per_run"] =
      benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_step"] =
      steps == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(steps);
  // The share of the steps a lane took several at a time.
  state.counters["fused_share"] = steps == 0 ? 0.0 : static_cast<double>(fused) / static_cast<double>(steps);
  printFastPaths(folder, runs);
}

// "" when the character's variable holds the text, else what went wrong.
std::string expect(const halcytest::ProgramProjectRun& run, const char* character, const char* name,
                   const std::string& expected) {
  const std::string found = run.variable(character, name);
  return found == expected ? "" : std::string(name) + " is " + found + ", expected " + expected;
}

void BM_Counter(benchmark::State& state) {
  runProgram(state, "counter", [](const auto& run) { return expect(run, "Counter", "result", "1000000"); });
}

void BM_RecursiveFibonacci(benchmark::State& state) {
  runProgram(state, "fibonacci", [](const auto& run) { return expect(run, "Fibonacci", "result", "6765"); });
}

void BM_FizzBuzzIntoAList(benchmark::State& state) {
  runProgram(state, "fizzbuzz", [](const auto& run) {
    std::string error = expect(run, "FizzBuzz", "result", "100000");
    if (error.empty()) error = expect(run, "FizzBuzz", "fifteenth", "FizzBuzz");
    if (error.empty()) error = expect(run, "FizzBuzz", "last", "Buzz");
    return error;
  });
}

// The sum read back from the list equals the one made while filling it, and
// lies where ten thousand numbers of 1 to 100 can.
void BM_RandomNumbersIntoAListThenTheirSum(benchmark::State& state) {
  runProgram(state, "random-sum", [](const auto& run) {
    const std::string sum = run.variable("Random sum", "result");
    if (sum != run.variable("Random sum", "check")) return "the sums differ: " + sum;
    const double value = std::atof(sum.c_str());
    return value >= 10000 && value <= 1000000 ? std::string() : "the sum " + sum + " is out of range";
  });
}

void BM_JoinALetterThenTheLength(benchmark::State& state) {
  runProgram(state, "join", [](const auto& run) { return expect(run, "Join", "result", "10000"); });
}

// fib(20) without recursion: the calls still to make lie on a list, the top
// read as the item at the length, dropped from the end, two more added.
void BM_FibonacciOnAListStack(benchmark::State& state) {
  runProgram(state, "fib-stack", [](const auto& run) { return expect(run, "Fibonacci stack", "result", "6765"); });
}

// The same kinds of program as the palette builds them.

void BM_PaletteCounter(benchmark::State& state) {
  runProgram(
      state, "palette-counter", [](const auto& run) { return expect(run, "Counter", "result", "1000000"); },
      Library::SHIPPED);
}

void BM_PaletteRecursiveFibonacci(benchmark::State& state) {
  runProgram(
      state, "palette-fibonacci", [](const auto& run) { return expect(run, "Fibonacci", "result", "6765"); },
      Library::SHIPPED);
}

void BM_PaletteFizzBuzzIntoAList(benchmark::State& state) {
  runProgram(
      state, "palette-fizzbuzz",
      [](const auto& run) {
        std::string error = expect(run, "FizzBuzz", "result", "100000");
        if (error.empty()) error = expect(run, "FizzBuzz", "fifteenth", "FizzBuzz");
        if (error.empty()) error = expect(run, "FizzBuzz", "last", "Buzz");
        return error;
      },
      Library::SHIPPED);
}

// On the stage: the sum read back by a forever loop that stops itself.
void BM_PaletteRandomNumbersIntoAListThenTheirSum(benchmark::State& state) {
  runProgram(
      state, "palette-random-sum",
      [](const auto& run) {
        const std::string sum = run.stageVariable("result");
        if (sum != run.stageVariable("check")) return "the sums differ: " + sum + ", " + run.stageVariable("check");
        const double value = std::atof(sum.c_str());
        return value >= 10000 && value <= 1000000 ? std::string() : "the sum " + sum + " is out of range";
      },
      Library::SHIPPED);
}

void BM_PaletteJoinALetterThenTheLength(benchmark::State& state) {
  runProgram(
      state, "palette-join", [](const auto& run) { return expect(run, "Join", "result", "10000"); },
      Library::SHIPPED);
}

void BM_PaletteFibonacciOnAListStack(benchmark::State& state) {
  runProgram(
      state, "palette-fib-stack",
      [](const auto& run) { return expect(run, "Fibonacci stack", "result", "6765"); }, Library::SHIPPED);
}

BENCHMARK(BM_Counter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecursiveFibonacci)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FizzBuzzIntoAList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomNumbersIntoAListThenTheirSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinALetterThenTheLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FibonacciOnAListStack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteCounter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteRecursiveFibonacci)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteFizzBuzzIntoAList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteRandomNumbersIntoAListThenTheirSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteJoinALetterThenTheLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteFibonacciOnAListStack)->Unit(benchmark::kMillisecond);

}  // namespace
