// Loops and conditions take short ways: the end of a condition frame whose if
// or loop names no built-in makes no call, a processor running alone takes a
// condition whose tree only reads and computes with the push of its frame and
// the frame's end, and stands a counted loop's body up again right after the
// statement that ended it. Whatever the rounds leave must be what the steps
// one by one leave: each program runs with the short ways off and on, in
// rounds of changing sizes, alone and beside another processor, and
// everything a test can see is compared after every batch of rounds.
#include <functional>
#include <map>
#include <sstream>

#include "app/interpreter/InterpreterFixture.h"
#include "app/interpreter/ControlPrograms.h"
#include "app/interpreter/ProcessorLook.h"

namespace interpretertest {
namespace {

// The operators the conditions use, and two ifs of other shapes: one with a
// label after its condition, one whose line holds a second value after it.
const std::string kBlocks = kConditionOperators + "," + R"json(
{"attributes":{"blockType":"defineFunction","definitionId":"@ne","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"!="},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@gte","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":">="},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@and","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"and"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineIf","definitionId":"@ifThen","group":"Flow"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c","default":"1"},{"type":"inLabel","value":"then"}]},
{"attributes":{"blockType":"defineIf","definitionId":"@ifEither","group":"Flow"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c","default":"1"},{"type":"inLabel","value":"or else"},{"type":"inValue","value":"d","default":"0"}]}
)json";


std::string note(const std::string& what) { return call("@note", "\"" + what + "\""); }

// The variables the programs count with, set first.
std::string counting(const std::string& statements) {
  return call("@setVariable", R"("$i","1")") + "," + call("@setVariable", R"("$n","0")") + "," + statements;
}

struct Shape {
  const char* what;
  std::string statements;
};

std::vector<Shape> shapes() {
  const std::string step = call("@addToVariable", R"("$i","1")");
  return {
      {"fizzbuzz: a while and ifs nested in the else chains",
       counting(control("@while", call("@lt", R"("$i","16")"),
                        control("@ifelse", divides("15"), note("fizzbuzz"),
                                control("@ifelse", divides("3"), note("fizz"),
                                        control("@ifelse", divides("5"), note("buzz"), call("@note", R"("$i")")))) +
                            "," + step))},
      {"an until, an if without else and an if whose condition fails",
       counting(control("@until", call("@not", call("@lt", R"("$i","9")")),
                        control("@if", divides("2"), call("@addToVariable", R"("$n","1")")) + "," +
                            control("@if", call("@lt", R"("$i","0")"), note("never")) + "," + step))},
      {"a counted loop of a computed count, bodies of one statement and of two",
       counting(control("@for", call("@add", R"("$i","4")"), step) + "," +
                control("@for", R"("3")", control("@for", R"("4")", call("@addToVariable", R"("$n","2")")) + "," +
                                              call("@addToVariable", R"("$n","1")")))},
      {"a counted loop whose one statement is a reporter, and one assigning a sum of its variable",
       counting(control("@for", R"("7")", call("@add", R"("$n","1")")) + "," +
                call("@setVariable", R"("$s","")") + "," +
                control("@for", R"("6")", call("@setVariable", R"("$s",)" + call("@add", R"("$s","1")"))))},
      {"a label after the condition, and a value after it that decides",
       counting(control("@for", R"("6")",
                        control("@ifThen", divides("2"), call("@addToVariable", R"("$n","1")")) + "," +
                            control("@ifEither", divides("3"), note("either")) + "," + step))},
      {"conditions of a literal, a variable and an empty text",
       counting(control("@for", R"("5")",
                        control("@if", R"("1")", call("@addToVariable", R"("$n","1")")) + "," +
                            control("@if", R"("$n")", note("counted")) + "," + control("@if", R"("")", note("no")) +
                            "," + control("@while", R"("0")", note("no")) + "," + step))},
      {"conditions whose truth is all they give: texts equal, numbers unequal, at or above, both of two, "
       "a sum compared",
       counting(call("@setVariable", R"("$s","ab")") + "," +
                control("@for", R"("6")",
                        control("@if", call("@eq", R"("$s","ab")"), call("@addToVariable", R"("$n","1")")) + "," +
                            control("@ifelse", call("@ne", R"("$i","3")"), note("not three"), note("three")) + "," +
                            control("@if", call("@gte", R"("$i","4")"), note("four on")) + "," +
                            control("@if", call("@and", call("@lt", R"("$i","5")") + R"(,"$n")"), note("both")) +
                            "," +
                            control("@while", call("@lt", call("@add", R"("$n","$i")") + R"(,"0")"), note("never")) +
                            "," + step))},
      {"a forever loop whose body ends in a condition, left by a return",
       counting(control("@forever", "",
                        step + "," +
                            control("@if", call("@gte", R"("$i","7")"), call("@return", R"("$i")"))))},
      {"a condition whose call is not only a reader",
       counting(control("@for", R"("5")",
                        control("@ifelse", call("@echo", R"("$i")"), note("echoed"), note("not")) + "," + step))},
      {"an empty body, and a loop with nothing to count",
       counting(control("@for", R"("4")", control("@if", call("@lt", R"("$i","3")"), "") + "," + step) + "," +
                control("@for", R"("0")", note("never")) + "," + control("@for", R"("-2")", note("never")))},
  };
}

class PEControlStepsTest : public InterpreterTest {
 protected:
  void TearDown() override {
    PEProcessor::setFusedCalls(true);
    PEProcessor::setShortControlSteps(true);
    InterpreterTest::TearDown();
  }

  struct Way {
    bool fused;
    bool shortSteps;
  };

  // The looks after every batch of rounds, the batches taking 1 to 13 rounds
  // in an order that repeats only after many batches. With `beside`, a
  // second program (when tapped) runs beside the first, so that every round
  // walks both. `change`, if given, runs between batch `kChangeAt` and the
  // next.
  static constexpr int kChangeAt = 9;
  std::vector<std::string> runBatches(const std::string& programs, Way way, bool beside,
                                      const std::function<void()>& prepare,
                                      const std::function<void()>& change = nullptr) {
    PEProcessor::setFusedCalls(way.fused);
    PEProcessor::setShortControlSteps(way.shortSteps);
    load(kBlocks + "," + programs, countCalls);
    if (prepare) prepare();
    std::map<const PEBlock*, int> numbers;
    numberBlocks(program("~onStart"), numbers);
    if (beside) numberBlocks(program("~onTap"), numbers);
    const uint64_t executedFrom = PEProcessor::getExecutedBlockCount();
    std::vector<std::string> looks;
    std::vector<PEProcessor*> processors{start()};
    if (beside) processors.push_back(start("~onTap"));
    for (PEProcessor* processor : processors) {
      if (processor == nullptr) {
        ADD_FAILURE() << "a program did not start";
        unload();
        return looks;
      }
      processor->retain();
    }
    looks = lookAtBatches(processors, 11, 600, change, kChangeAt, [&](int made, int answer) {
      return describeRound(processors, numbers, instance, notes, executedFrom, made, answer, false);
    });
    for (PEProcessor* processor : processors) processor->release();
    unload();
    return looks;
  }

  // Runs the programs one step at a time and then in every other way, and
  // compares every look with the first; answers the steps taken the short
  // ways when they are on, with the calls at once off and on.
  std::pair<uint64_t, uint64_t> compareEveryWay(const std::string& programs, bool beside = false,
                                                const std::function<void()>& prepare = nullptr,
                                                const std::function<void()>& change = nullptr) {
    uint64_t from = PEProcessor::getShortControlStepCount();
    const std::vector<std::string> single = runBatches(programs, Way{false, false}, beside, prepare, change);
    EXPECT_FALSE(single.empty());
    EXPECT_EQ(PEProcessor::getShortControlStepCount(), from);
    std::pair<uint64_t, uint64_t> taken;
    for (const Way way : {Way{false, true}, Way{true, false}, Way{true, true}}) {
      SCOPED_TRACE(std::string("calls at once ") + (way.fused ? "on" : "off") + ", short control steps " +
                   (way.shortSteps ? "on" : "off"));
      from = PEProcessor::getShortControlStepCount();
      const std::vector<std::string> looks = runBatches(programs, way, beside, prepare, change);
      const uint64_t shortSteps = PEProcessor::getShortControlStepCount() - from;
      if (!way.shortSteps) {
        EXPECT_EQ(shortSteps, 0u);
      }
      (way.fused ? taken.second : taken.first) += way.shortSteps ? shortSteps : 0;
      EXPECT_EQ(looks.size(), single.size());
      for (size_t i = 0; i < std::min(looks.size(), single.size()); ++i) {
        if (looks[i] != single[i]) {
          ADD_FAILURE() << "after batch " << i << "\none by one:\n" << single[i] << "\nthis way:\n" << looks[i];
          break;
        }
      }
    }
    return taken;
  }

  bool countCalls = false;
};

TEST_F(PEControlStepsTest, EveryLoopAndConditionLeavesWhatItsStepsOneByOneLeave) {
  uint64_t endsWithoutCall = 0;
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.what);
    const auto [alone, withCalls] = compareEveryWay(listener("~onStart", shape.statements));
    // Every shape has a counted loop or a condition of operators, taken the
    // short ways with the calls at once; the ends of the conditions asked
    // again and again take it without.
    EXPECT_GT(withCalls, alone);
    endsWithoutCall += alone;
  }
  EXPECT_GT(endsWithoutCall, 0u);
}

