// Five block programs run headless through the real interpreter: processors
// stepped by passes of the programming scene's kind, each with its 14 ms budget
// and its drain, back to back (the one-pass-per-frame limit lifted). Each
// program checks its result and reports blocks and steps per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "interpreter/PEInterpreterPass.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "support/StageStandIn.h"
#include "support/StubApplication.h"
#include "utils/PEJsonUtils.h"
#include "utils/PETimeUtils.h"

namespace {

const char* kDefinitions = R"(
{"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[{"type":"inLabel","value":"when started"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setVariable"},"input":[{"type":"inLabel","value":"set"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@addToVariable"},"input":[{"type":"inLabel","value":"change"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"by"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@evalVariable"},"input":[{"type":"inLabel","value":"eval"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@pushBackArray"},"input":[{"type":"inLabel","value":"push"},{"type":"inValue","value":"x"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"a","picker":"variable"}]},
{"attributes":{"blockType":"defineReturn","definitionId":"@return"},"input":[{"type":"inLabel","value":"return"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineWhile","definitionId":"@while"},"input":[{"type":"inLabel","value":"while"},{"type":"inValue","value":"c"}]},
{"attributes":{"blockType":"defineFor","definitionId":"@for"},"input":[{"type":"inLabel","value":"repeat"},{"type":"inValue","value":"n"}]},
{"attributes":{"blockType":"defineIf","definitionId":"@if"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c"}]},
{"attributes":{"blockType":"defineIfElse","definitionId":"@ifelse"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c"},{"type":"inLabelElse","value":"else"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@add"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@sub"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"-"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@mod"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"mod"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@lt"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"<"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@lte"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"<="},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@eq"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"="},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@getValueForKey"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"at"},{"type":"inValue","value":"k"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@joinArray"},"input":[{"type":"inLabel","value":"join"},{"type":"inValue","value":"a"},{"type":"inValue","value":"s"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@strlen"},"input":[{"type":"inLabel","value":"length of"},{"type":"inValue","value":"t"}]}
)";

// Counts to 1,000,000 in a while loop.
const char* kCounter = R"(
{"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},
 {"call":"@setVariable","callArgs":["$_i","0"]},
 {"call":"@while","callArgs":[{"call":"@lt","callArgs":["$_i","1000000"]}],"children":[
   {"call":"@addToVariable","callArgs":["$_i","1"]}]},
 {"call":"@setVariable","callArgs":["$result","$_i"]}]})";

// fib(20) by a recursive user function.
const char* kFibonacci = R"(
{"attributes":{"blockType":"defineFunction","definitionId":"fib","x":"0","y":"0"},
 "input":[{"type":"inLabel","value":"fib"},{"type":"inValue","value":"$_n","picker":"number"}],
 "program":[
   {"call":"@if","callArgs":[{"call":"@lt","callArgs":["$_n","2"]}],"children":[{"call":"@return","callArgs":["$_n"]}]},
   {"call":"@return","callArgs":[{"call":"@add","callArgs":[
     {"call":"fib","callArgs":[{"call":"@sub","callArgs":["$_n","1"]}]},
     {"call":"fib","callArgs":[{"call":"@sub","callArgs":["$_n","2"]}]}]}]}]},
{"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},
 {"call":"@setVariable","callArgs":["$result",{"call":"fib","callArgs":["20"]}]}]})";

// FizzBuzz to 100,000, counting what each number became.
const char* kFizzBuzz = R"(
{"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},
 {"call":"@setVariable","callArgs":["$_i","1"]},
 {"call":"@setVariable","callArgs":["$_fizzbuzz","0"]},
 {"call":"@setVariable","callArgs":["$_fizz","0"]},
 {"call":"@setVariable","callArgs":["$_buzz","0"]},
 {"call":"@while","callArgs":[{"call":"@lte","callArgs":["$_i","100000"]}],"children":[
   {"call":"@ifelse","callArgs":[{"call":"@eq","callArgs":[{"call":"@mod","callArgs":["$_i","15"]},"0"]}],
    "children":[{"call":"@addToVariable","callArgs":["$_fizzbuzz","1"]},{"call":"@setVariable","callArgs":["$_s","FizzBuzz"]}],
    "else":[{"call":"@ifelse","callArgs":[{"call":"@eq","callArgs":[{"call":"@mod","callArgs":["$_i","3"]},"0"]}],
      "children":[{"call":"@addToVariable","callArgs":["$_fizz","1"]},{"call":"@setVariable","callArgs":["$_s","Fizz"]}],
      "else":[{"call":"@ifelse","callArgs":[{"call":"@eq","callArgs":[{"call":"@mod","callArgs":["$_i","5"]},"0"]}],
        "children":[{"call":"@addToVariable","callArgs":["$_buzz","1"]},{"call":"@setVariable","callArgs":["$_s","Buzz"]}],
        "else":[{"call":"@setVariable","callArgs":["$_s","$_i"]}]}]}]},
   {"call":"@addToVariable","callArgs":["$_i","1"]}]},
 {"call":"@setVariable","callArgs":["$result",{"call":"@add","callArgs":[{"call":"@add","callArgs":[
   {"call":"@mod","callArgs":["$_fizzbuzz","1000000"]},{"call":"@mod","callArgs":["$_fizz","1000000"]}]},"$_buzz"]}]},
 {"call":"@setVariable","callArgs":["$fizzbuzz","$_fizzbuzz"]}]})";

// 10,000 numbers pushed with "@pushBackArray", then summed.
const char* kPushAndSum = R"(
{"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},
 {"call":"@evalVariable","callArgs":["$_a","[]"]},
 {"call":"@setVariable","callArgs":["$_i","1"]},
 {"call":"@while","callArgs":[{"call":"@lte","callArgs":["$_i","10000"]}],"children":[
   {"call":"@pushBackArray","callArgs":["$_i","$_a"]},
   {"call":"@addToVariable","callArgs":["$_i","1"]}]},
 {"call":"@setVariable","callArgs":["$_sum","0"]},
 {"call":"@setVariable","callArgs":["$_i","0"]},
 {"call":"@while","callArgs":[{"call":"@lt","callArgs":["$_i","10000"]}],"children":[
   {"call":"@addToVariable","callArgs":["$_sum",{"call":"@getValueForKey","callArgs":["$_a","$_i"]}]},
   {"call":"@addToVariable","callArgs":["$_i","1"]}]},
 {"call":"@setVariable","callArgs":["$result","$_sum"]}]})";

