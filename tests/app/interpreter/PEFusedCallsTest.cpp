// A processor running alone takes the steps of a call whose argument tree only
// reads and computes at once. Whatever the rounds leave must be what the steps
// one by one leave: each program runs both ways in rounds of changing sizes,
// and everything a test can see is compared after every batch of rounds.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "app/interpreter/InterpreterFixture.h"
#include "app/interpreter/ProcessorLook.h"
#include "interpreter/PEArgumentReadingBuiltins.h"

namespace interpretertest {
namespace {

// Operators laid out with labels before, between and after their inputs, and
// one with none, so that every place a label can stand is met.
const std::string kOperators = R"json(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@sub","group":"Operator"},"input":[{"type":"inLabel","value":"("},{"type":"inValue","value":"a"},{"type":"inLabel","value":"-"},{"type":"inValue","value":"b"},{"type":"inLabel","value":")"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@lt","group":"Operator"},"input":[{"type":"inLabel","value":"is"},{"type":"inValue","value":"a"},{"type":"inLabel","value":"<"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@cat","group":"Operator"},"input":[{"type":"inLabel","value":"join"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"},{"type":"inLabel","value":"!"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@not","group":"Operator"},"input":[{"type":"inLabel","value":"not"},{"type":"inValue","value":"a"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@pi","group":"Operator"},"input":[{"type":"inLabel","value":"pi"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@bump","group":"Variable"},"input":[{"type":"inLabel","value":"bump"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inValue","value":"x","default":"1"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@peek","group":"Operator"},"input":[{"type":"inLabel","value":"peek"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"},{"type":"inValue","value":"c"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@pass","group":"Operator"},"input":[{"type":"inLabel","value":"pass"},{"type":"inValue","value":"a"}]}
)json";

// The notes of the running test, for the probes below, which are plain
// functions: only a plain function is noted as one that only reads.
std::vector<std::string>* probeNotes = nullptr;

std::string describeHanded(const PEValue* value) {
  if (value == nullptr) return "null";
  return (value->isVariable() ? "v:" : "") + value->getText() + "/" + std::to_string(value->getRefCount()) + "/" +
         std::to_string(value->getAutoreleaseCount());
}

// "@peek" notes everything a built-in that only reads is handed (each
// argument with its references and autoreleases, and the frame: its kind, the
// call it collects for, its processor, whether its call counts as made and
// what result it holds) and gives a fresh number.
PEValue* peek(PEProcessor* processor, const std::string& name, std::vector<PEValue*>& args,
              PEProcessorStackState* frame) {
  std::string seen = name;
  for (const PEValue* value : args) seen += " " + describeHanded(value);
  const PEBlock* owner = frame->getOwnerBlock();
  seen += " kind " + std::to_string(static_cast<int>(frame->getKind())) + " for " +
          (owner ? owner->getName() : std::string("-")) + " own " +
          std::to_string(frame->getProcessor() == processor) + " done " + std::to_string(frame->isCallDone()) +
          " result " + describeHanded(frame->getResult());
  probeNotes->push_back(seen);
  return PEValue::createNumber(static_cast<double>(args.size()));
}

// "@pass" gives its first argument itself back.
PEValue* pass(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  return args.empty() ? nullptr : args[0];
}

std::string call(const std::string& name, const std::string& args) {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

// The statements inside a counted loop of that many passes, after the
// variables they use are set.
std::string looped(int passes, const std::string& body) {
  return call("@setVariable", R"("$n","0")") + "," + call("@setVariable", R"("$s","")") + "," +
         call("@setVariable", R"("$_l","1")") + "," + R"({"call":"@for","callArgs":[")" + std::to_string(passes) +
         R"("],"children":[)" + body + "]}";
}

struct Shape {
  const char* what;
  std::string statements;
  // Whether some call of it is taken at once when nothing stands in the way.
  bool fuses;
};

std::vector<Shape> shapes() {
  const std::string count = call("@addToVariable", R"("$n","1")");
  return {
      {"a flat assignment", looped(12, count), true},
      {"a local assigned a sum as its last value",
       looped(9, count + "," + call("@setVariable", R"("$_l",)" + call("@add", R"("$_l","2")"))), true},
      {"a text joined to itself",
       looped(7, call("@setVariable", R"("$s",)" + call("@cat", R"("$s","a")"))), true},
      {"a tree nested three deep with trailing labels",
       looped(6, count + "," +
                     call("@setVariable",
                          R"("$y",)" + call("@add", call("@sub", R"("$n",)" + call("@sub", R"("$n","1")")) + "," +
                                                        call("@add", R"("$_l",)" + call("@cat", R"("$n","$s")"))))),
       true},
      {"a condition of an if and of a while",
       looped(5, count + "," + R"({"call":"@if","callArgs":[)" + call("@lt", R"("$n","3")") + R"(],"children":[)" +
                     call("@addToVariable", R"("$k","1")") + "]}," + R"({"call":"@while","callArgs":[)" +
                     call("@lt", R"("$_l",)" + call("@add", R"("$n","2")")) + R"(],"children":[)" +
                     call("@addToVariable", R"("$_l","1")") + "]}"),
       true},
      {"a reporter standing as a statement", looped(6, count + "," + call("@add", R"("$n","1")")), true},
      {"a call of no inputs and one of a literal only",
       looped(5, call("@setVariable", R"("$p",)" + call("@pi", "")) + "," +
                     call("@addToVariable", R"("$n",)" + call("@not", R"("0")"))),
       true},
      {"a built-in named without its mark",
       looped(5, call("@setVariable", R"("$y",)" + call("add", R"("$n","4")")) + "," + count), true},
      {"a pure reporter inside a call that is not",
       looped(5, count + "," + call("@note", call("@add", R"("$n","1")"))), true},
      {"a variable lent to a sum, changed by the assignment nested in it before the sum is made",
       looped(6, count + "," +
                     call("@setVariable",
                          R"("$y",)" + call("@add", R"("$n",)" + call("@bump", R"("$n","10")"))) +
                     "," + call("@setVariable", R"("$z",)" + call("@cat", call("@bump", R"("$n","1")") +
                                                                         R"(,"$n")"))),
       true},
      {"texts made by nested joins, kept by an instance variable and by a local",
       looped(7, call("@setVariable", R"("$s",)" + call("@cat", R"("$s","a")")) + "," +
                     call("@setVariable", R"("$t",)" + call("@cat", call("@cat", R"("$s","b")") + R"(,"$s")")) +
                     "," + call("@setVariable", R"("$_m",)" + call("@cat", R"("$t",)" + call("@cat", R"("$_m","c")"))) +
                     "," + call("@note", R"("$_m")")),
       true},
      {"what a built-in that only reads is handed, and a result that is its own argument",
       looped(6, count + "," +
                     call("@setVariable", R"("$y",)" + call("@peek", R"("$n","x",)" + call("@add", R"("$_l",)" + call("@pass", R"("$n")")))) +
                     "," + call("@peek", R"("$s","$_l",)" + call("@pass", R"("z")")) + "," +
                     call("@setVariable", R"("$w",)" + call("@pass", call("@cat", R"("$s","$n")"))) + "," +
                     call("@peek", R"("$w",)" + call("@peek", R"("$y")") + "," + call("@bump", R"("$y","2")"))),
       true},
      {"a probe inside an assignment", looped(5, call("@setVariable", R"("$y",)" + call("@echo", R"("$n")"))), false},
      {"an assignment whose arguments are reordered", looped(5, call("@putVariable", R"("3","$n")")), false},
  };
}

class PEFusedCallsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // The table goes back as it was when the test ends. "@bump" is the
    // assignment's own function under a reporter's name, so that a call
    // inside a tree can change a variable read before it.
    PEBuiltinTable& table = PEProcessor::getBuiltinTable();
    table["@bump"] = table["@addToVariable"];
    table["@peek"] = PEArgumentReadingBuiltins::reader(peek);
    table["@pass"] = PEArgumentReadingBuiltins::reader(pass);
    probeNotes = &notes;
  }

  void TearDown() override {
    PEProcessor::setFusedCalls(true);
    InterpreterTest::TearDown();
  }

  // Starts a loop that adds 1 to $n for ever and runs it for some rounds;
  // answers the processor, retained, with the assignment and its sum.
  PEProcessor* startCounting(PEBlock*& assignment, PEBlock*& sum) {
    PEProcessor::setFusedCalls(true);
    load(kOperators + "," +
         listener("~onStart", call("@setVariable", R"("$n","0")") + "," +
                                  R"({"call":"@forever","children":[)" +
                                  call("@setVariable", R"("$n",)" + call("@add", R"("$n","1")")) + "]}"));
    PEProcessor* processor = start();
    processor->retain();
    int made = 0;
    PEProcessor::updateRounds(40, made);
    assignment = program("~onStart")->getNext()->getNext()->getChildren();
    sum = firstOfKind(assignment->getArgumentLine(), PEBlockKind::FUNCTION);
    return processor;
  }

  static PEBlock* firstOfKind(PEBlock* chain, PEBlockKind kind) {
    for (PEBlock* block = chain; block; block = block->getNext()) {
      if (block->is(kind)) return block;
    }
    return nullptr;
  }

  // What a test can see of the processor, its frames, the blocks and the
  // instance after a batch of rounds.
  std::string look(PEProcessor* processor, const std::map<const PEBlock*, int>& numbers, uint64_t executedFrom,
                   int made, int answer) {
    std::ostringstream out;
    out << "made " << made << " answer " << answer << " steps " << processor->getStepCount() << " last "
        << processor->getLastResult() << " ended " << processor->isEnded() << " executed "
        << PEProcessor::getExecutedBlockCount() - executedFrom << "\n";
    for (const PEProcessorStackState* frame : processor->getFrameStack()) {
      const PEBlock* at = frame->getCurrentBlock();
      out << " frame " << static_cast<int>(frame->getKind()) << " at "
          << (at ? numbers.at(at) : -1) << " loop " << frame->getLoopCounter() << " result "
          << describeValue(frame->getResult()) << " values";
      for (const PEValue* value : const_cast<PEProcessorStackState*>(frame)->getValues()) {
        out << " " << describeValue(value);
      }
      for (size_t place = 0; place < frame->getLocalCount(); ++place) {
        const PEValue* local = frame->getLocal(place).value;
        out << " local " << frame->getLocalName(place) << "=" << local->getText() << "/" << local->getRefCount();
      }
      out << "\n";
    }
    for (const auto& [name, variable] : instance->getVariables()) {
      out << " " << name << "=" << variable->getText() << "/" << variable->getRefCount();
    }
    out << "\n marked";
    describeMarks(out, numbers);
    out << "\n notes";
    for (const std::string& note : notes) out << " " << note;
    return out.str();
  }

  // The looks after every batch of rounds, the batches taking 1 to 13 rounds
  // in an order that repeats only after many batches.
  std::vector<std::string> runBatches(const std::string& programs, bool fused, uint64_t& fusedSteps,
                                      const std::function<void()>& prepare = nullptr) {
    PEProcessor::setFusedCalls(fused);
    load(kOperators + "," + programs);
    if (prepare) prepare();
    std::map<const PEBlock*, int> numbers;
    numberBlocks(program("~onStart"), numbers);
    const uint64_t executedFrom = PEProcessor::getExecutedBlockCount();
    const uint64_t fusedFrom = PEProcessor::getFusedStepCount();
    std::vector<std::string> looks;
    PEProcessor* processor = start();
    if (processor == nullptr) {
      ADD_FAILURE() << "the program did not start";
      unload();
      return looks;
    }
    processor->retain();
    uint32_t seed = 7;
    for (int batch = 0; batch < 400 && !processor->isEnded(); ++batch) {
      seed = seed * 1103515245u + 12345u;
      int made = 0;
      const int answer = PEProcessor::updateRounds(1 + static_cast<int>((seed >> 16) % 13), made);
      looks.push_back(look(processor, numbers, executedFrom, made, answer));
      PEObject::drainAutoreleasePool();
    }
    EXPECT_TRUE(processor->isEnded());
    fusedSteps = PEProcessor::getFusedStepCount() - fusedFrom;
    processor->release();
    unload();
    return looks;
  }

  // Runs the program both ways and compares every look; answers the steps
  // taken at once.
  uint64_t compareBothWays(const std::string& programs, const std::function<void()>& prepare = nullptr) {
    uint64_t none = 0;
    uint64_t fusedSteps = 0;
    const std::vector<std::string> single = runBatches(programs, false, none, prepare);
    const std::vector<std::string> fused = runBatches(programs, true, fusedSteps, prepare);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(fused.size(), single.size());
    for (size_t i = 0; i < std::min(fused.size(), single.size()); ++i) {
      if (fused[i] != single[i]) {
        ADD_FAILURE() << "after batch " << i << "\none by one:\n" << single[i] << "\nat once:\n" << fused[i];
        break;
      }
    }
    return fusedSteps;
  }
};

