// The pass groups rounds between readings of its clock, and a group may end a
// little early, before the steps of a call or a condition taken at once that
// would not fit in it. Such a group never makes more rounds than it was
// given, makes at least one, and leaves what the same number of rounds one
// step at a time leaves; a caller that asks for an exact number of rounds
// still gets exactly that number.
#include <map>
#include <sstream>

#include "app/interpreter/InterpreterFixture.h"
#include "app/interpreter/ControlPrograms.h"
#include "app/interpreter/ProcessorLook.h"

namespace interpretertest {
namespace {


struct Program {
  const char* what;
  std::string statements;
};

// Programs whose plans and conditions are long enough to meet the edge of
// many groups: nested conditions in a while, a repeat of one sum, a repeat
// of two statements, and a while whose condition is a nested call.
std::vector<Program> programs() {
  const std::string step = call("@addToVariable", R"("$i","1")");
  const std::string first = call("@setVariable", R"("$i","1")") + "," + call("@setVariable", R"("$n","0")") + ",";
  return {
      {"nested ifs in the else chains of a while",
       first + control("@while", call("@lt", R"("$i","40")"),
                       control("@ifelse", divides("15"), call("@addToVariable", R"("$n","15")"),
                               control("@ifelse", divides("3"), call("@addToVariable", R"("$n","3")"),
                                       control("@ifelse", divides("5"), call("@addToVariable", R"("$n","5")"),
                                               call("@note", R"("$i")")))) +
                           "," + step)},
      {"a repeat of one assignment of a nested sum",
       first + control("@for", R"("30")",
                       call("@setVariable", R"("$n",)" + call("@add", call("@add", R"("$n","$i")") + R"(,"1")")))},
      {"a repeat of two statements and an if",
       first + control("@for", R"("25")",
                       control("@if", divides("2"), call("@addToVariable", R"("$n","1")")) + "," + step)},
      {"a while whose condition is a nested call",
       first + control("@while", call("@lt", call("@add", R"("$i","$n")") + R"(,"60")"), step)},
  };
}

class PEGroupEdgeTest : public InterpreterTest {
 protected:
  void TearDown() override {
    PEProcessor::setFusedCalls(true);
    PEProcessor::setShortControlSteps(true);
    InterpreterTest::TearDown();
  }

  // What a test can see of the processor and the instance; the reference
  // counts only while the autorelease set is drained at the same rounds.
  std::string look(const PEProcessor* processor, const std::map<const PEBlock*, int>& numbers,
                   bool counts = true) {
    std::ostringstream out;
    out << "steps " << processor->getStepCount() << " last " << processor->getLastResult() << " ended "
        << processor->isEnded() << "\n";
    for (const PEProcessorStackState* frame : processor->getFrameStack()) {
      const auto found = numbers.find(frame->getCurrentBlock());
      out << " [" << static_cast<int>(frame->getKind()) << " @" << (found == numbers.end() ? -1 : found->second)
          << " x" << frame->getLoopCounter() << " = " << describeValue(frame->getResult()) << "]\n";
    }
    for (const auto& [name, variable] : instance->getVariables()) {
      out << " " << name << "=" << variable->getText();
      if (counts) out << "/" << variable->getRefCount();
    }
    out << "\n marks";
    describeMarks(out, numbers);
    out << "\n notes";
    for (const std::string& line : notes) out << " " << line;
    return out.str();
  }

  // Starts the program; the caller runs it and then calls `finish`.
  PEProcessor* begin(const std::string& statements, std::map<const PEBlock*, int>& numbers) {
    load(kConditionOperators + "," + listener("~onStart", statements));
    numberBlocks(program("~onStart"), numbers);
    PEProcessor* processor = start();
    if (processor != nullptr) processor->retain();
    return processor;
  }

  void finish(PEProcessor* processor) {
    processor->release();
    unload();
  }