TEST_F(PEControlStepsTest, TheShortWaysLeaveTheSameBesideAnotherProcessor) {
  const std::string other = control("@for", R"("9")", call("@addToVariable", R"("$k","1")"));
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.what);
    compareEveryWay(listener("~onStart", shape.statements) + "," + listener("~onTap", other), true);
  }
}

// A loop's condition taken at once is found once for its loop and kept while
// nothing it was found from changes. Whatever changes while the loop goes on
// must be met at the next pass.
TEST_F(PEControlStepsTest, AConditionChangedWhileItsLoopRunsIsMetAtTheNextPass) {
  const std::string statements =
      counting(control("@while", call("@lt", R"("$i","40")"),
                       control("@if", divides("7"), call("@note", R"("$i")")) + "," +
                           call("@addToVariable", R"("$i","1")")));
  // The while, and its condition's call past the label before it.
  const auto loop = [this] { return program("~onStart")->getNext()->getNext()->getNext(); };
  const auto conditionCall = [loop] { return loop()->getArgumentLine()->getNext(); };
  const auto literal = [](double number) {
    PEBlock* block = PEBlock::create(PEBlockKind::VALUE, 0);
    PEValue* value = PEValue::create();
    value->setNumber(number);
    block->setValue(value);
    return block;
  };
  std::vector<PEBlock*> kept;
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the condition's call renamed", [conditionCall] { conditionCall()->setName("@eq"); }},
      {"a literal of the condition's call relinked",
       [conditionCall, literal] { conditionCall()->getChildren()->getNext()->getNext()->replaceWith(literal(12)); }},
      {"the condition's call replaced by another call",
       [&kept, conditionCall, literal] {
         PEBlock* other = PEBlock::create(PEBlockKind::FUNCTION, 0);
         other->setName("@not");
         other->appendChild(literal(1));
         // The former call lives on, its line whole, until the test ends.
         PEBlock* former = conditionCall();
         former->retain();
         kept.push_back(former);
         former->replaceWith(other);
       }},
      {"the label before the condition shown",
       [loop] { loop()->getArgumentLine()->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create()); }},
      {"the condition's whole line shown",
       [loop] {
         for (PEBlock* block = loop()->getArgumentLine(); block != nullptr; block = block->getNext()) {
           block->visit([](PEBlock* part) {
             part->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
             return false;
           });
         }
       }},
      {"calls counted", [this] { character->enableCallCounts = true; }},
      // The line's links change and nothing else: the call kept for the
      // loop is still whole and still reads and computes, and only the
      // count says that it no longer stands first in the line.
      {"a call linked in before the condition's call, which stays in the line behind it",
       [loop, literal] {
         PEBlock* other = PEBlock::create(PEBlockKind::FUNCTION, 0);
         other->setName("@not");
         other->appendChild(literal(0));
         loop()->getArgumentLine()->insertNext(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    compareEveryWay(listener("~onStart", statements), false, nullptr, c.change);
  }
  for (PEBlock* block : kept) block->release();
}

// The break point handler is called at the block a step stands at, as many
// times and in the same places every way; a block shown by the editor is
// tinted where the steps one by one tint it; counted calls count the ifs and
// loops as the steps one by one count them.
TEST_F(PEControlStepsTest, BreakPointsShownBlocksAndCountedCallsSeeEveryStep) {
  const std::string statements = shapes()[0].statements;
  std::vector<std::string> stops;
  struct Case {
    const char* what;
    bool counted;
    std::function<void()> prepare;
    bool stops = false;
  };
  const Case cases[] = {
      {"a break point that never stops, on the while",
       false,
       [this, &stops] {
         PEBlock* loop = program("~onStart")->getNext()->getNext()->getNext();
         loop->setBreakPointHandler([&stops](PEProcessor* processor, PEBlock*) {
           stops.push_back(std::to_string(processor->getStepCount()));
           return false;
         });
       },
       true},
      {"the while and its first if shown by the editor",
       false,
       [this] {
         PEBlock* loop = program("~onStart")->getNext()->getNext()->getNext();
         loop->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
         loop->getChildren()->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
       }},
      {"calls counted", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    countCalls = c.counted;
    stops.clear();
    const std::vector<std::string> single = runBatches(listener("~onStart", statements), Way{false, false}, false,
                                                       c.prepare);
    const std::vector<std::string> singleStops = stops;
    stops.clear();
    const std::vector<std::string> both = runBatches(listener("~onStart", statements), Way{true, true}, false,
                                                     c.prepare);
    EXPECT_EQ(both, single);
    EXPECT_EQ(stops, singleStops);
    EXPECT_EQ(singleStops.empty(), !c.stops);
  }
}

// A built-in registered under the name of an if or a loop is called at the
// end of its condition frame: the end is no longer one that calls nothing,
// from the next condition on, and is one again once the entry is gone.
TEST_F(PEControlStepsTest, ABuiltInNamedAsAConditionIsCalledAtEveryEndOfItsFrame) {
  load(kBlocks + "," + listener("~onStart", counting(control("@forever", "",
                                                              control("@if", call("@lt", R"("$i","1000000")"),
                                                                      call("@addToVariable", R"("$i","1")"))))));
  PEProcessor* processor = start();
  processor->retain();
  int made = 0;
  PEProcessor::updateRounds(50, made);
  int probed = 0;
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  table["@if"] = [&probed](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    ++probed;
    return static_cast<PEValue*>(nullptr);
  };
  const double before = instance->getVariableValue("i")->getNumber();
  PEProcessor::updateRounds(120, made);
  const double passes = instance->getVariableValue("i")->getNumber() - before;
  EXPECT_GT(passes, 0);
  // One call at each end, each pass but the one running when the entry came.
  EXPECT_GE(probed, passes - 1);
  EXPECT_LE(probed, passes + 1);
  table.erase("@if");
  const int probedBefore = probed;
  PEProcessor::updateRounds(120, made);
  EXPECT_EQ(probed, probedBefore);
  processor->stop();
  PEProcessor::updateRounds(2, made);
  processor->release();
}

}  // namespace
}  // namespace interpretertest