TEST_F(PEFusedCallsTest, EveryTreeShapeLeavesWhatItsStepsOneByOneLeave) {
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.what);
    const uint64_t fusedSteps = compareBothWays(listener("~onStart", shape.statements));
    if (shape.fuses) {
      EXPECT_GT(fusedSteps, 0u);
    } else {
      EXPECT_EQ(fusedSteps, 0u);
    }
  }
}

TEST_F(PEFusedCallsTest, NothingIsTakenAtOnceWhereAStepCouldBeSeen) {
  const std::string statements = shapes()[0].statements;
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a break point that never stops, on a block the loop never reaches",
       [this] { program("~onStart")->getNext()->setBreakPointHandler([](PEProcessor*, PEBlock*) { return false; }); }},
      {"calls counted", [this] { character->enableCallCounts = true; }},
      {"a call shown by the editor",
       [this] {
         PEBlock* loop = program("~onStart")->getNext()->getNext()->getNext()->getNext();
         loop->getChildren()->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(compareBothWays(listener("~onStart", statements), c.prepare), 0u);
  }
}

TEST_F(PEFusedCallsTest, APlanFollowsTheTableTheNamesAndTheLiteralsAsTheyChange) {
  PEBlock* assignment = nullptr;
  PEBlock* sum = nullptr;
  PEProcessor* processor = startCounting(assignment, sum);
  ASSERT_NE(sum, nullptr);
  int made = 0;
  const uint64_t fusedBefore = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fusedBefore);
  const double counted = instance->getVariableValue("n")->getNumber();

  // A probe put in the place of the operator's entry keeps the table's size:
  // it is called, and the call is made one step at a time.
  int probed = 0;
  PEBuiltinFunction former = PEProcessor::getBuiltinTable()["@add"];
  PEProcessor::getBuiltinTable()["@add"] = [&probed](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                                     PEProcessorStackState*) {
    ++probed;
    PEValue* value = PEValue::create();
    value->setNumber(args[0]->getNumber() + 10);
    return value;
  };
  const uint64_t fusedProbed = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(probed, 0);
  EXPECT_EQ(PEProcessor::getFusedStepCount(), fusedProbed);
  EXPECT_GE(instance->getVariableValue("n")->getNumber(), counted + 10 * probed - 10);
  PEProcessor::getBuiltinTable()["@add"] = former;

  // A renamed operator is found again under its new name.
  sum->setName("@sub");
  const double before = instance->getVariableValue("n")->getNumber();
  const uint64_t fusedRenamed = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(80, made);
  EXPECT_LT(instance->getVariableValue("n")->getNumber(), before);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fusedRenamed);

  // A literal changed in place is read as it is now.
  PEBlock* literal = firstOfKind(sum->getChildren(), PEBlockKind::VALUE);
  ASSERT_NE(literal, nullptr);
  PEValue* zero = PEValue::create();
  zero->setNumber(0);
  literal->setValue(zero);
  const double still = instance->getVariableValue("n")->getNumber();
  PEProcessor::updateRounds(80, made);
  EXPECT_EQ(instance->getVariableValue("n")->getNumber(), still);
  processor->stop();
  PEProcessor::updateRounds(2, made);
  processor->release();
}