  // The look after every round, one step at a time with no short way taken:
  // the first entry before any round. The autorelease set is drained only at
  // the end, so that the counts can be compared with rounds in any groups
  // that drain at the end too.
  std::vector<std::string> oneByOne(const std::string& statements, bool counts) {
    PEProcessor::setFusedCalls(false);
    PEProcessor::setShortControlSteps(false);
    std::map<const PEBlock*, int> numbers;
    std::vector<std::string> looks;
    PEProcessor* processor = begin(statements, numbers);
    if (processor == nullptr) {
      ADD_FAILURE() << "the program did not start";
      unload();
      return looks;
    }
    looks.push_back(look(processor, numbers, counts));
    while (!processor->isEnded() && looks.size() < 5000) {
      int made = 0;
      PEProcessor::updateRounds(1, made);
      looks.push_back(look(processor, numbers, counts));
    }
    PEObject::drainAutoreleasePool();
    EXPECT_TRUE(processor->isEnded());
    finish(processor);
    PEProcessor::setFusedCalls(true);
    PEProcessor::setShortControlSteps(true);
    return looks;
  }
};

// Groups of 1 to 64 rounds in an order that repeats only after many groups:
// to the edge, every group makes at least one round and no more than it was
// given, some end early, and each leaves what as many rounds one by one
// leave; asked exactly, every group makes all its rounds.
TEST_F(PEGroupEdgeTest, AGroupEndsBeforeStepsThatDoNotFitAndLeavesWhatItsRoundsOneByOneLeave) {
  for (const Program& shape : programs()) {
    SCOPED_TRACE(shape.what);
    const std::vector<std::string> single = oneByOne(shape.statements, true);
    ASSERT_GT(single.size(), 40u);
    for (const bool toEdge : {true, false}) {
      SCOPED_TRACE(toEdge ? "to the edge" : "exact");
      std::map<const PEBlock*, int> numbers;
      PEProcessor* processor = begin(shape.statements, numbers);
      ASSERT_NE(processor, nullptr);
      uint32_t seed = 7;
      size_t rounds = 0;
      int early = 0;
      while (!processor->isEnded() && rounds < single.size()) {
        seed = seed * 1103515245u + 12345u;
        const int group = 1 + static_cast<int>((seed >> 16) % 64);
        int made = 0;
        const int answer =
            toEdge ? PEProcessor::updateRoundsToEdge(group, made) : PEProcessor::updateRounds(group, made);
        rounds += static_cast<size_t>(made);
        ASSERT_GE(made, 1);
        ASSERT_LE(made, group);
        if (!processor->isEnded()) {
          EXPECT_EQ(answer, 1);
          if (made < group) ++early;
        }
        ASSERT_LT(rounds, single.size());
        ASSERT_EQ(look(processor, numbers), single[rounds]) << "after " << rounds << " rounds";
      }
      PEObject::drainAutoreleasePool();
      EXPECT_TRUE(processor->isEnded());
      EXPECT_EQ(rounds, single.size() - 1);
      if (toEdge) {
        EXPECT_GT(early, 0);
      } else {
        EXPECT_EQ(early, 0);
      }
      finish(processor);
    }
  }
}

// A step takes 10 µs on the injected clock. The pass ends soon after its
// budget, its rounds are the steps taken, it reads the clock about as
// seldom as groups of the longest length would, and the program ends as it
// ends one step at a time.
TEST_F(PEGroupEdgeTest, ThePassKeepsItsBudgetWithGroupsThatEndEarly) {
  const std::string statements = programs()[0].statements;
  // The pass drains at its end: the counts are left to the leak registry.
  const std::vector<std::string> single = oneByOne(statements, false);
  std::map<const PEBlock*, int> numbers;
  PEProcessor* processor = begin(statements, numbers);
  ASSERT_NE(processor, nullptr);
  int readings = 0;
  const auto clock = [&] {
    ++readings;
    return static_cast<int64_t>(processor->getStepCount() / 100);
  };
  const int64_t budget = 2;
  const int rounds = PEInterpreterPass::runRounds(clock(), budget, clock);
  const int budgetRounds = static_cast<int>(budget + 1) * 100;
  // The program ends within the budget of one pass of the longer budget below.
  if (!processor->isEnded()) {
    EXPECT_GE(rounds, budgetRounds);
    EXPECT_LE(rounds, budgetRounds + PEInterpreterPass::kMaxLaneRoundsPerReading);
    EXPECT_LT(readings, rounds / 10);
  }
  EXPECT_EQ(processor->getStepCount(), rounds);
  ASSERT_LT(static_cast<size_t>(rounds), single.size());
  EXPECT_EQ(look(processor, numbers, false), single[static_cast<size_t>(rounds)]);
  int total = rounds;
  while (!processor->isEnded() && total < 100000) {
    total += PEInterpreterPass::runRounds(clock(), PEInterpreterPass::kBudgetMillis, clock);
  }
  EXPECT_TRUE(processor->isEnded());
  EXPECT_EQ(static_cast<size_t>(total), single.size() - 1);
  EXPECT_EQ(look(processor, numbers, false), single.back());
  finish(processor);
}

}  // namespace
}  // namespace interpretertest