// 10,000 texts joined with "@joinArray", then measured with "@strlen".
const char* kJoin = R"(
{"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},
 {"call":"@evalVariable","callArgs":["$_a","[]"]},
 {"call":"@for","callArgs":["10000"],"children":[{"call":"@pushBackArray","callArgs":["ab","$_a"]}]},
 {"call":"@setVariable","callArgs":["$result",{"call":"@strlen","callArgs":[{"call":"@joinArray","callArgs":["$_a",""]}]}]}]})";

// The director the stage's sprites need, without a window.
void ensureDirector() {
  static bool made = false;
  if (made) return;
  made = true;
  static halcytest::StubApplication* application = new halcytest::StubApplication();
  (void)application;
  engine::Director* director = engine::Director::getInstance();
  auto* view = new engine::GLView();
  director->setOpenGLView(view);
  view->release();
}

void runProgram(benchmark::State& state, const char* entries, const char* expected) {
  ensureDirector();
  PEProcessor::initInternalFunctions();
  auto stage = std::make_unique<halcytest::StageStandIn>();
  PECharacter* character = PECharacter::create(10000001, "Bench");
  character->retain();
  character->loadProgramsFromJson(parseJson(std::string("[") + kDefinitions + "," + entries + "]"), false);
  PEObject::drainAutoreleasePool();
  PEInstance* instance = stage->addInstance(character);
  PEBlock* program = nullptr;
  for (PEBlock* block : character->getPrograms()) {
    if (block->is(PEBlockKind::LISTENER)) program = block;
  }

  uint64_t blocks = 0;
  uint64_t steps = 0;
  for (auto _ : state) {
    const uint64_t blocksBefore = PEProcessor::getExecutedBlockCount();
    PEProcessor* processor = PEProcessor::create(instance, program, {});
    processor->retain();
    while (!processor->isEnded()) PEInterpreterPass::run(getCurrentTimeMillis);
    steps += static_cast<uint64_t>(processor->getStepCount());
    processor->release();
    PEObject::drainAutoreleasePool();
    blocks += PEProcessor::getExecutedBlockCount() - blocksBefore;
    const std::string result = instance->getVariableValue("result")->getText();
    if (result != expected) {
      state.SkipWithError(("result " + result + ", expected " + expected).c_str());
      break;
    }
  }
  state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  stage.reset();
  character->release();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
}

void BM_CounterLoopToAMillion(benchmark::State& state) { runProgram(state, kCounter, "1000000"); }
void BM_RecursiveFibonacciOf20(benchmark::State& state) { runProgram(state, kFibonacci, "6765"); }
// 6,666 FizzBuzz + 26,667 Fizz + 13,334 Buzz.
void BM_FizzBuzzToAHundredThousand(benchmark::State& state) { runProgram(state, kFizzBuzz, "46667"); }
void BM_PushTenThousandNumbersAndSum(benchmark::State& state) { runProgram(state, kPushAndSum, "50005000"); }
void BM_JoinTenThousandTextsAndMeasure(benchmark::State& state) { runProgram(state, kJoin, "20000"); }

BENCHMARK(BM_CounterLoopToAMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecursiveFibonacciOf20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FizzBuzzToAHundredThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushTenThousandNumbersAndSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinTenThousandTextsAndMeasure)->Unit(benchmark::kMillisecond);

}  // namespace