TEST_F(PEFusedCallsTest, APlanIsMadeAgainOnceItsTreeIsShownOrRelinked) {
  PEBlock* assignment = nullptr;
  PEBlock* sum = nullptr;
  PEProcessor* processor = startCounting(assignment, sum);
  ASSERT_NE(sum, nullptr);
  PEBlock* literal = firstOfKind(sum->getChildren(), PEBlockKind::VALUE);
  ASSERT_NE(literal, nullptr);
  int made = 0;

  // A shown block is tinted as the frames move: its steps are taken one by
  // one while it is shown, and at once again after.
  sum->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
  uint64_t fused = PEProcessor::getFusedStepCount();
  double before = instance->getVariableValue("n")->getNumber();
  PEProcessor::updateRounds(60, made);
  EXPECT_EQ(PEProcessor::getFusedStepCount(), fused);
  EXPECT_GT(instance->getVariableValue("n")->getNumber(), before);
  sum->setSprite(PEBlock::FRAME_SPRITE, nullptr);
  fused = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fused);

  // Another literal linked in place of the first, while the loop stands at
  // the assignment: the plan reads the new one.
  for (int round = 0; round < 20 && processor->getTopFrame()->getCurrentBlock() != assignment; ++round) {
    PEProcessor::updateRounds(1, made);
  }
  ASSERT_EQ(processor->getTopFrame()->getCurrentBlock(), assignment);
  PEBlock* five = PEBlock::create(PEBlockKind::VALUE, 0);
  PEValue* value = PEValue::create();
  value->setNumber(5);
  five->setValue(value);
  literal->replaceWith(five);
  fused = PEProcessor::getFusedStepCount();
  before = instance->getVariableValue("n")->getNumber();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fused);
  const double added = instance->getVariableValue("n")->getNumber() - before;
  EXPECT_GT(added, 0);
  EXPECT_EQ(std::fmod(added, 5.0), 0.0);
  processor->stop();
  PEProcessor::updateRounds(2, made);
  processor->release();
}

TEST_F(PEFusedCallsTest, ACallOfTheCharactersOwnFunctionIsNotTakenAtOnce) {
  const std::string function =
      R"({"attributes":{"blockType":"defineFunction","definitionId":"add","x":0,"y":300},)"
      R"("input":[{"type":"inLabel","value":"add"},{"type":"inValue","value":"$_a","picker":"number"},)"
      R"({"type":"inValue","value":"$_b","picker":"number"}],)"
      R"("program":[{"call":"@return","callArgs":[)" +
      call("@sub", R"("$_a","$_b")") + "]}]}";
  const std::string statements = looped(4, call("@setVariable", R"("$y",)" + call("add", R"("$n","2")")) + "," +
                                               call("@addToVariable", R"("$n","1")"));
  uint64_t none = 0;
  uint64_t fusedSteps = 0;
  const std::vector<std::string> single = runBatches(function + "," + listener("~onStart", statements), false, none);
  const std::vector<std::string> fused = runBatches(function + "," + listener("~onStart", statements), true, fusedSteps);
  EXPECT_EQ(fused, single);
  // Only the counting assignment and the subtraction inside the function are
  // taken at once, never the call of the function.
  EXPECT_GT(fusedSteps, 0u);
}

}  // namespace
}  // namespace interpretertest
